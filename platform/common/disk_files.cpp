// Opening the save files on disk: regular files only, looked at before they
// are opened and checked again on the open descriptor, so nothing that could
// block or never end is ever read or written. A save opens the file itself,
// as any program's own open for writing would, and adds a temporary file
// beside it only where renaming that over the file changes nothing but its
// bytes: the new file takes the old one's owner, group, mode and extended
// attributes, or is not used.
#include "platform/common/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// No wait for a FIFO's other end, and no device as controlling terminal.
constexpr int NeverBlock = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool IsRegular(int fd) {
  struct stat found {};
  return ::fstat(fd, &found) == 0 && S_ISREG(found.st_mode);
}

// The descriptor only for a regular file: what was swapped in between the look
// and the open is closed again untouched.
FileDescriptor OpenRegular(const std::string& path, int flags) {
  FileDescriptor fd(::open(path.c_str(), flags | NeverBlock));
  if (!fd || !IsRegular(fd.get())) return {};
  return fd;
}

struct FollowedPath {
  std::string path;
  bool exists = false;
};

// Follows symbolic links to the file that a write through the path reaches.
// None when a step cannot be looked at, the links go round, or they end in
// something other than a regular file or nothing.
std::optional<FollowedPath> FollowLinks(std::string path) {
  namespace fs = std::filesystem;
  constexpr int MostLinks = 40;  // as many as the system follows
  for (int hop = 0; hop <= MostLinks; ++hop) {
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0) {
      if (errno == ENOENT) return FollowedPath{path, false};
      return std::nullopt;
    }
    if (S_ISREG(found.st_mode)) return FollowedPath{path, true};
    if (!S_ISLNK(found.st_mode)) return std::nullopt;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative link is read from the link's own folder.
    path = (fs::path(path).parent_path() / next).string();
  }
  return std::nullopt;
}

// A fresh file beside `target` with the permission bits `mode`, named in
// `name`; none (and `name` empty) when none can be made there.
FileDescriptor CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    FileDescriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd || errno != EEXIST) {
      if (!fd) name.clear();
      return fd;
    }
  }
  name.clear();
  return {};
}

// Only root may give a new file to someone else; anyone else's new file
// could stand in only for a file of their own.
bool MayTakeOwner(const struct stat& old) { return ::geteuid() == 0 || ::geteuid() == old.st_uid; }

// The temporary file that is to replace the open file `old`: only for a file
// with one link (a rename would split a second one off), and only when it
// takes the old file's owner, group, mode and extended attributes. It starts
// private until it has them; one that cannot take them all is removed again.
void MakeReplacement(SaveDestination& to, const struct stat& old) {
  if (old.st_nlink != 1 || !MayTakeOwner(old)) return;
  auto traits = ReadTraits(to.file.get());
  if (!traits) return;
  to.replacement = CreateTemporaryBeside(to.target, 0600, to.temporary);
  if (!to.replacement) return;
  if (GiveTraits(to.replacement.get(), *traits)) {
    to.traits = std::move(*traits);
    return;
  }
  to.replacement.Close();
  ::unlink(to.temporary.c_str());
  to.temporary.clear();
}

}  // namespace

FileDescriptor OpenRegularForRead(const std::string& path) {
  struct stat found {};
  if (::stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) return {};
  return OpenRegular(path, O_RDONLY);
}

std::optional<SaveDestination> OpenSaveDestination(const std::string& path) {
  auto followed = FollowLinks(path);
  if (!followed) return std::nullopt;
  SaveDestination to;
  to.target = std::move(followed->path);
  if (!followed->exists) {
    // A new file honours the umask like any other.
    to.replacement = CreateTemporaryBeside(to.target, 0666, to.temporary);
    if (!to.replacement) return std::nullopt;
    return to;
  }
  // The file itself, as it is: where it may not be opened for writing, it
  // is not saved.
  to.file = OpenRegular(to.target, O_WRONLY);
  struct stat old {};
  if (!to.file || ::fstat(to.file.get(), &old) != 0) return std::nullopt;
  MakeReplacement(to, old);
  return to;
}
