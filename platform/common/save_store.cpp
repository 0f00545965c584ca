// Putting a save's complete bytes on disk: by replacing the old file with a
// complete new one, or, where that is refused, by writing over it.
#include "platform/common/save_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The whole content over the file's own from its first byte, asked for in one
// write, and the file cut to its length and flushed only then: nothing is
// emptied before the new bytes are there. A fresh temporary file takes its
// bytes the same way.
bool WriteWhole(int fd, std::span<const unsigned char> bytes) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const ssize_t done = ::pwrite(fd, bytes.data() + offset, bytes.size() - offset, off_t(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    offset += std::size_t(done);
  }
  return ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

}  // namespace

bool StoreSave(SaveDestination& to, std::span<const unsigned char> bytes) {
  if (to.temporary.empty()) return WriteWhole(to.fd.get(), bytes) && to.fd.Close();

  const bool written = WriteWhole(to.fd.get(), bytes);
  const bool closed = to.fd.Close();
  if (!written || !closed) return false;
  if (::rename(to.temporary.c_str(), to.target.c_str()) == 0) {
    to.temporary.clear();
    return true;
  }
  // A folder with the sticky bit lets only the owner replace a file that the
  // player may still write; any other refusal stays a failed write.
  if (errno != EPERM && errno != EACCES) return false;
  FileDescriptor target = OpenRegularForWrite(to.target);
  if (!target || !WriteWhole(target.get(), bytes) || !target.Close()) return false;
  ::unlink(to.temporary.c_str());
  to.temporary.clear();
  return true;
}
