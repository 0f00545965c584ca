// Opening the save files on disk: regular files only, looked at before they
// are opened and checked again on the open descriptor, so nothing that could
// block or never end is ever read or written.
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
  std::optional<struct stat> existing;  // none: nothing there yet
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
      if (errno == ENOENT) return FollowedPath{path, std::nullopt};
      return std::nullopt;
    }
    if (S_ISREG(found.st_mode)) return FollowedPath{path, found};
    if (!S_ISLNK(found.st_mode)) return std::nullopt;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative link is read from the link's own folder.
    path = (fs::path(path).parent_path() / next).string();
  }
  return std::nullopt;
}

// Gives the new file what the old one had: its owner first, since a change of
// owner may clear set-id bits, then its permission bits. Only root may give a
// file away; a member of the old file's group may still give it that group.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  [[maybe_unused]] const bool owned =
      ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
  ::fchmod(fd, old.st_mode & 07777);
}

// A fresh file beside `target`, named in `name`. In place of an old file it
// starts private and then takes the old one's owner and mode; a new file
// honours the umask like any other. Sets errno when none can be made.
FileDescriptor CreateTemporaryBeside(const std::string& target,
                                     const std::optional<struct stat>& old, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    FileDescriptor fd(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666));
    if (fd) {
      if (old) KeepOwnerAndMode(fd.get(), *old);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  return {};
}

}  // namespace

FileDescriptor OpenRegularForRead(const std::string& path) {
  struct stat found {};
  if (::stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) return {};
  return OpenRegular(path, O_RDONLY);
}

FileDescriptor OpenRegularForWrite(const std::string& path) { return OpenRegular(path, O_WRONLY); }

std::optional<SaveDestination> OpenSaveDestination(const std::string& path) {
  auto followed = FollowLinks(path);
  if (!followed) return std::nullopt;
  const std::string& target = followed->path;
  // A file we may not write is left as it is, even where the folder would
  // let us replace it.
  if (followed->existing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return std::nullopt;
  std::string temporary;
  FileDescriptor fd = CreateTemporaryBeside(target, followed->existing, temporary);
  if (fd) return SaveDestination{std::move(fd), target, std::move(temporary)};
  // Only a folder that refuses new files (one shared with another user, say)
  // has the old file written in place; on a full or read-only disk it stays.
  const bool refused = errno == EACCES || errno == EPERM;
  if (!followed->existing || !refused) return std::nullopt;
  fd = OpenRegularForWrite(target);
  if (!fd) return std::nullopt;
  return SaveDestination{std::move(fd), target, {}};
}
