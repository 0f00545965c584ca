// File streams of the program's folder. A read stream holds the whole (small)
// file; a write stream writes through to a temporary file beside the target
// and renames it over the target on Close, so the old file survives any failure.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/embedded_files.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view ReadError = "Error reading from stream";
constexpr std::string_view WriteError = "Error writing to stream";

class FileReadStream final : public ReadStream {
 public:
  explicit FileReadStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  uint8_t ReadByte() override { return Take(1)[0]; }

  int32_t ReadInt() override { return int32_t(ReadLittleEndian32()); }

  float ReadFloat() override { return std::bit_cast<float>(ReadLittleEndian32()); }

  std::string ReadString(int length) override {
    if (length <= 0) return {};
    const unsigned char* bytes = Take(std::size_t(length));
    return std::string(reinterpret_cast<const char*>(bytes), std::size_t(length));
  }

  void Close() override { bytes_.clear(); }

 private:
  uint32_t ReadLittleEndian32() {
    const unsigned char* b = Take(4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }

  // The next `count` bytes; past the end is the stream's read error.
  const unsigned char* Take(std::size_t count) {
    if (count > bytes_.size() - position_) RaiseRunTimeError(ReadError);
    const unsigned char* start = bytes_.data() + position_;
    position_ += count;
    return start;
  }

  std::vector<unsigned char> bytes_;
  std::size_t position_ = 0;
};

class FileWriteStream final : public WriteStream {
 public:
  FileWriteStream(int fd, std::string target, std::string temporary)
      : fd_(fd), target_(std::move(target)), temporary_(std::move(temporary)) {}

  // A stream that was never closed leaves the target untouched.
  ~FileWriteStream() override { Abandon(); }

  FileWriteStream(const FileWriteStream&) = delete;
  FileWriteStream& operator=(const FileWriteStream&) = delete;

  void WriteByte(uint8_t value) override { Write(&value, 1); }

  void WriteInt(int32_t value) override { WriteLittleEndian32(uint32_t(value)); }

  void WriteFloat(float value) override { WriteLittleEndian32(std::bit_cast<uint32_t>(value)); }

  void WriteString(std::string_view text) override { Write(text.data(), text.size()); }

  void Close() override {
    if (fd_ < 0) return;  // already closed, or failed
    const bool flushed = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail();
    temporary_.clear();
  }

 private:
  void WriteLittleEndian32(uint32_t value) {
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                    uint8_t(value >> 24)};
    Write(bytes, 4);
  }

  void Write(const void* data, std::size_t size) {
    if (fd_ < 0) Fail();
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
      const ssize_t done = ::write(fd_, bytes, size);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) Fail();
      bytes += done;
      size -= std::size_t(done);
    }
  }

  void Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
  }

  [[noreturn]] void Fail() {
    Abandon();
    RaiseRunTimeError(WriteError);
  }

  int fd_;
  std::string target_;
  std::string temporary_;  // empty once renamed or removed
};

// Creates a fresh temporary file beside the target (honouring the umask like
// any new file); -1 when the folder does not take one.
int CreateTemporaryBeside(const std::string& target, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::unique_ptr<ReadStream> OpenForRead(std::string_view path) {
  std::vector<unsigned char> storage;
  const auto bytes = ReadAssetBytes(path, storage);
  if (!bytes) return nullptr;
  // Embedded files come back as a view; the stream keeps its own copy.
  if (storage.empty()) storage.assign(bytes->begin(), bytes->end());
  return std::make_unique<FileReadStream>(std::move(storage));
}

std::unique_ptr<WriteStream> OpenForWrite(std::string_view path) {
  if (path.empty() || path.starts_with(EmbeddedPrefix)) return nullptr;
  const std::string target(path);
  // What could not be opened for writing in place gives none here too,
  // rather than failing later at the rename.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
    return nullptr;
  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return nullptr;
  return std::make_unique<FileWriteStream>(fd, target, std::move(temporary));
}
