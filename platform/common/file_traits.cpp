// Reading a file's owner, group, mode and extended attributes from its open
// descriptor, and giving them to another file. The attributes are only those
// the process can list: the kernel hides some (trusted.* from a process
// without CAP_SYS_ADMIN), and what it cannot see is not its to keep.
#include "platform/common/file_traits.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace {

// Fetches a list or a value whose size the call tells when asked with none:
// the size first, then the bytes, again when they grew in between. False
// when the call fails.
bool ReadSized(const std::function<ssize_t(char*, std::size_t)>& fetch, std::string& out) {
  constexpr int Attempts = 8;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const ssize_t size = fetch(nullptr, 0);
    if (size < 0) return false;
    out.assign(std::size_t(size), '\0');
    const ssize_t got = fetch(out.data(), out.size());
    if (got >= 0) {
      out.resize(std::size_t(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

}  // namespace

std::optional<ExtendedAttributes> ReadExtendedAttributes(int fd) {
  std::string names;
  if (!ReadSized([fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); },
                 names)) {
    if (errno == ENOTSUP) return ExtendedAttributes{};  // a file system without them
    return std::nullopt;
  }
  ExtendedAttributes attributes;
  // The names follow each other, each ended by a zero byte.
  for (std::size_t start = 0; start < names.size();) {
    const std::size_t end = names.find('\0', start);
    const std::string name = names.substr(start, end - start);
    start = end == std::string::npos ? names.size() : end + 1;
    if (name.empty()) continue;
    std::string value;
    if (!ReadSized(
            [fd, &name](char* bytes, std::size_t size) {
              return ::fgetxattr(fd, name.c_str(), bytes, size);
            },
            value))
      return std::nullopt;
    attributes.emplace(name, std::move(value));
  }
  return attributes;
}

std::optional<FileTraits> ReadTraits(int fd) {
  struct stat found {};
  if (::fstat(fd, &found) != 0) return std::nullopt;
  auto attributes = ReadExtendedAttributes(fd);
  if (!attributes) return std::nullopt;
  return FileTraits{found.st_uid, found.st_gid, mode_t(found.st_mode & 07777),
                    std::move(*attributes)};
}

bool GiveTraits(int fd, const FileTraits& traits) {
  // The owner first, since a change of owner may clear set-id bits; the
  // attributes last, so that an access ACL is set over the mode it agrees
  // with, and one the file was born with is removed.
  if (::fchown(fd, traits.owner, traits.group) != 0 || ::fchmod(fd, traits.permissions) != 0)
    return false;
  const auto had = ReadExtendedAttributes(fd);
  if (!had) return false;
  for (const auto& [name, value] : *had)
    if (!traits.attributes.contains(name) && ::fremovexattr(fd, name.c_str()) != 0) return false;
  for (const auto& [name, value] : traits.attributes) {
    // What already matches is left alone: a security label, say, that only
    // a privileged process may set.
    const auto found = had->find(name);
    if (found != had->end() && found->second == value) continue;
    if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

bool HasTraits(int fd, const FileTraits& traits) { return ReadTraits(fd) == traits; }
