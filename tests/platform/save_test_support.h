// Helpers for the tests of where a save lands: files written and read whole,
// a child process as an ordinary user or with mounts of its own, folders
// that take no new file or are shared with another user, a save as the game
// makes one, a disk that takes only so many bytes or is full to its last
// block, a file's extended attributes, and what a save leaves behind.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_support.h"

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> FilesIn(const ScratchFolder& folder) {
  return FilesIn(folder.path());
}

inline struct stat StatusOf(const std::string& path) {
  struct stat found {};
  EXPECT_EQ(::lstat(path.c_str(), &found), 0) << path;
  return found;
}

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr int CouldNotDrop = 99;

// Runs `action` in a child process and gives its result, -1 when the child
// dies: what it changes of the process (its user, capabilities or mounts)
// goes with it.
inline int InChild(const std::function<int()>& action) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(action());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs `action` as an ordinary user and gives its result: in a child process
// that becomes nobody when we are root, since root writes anywhere whatever a
// folder's mode says. CouldNotDrop when that fails, -1 when the child dies.
inline int AsOrdinaryUser(const std::function<int()>& action) {
  if (::geteuid() != 0) return action();
  return InChild([&] {
    const bool dropped =
        ::setgroups(0, nullptr) == 0 && ::setgid(NoGroup) == 0 && ::setuid(Nobody) == 0;
    return dropped ? action() : CouldNotDrop;
  });
}

constexpr int NoMountNamespace = 98;

// Runs `action` in a child process with mounts of its own, which end with it
// whatever happens; NoMountNamespace where this machine allows none.
inline int InOwnMountNamespace(const std::function<int()>& action) {
  return InChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return NoMountNamespace;
    return action();
  });
}

// A folder "locked" in the scratch folder, holding these files, in which no
// new file can be made but by root; the scratch folder lets an ordinary user
// through to it.
inline std::string LockedFolderIn(const ScratchFolder& folder,
                                  const std::map<std::string, Bytes>& files = {}) {
  namespace fs = std::filesystem;
  const std::string locked = folder / "locked";
  fs::create_directory(locked);
  for (const auto& [name, bytes] : files) {
    WriteFile(locked + "/" + name, bytes);
    ::chmod((locked + "/" + name).c_str(), 0666);
  }
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  return locked;
}

constexpr uid_t SomeoneElse = 4321;

// A folder "shared" in the scratch folder that everyone may write, by
// default with the sticky bit, as the system's temporary folder has it: there
// only a file's owner may replace it. Its files belong to another user, and
// anyone may write them. Root alone can give the files away; none when not
// root.
inline std::optional<std::string> SharedFolderIn(const ScratchFolder& folder,
                                                 const std::map<std::string, Bytes>& files = {},
                                                 mode_t mode = 01777) {
  if (::geteuid() != 0) return std::nullopt;
  namespace fs = std::filesystem;
  const std::string shared = folder / "shared";
  fs::create_directory(shared);
  for (const auto& [name, bytes] : files) {
    const std::string path = shared + "/" + name;
    WriteFile(path, bytes);
    if (::chown(path.c_str(), SomeoneElse, SomeoneElse) != 0) return std::nullopt;
    ::chmod(path.c_str(), 0666);
  }
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
  ::chmod(shared.c_str(), mode);
  return shared;
}

// Opens, writes `text` and closes as the game does; 0 when that worked, 1
// when no stream came, 2 on the write error.
inline int Save(const std::string& path, std::string_view text) {
  try {
    auto out = OpenForWrite(path);
    if (!out) return 1;
    out->WriteString(text);
    out->Close();
  } catch (const RunTimeError&) {
    return 2;
  }
  return 0;
}

inline std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.what();
  }
  return "";
}

// Makes writes to files beyond `bytes` fail, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

// Temporary files left anywhere under the folder.
inline std::vector<std::string> DebrisUnder(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      found.push_back(entry.path().string());
  return found;
}

