// Putting a save's complete bytes on disk: by replacing the old file with a
// complete new one, or, where that would change more than its bytes, cannot
// be written or is refused, by writing over it through the descriptor opened
// first.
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

void RemoveTemporary(SaveDestination& to) {
  if (!to.temporary.empty()) ::unlink(to.temporary.c_str());
  to.temporary.clear();
}

}  // namespace

bool StoreSave(SaveDestination& to, std::span<const unsigned char> bytes) {
  if (to.replacement) {
    const bool written = WriteWhole(to.replacement.get(), bytes);
    // The process's file size limit binds a write in place at the same
    // offset, so that would only fail part-way over the old bytes.
    if (!written && errno == EFBIG) {
      DiscardSave(to);
      return false;
    }
    // Checked last, once written: a write may take a set-id bit or a file
    // capability off the new file, which then is no longer the old one's like.
    const bool alike = !to.traits || HasTraits(to.replacement.get(), *to.traits);
    const bool closed = to.replacement.Close();
    if (written && alike && closed && ::rename(to.temporary.c_str(), to.target.c_str()) == 0) {
      to.temporary.clear();
      to.file.Close();  // the old file, now gone from the folder
      return true;
    }
    RemoveTemporary(to);
  }
  // In place, through the descriptor opened first: where the replacement
  // could not be written (a full disk, a quota) or renamed (over a mounted
  // file), or was not its like. A file not there yet has none, and the save
  // fails.
  const bool stored = to.file && WriteWhole(to.file.get(), bytes);
  return to.file.Close() && stored;
}

void DiscardSave(SaveDestination& to) {
  to.file.Close();
  to.replacement.Close();
  RemoveTemporary(to);
}
