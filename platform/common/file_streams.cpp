// File streams of the program's folder. A read stream takes from the file only
// the bytes asked for, so a huge file costs no more than a small one. A write
// stream keeps its bytes (a save is a few kilobytes at most) and stores them
// all on Close, into the destination that opening found: a temporary file
// renamed over the target, so the old file survives a crash; or the target
// itself, opened when the stream was, written in place, also where the
// temporary file cannot be written or renamed. In place, a failure before
// the first byte lands leaves the old file whole but a failure part-way
// through the write, or a crash, may not.
#include <bit>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/common/disk_files.h"
#include "platform/common/embedded_files.h"
#include "platform/common/save_store.h"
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

  // Dropped before Close, the stream has stored nothing: the target keeps its
  // old content, and the temporary file goes.
  ~FileWriteStream() override { DiscardSave(to_); }

  FileWriteStream(const FileWriteStream&) = delete;
  FileWriteStream& operator=(const FileWriteStream&) = delete;

  void WriteByte(uint8_t value) override { Write(&value, 1); }

  void WriteInt(int32_t value) override { WriteLittleEndian32(uint32_t(value)); }

  void WriteFloat(float value) override { WriteLittleEndian32(std::bit_cast<uint32_t>(value)); }

  void WriteString(std::string_view text) override { Write(text.data(), text.size()); }

  void Close() override {
    if (!to_.IsOpen()) return;  // already closed, or failed
    if (!StoreSave(to_, bytes_)) RaiseRunTimeError(WriteError);
  }

 private:
  void WriteLittleEndian32(uint32_t value) {
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                    uint8_t(value >> 24)};
    Write(bytes, 4);
  }

  void Write(const void* data, std::size_t size) {
    if (!to_.IsOpen()) RaiseRunTimeError(WriteError);  // after Close
    const auto* bytes = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
  }

  SaveDestination to_;
  std::vector<unsigned char> bytes_;  // the whole new content, stored on Close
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
