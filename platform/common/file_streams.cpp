// File streams of the program's folder. A read stream takes from the file only
// the bytes asked for, so a huge file costs no more than a small one; a write
// stream writes to a temporary file beside the target and renames it over the
// target on Close, so the old file survives any failure (or, where the folder
// takes no new file, writes the target in place).
#include <bit>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "platform/common/disk_files.h"
#include "platform/common/embedded_files.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view ReadError = "Error reading from stream";
constexpr std::string_view WriteError = "Error writing to stream";

// The values of the format, on top of one way of fetching bytes.
class ByteReadStream : public ReadStream {
 public:
  uint8_t ReadByte() override {
    uint8_t value = 0;
    Fetch(&value, 1);
    return value;
  }

  int32_t ReadInt() override { return int32_t(ReadLittleEndian32()); }

  float ReadFloat() override { return std::bit_cast<float>(ReadLittleEndian32()); }

  std::string ReadString(int length) override {
    if (length <= 0) return {};
    std::string text(std::size_t(length), '\0');
    Fetch(text.data(), text.size());
    return text;
  }

 protected:
  // Exactly `count` bytes into `out`; fewer is the stream's read error.
  virtual void Fetch(void* out, std::size_t count) = 0;

 private:
  uint32_t ReadLittleEndian32() {
    unsigned char b[4];
    Fetch(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
};

// An embedded file: its bytes are compiled in and outlive the stream.
class MemoryReadStream final : public ByteReadStream {
 public:
  explicit MemoryReadStream(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  void Close() override { bytes_ = {}; }

 private:
  void Fetch(void* out, std::size_t count) override {
    if (count > bytes_.size()) RaiseRunTimeError(ReadError);
    std::memcpy(out, bytes_.data(), count);
    bytes_ = bytes_.subspan(count);
  }

  std::span<const unsigned char> bytes_;  // what is left to read
};

// A file on disk, read as the values are asked for and never further.
class FileReadStream final : public ByteReadStream {
 public:
  explicit FileReadStream(FileDescriptor fd) : fd_(std::move(fd)) {}

  void Close() override { fd_.Close(); }

 private:
  void Fetch(void* out, std::size_t count) override {
    auto* bytes = static_cast<unsigned char*>(out);
    while (count > 0) {
      const ssize_t got = ::read(fd_.get(), bytes, count);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) RaiseRunTimeError(ReadError);
      bytes += got;
      count -= std::size_t(got);
    }
  }

  FileDescriptor fd_;
};

class FileWriteStream final : public WriteStream {
 public:
  explicit FileWriteStream(SaveDestination destination) : to_(std::move(destination)) {}

  // Dropped before Close, the stream removes its temporary file and the
  // target keeps its old content (unless it was being written in place).
  ~FileWriteStream() override { Abandon(); }

  FileWriteStream(const FileWriteStream&) = delete;
  FileWriteStream& operator=(const FileWriteStream&) = delete;

  void WriteByte(uint8_t value) override { Write(&value, 1); }

  void WriteInt(int32_t value) override { WriteLittleEndian32(uint32_t(value)); }

  void WriteFloat(float value) override { WriteLittleEndian32(std::bit_cast<uint32_t>(value)); }

  void WriteString(std::string_view text) override { Write(text.data(), text.size()); }

  void Close() override {
    if (!to_.fd) return;  // already closed, or failed
    const bool flushed = ::fsync(to_.fd.get()) == 0;
    const bool closed = to_.fd.Close();
    if (!flushed || !closed) Fail();
    if (!to_.temporary.empty() && ::rename(to_.temporary.c_str(), to_.target.c_str()) != 0) Fail();
    to_.temporary.clear();
  }

 private:
  void WriteLittleEndian32(uint32_t value) {
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                    uint8_t(value >> 24)};
    Write(bytes, 4);
  }

  void Write(const void* data, std::size_t size) {
    if (!to_.fd) Fail();
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
      const ssize_t done = ::write(to_.fd.get(), bytes, size);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) Fail();
      bytes += done;
      size -= std::size_t(done);
    }
  }

  void Abandon() {
    to_.fd.Close();
    if (!to_.temporary.empty()) ::unlink(to_.temporary.c_str());
    to_.temporary.clear();
  }

  [[noreturn]] void Fail() {
    Abandon();
    RaiseRunTimeError(WriteError);
  }

  SaveDestination to_;
};

}  // namespace

std::unique_ptr<ReadStream> OpenForRead(std::string_view path) {
  if (path.starts_with(EmbeddedPrefix)) {
    const auto bytes = FindEmbeddedFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<MemoryReadStream>(*bytes);
  }
  if (path.empty()) return nullptr;
  FileDescriptor fd = OpenRegularForRead(std::string(path));
  if (!fd) return nullptr;
  return std::make_unique<FileReadStream>(std::move(fd));
}

std::unique_ptr<WriteStream> OpenForWrite(std::string_view path) {
  if (path.empty() || path.starts_with(EmbeddedPrefix)) return nullptr;
  auto destination = OpenSaveDestination(std::string(path));
  if (!destination) return nullptr;
  return std::make_unique<FileWriteStream>(std::move(*destination));
}