// Runs `check` in a child process with mounts of its own, which end with it,
// and gives what it said: empty when all held. None where this machine
// allows no mount namespace.
inline std::optional<std::string> SaidInOwnMountNamespace(
    const std::function<std::string()>& check) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const int status = InOwnMountNamespace([&] {
    ::close(ends[0]);
    const std::string said = check();
    const bool sent = ::write(ends[1], said.data(), said.size()) == ssize_t(said.size());
    return sent ? 0 : 1;
  });
  ::close(ends[1]);
  std::string said;
  char chunk[512];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) said.append(chunk, got);
  ::close(ends[0]);
  if (status == NoMountNamespace) return std::nullopt;
  if (status != 0) said += " (the check ended with status " + std::to_string(status) + ")";
  return said;
}

// Mounts a disk of a few pages at `folder` (in a mount namespace of the
// caller's own), writes `files` on it, and fills every block left with a
// file "filler": any new byte beyond what a file already holds finds no
// room. Empty when that held, else what failed.
inline std::string MountFullDisk(const std::string& folder,
                                 const std::map<std::string, Bytes>& files) {
  std::filesystem::create_directories(folder);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return "no tmpfs";
  for (const auto& [name, bytes] : files) WriteFile(folder + "/" + name, bytes);
  const int filler = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const std::string page(4096, 'f');
  while (::write(filler, page.data(), page.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  ::close(filler);
  if (!full) return "the disk did not fill";
  const std::string probe = folder + "/probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const bool roomLeft = ::write(fd, "p", 1) == 1;
  ::close(fd);
  ::unlink(probe.c_str());
  return roomLeft ? "a byte still found room" : "";
}

// Every extended attribute of the file at `path` that this process can see,
// name to value; none when they cannot be read.
inline std::optional<std::map<std::string, std::string>> AttributesOf(const std::string& path) {
  const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
  if (size < 0) return std::nullopt;
  std::string names(std::size_t(size), '\0');
  const ssize_t listed = ::llistxattr(path.c_str(), names.data(), names.size());
  if (listed < 0) return std::nullopt;
  names.resize(std::size_t(listed));
  std::map<std::string, std::string> found;
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    const ssize_t length = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (length < 0) return std::nullopt;
    std::string value(std::size_t(length), '\0');
    const ssize_t got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0) return std::nullopt;
    value.resize(std::size_t(got));
    found[name] = value;
  }
  return found;
}

constexpr const char* AccessList = "system.posix_acl_access";
constexpr const char* DefaultList = "system.posix_acl_default";

// One entry of a POSIX access list as the kernel stores it in its attribute.
struct AclEntry {
  uint16_t tag;              // one of the tags below
  uint16_t permissions;      // read 4, write 2, execute 1
  uint32_t id = UINT32_MAX;  // the user or group of a named entry
};
constexpr uint16_t AclOwner = 0x01, AclUser = 0x02, AclGroup = 0x04, AclMask = 0x10,
                   AclOthers = 0x20;

// The attribute's bytes for these entries, which must come in the kernel's
// order: by tag, then by id.
inline std::string AclValue(const std::vector<AclEntry>& entries) {
  std::string value;
  const auto put = [&value](uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) value.push_back(char((number >> (8 * i)) & 0xff));
  };
  put(2, 4);  // the format's version
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return value;
}

// Sets one attribute; false where the file system or the process may not.
inline bool SetAttribute(const std::string& path, const std::string& name,
                         const std::string& value) {
  return ::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// Says which cases this machine could not set up, and skips the test when
// that is all of them.
#define REPORT_SKIPPED(skipped, total)                                                    \
  do {                                                                                    \
    for (const std::string& what : skipped) std::cout << "[  SKIPPED ] " << what << "\n"; \
    if ((skipped).size() == (total)) GTEST_SKIP() << "no case could be set up here";      \
  } while (false)
