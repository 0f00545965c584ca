// What the save-file fuzz targets share: a private temporary folder that is
// the current folder for the whole run, the input written there as a file,
// files read back, and a check that ends the run as a crash when it fails.
// The folder becomes current at start-up, so give libFuzzer absolute paths.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fuzz {

inline std::filesystem::path& PrivateFolder() {
  static std::filesystem::path folder;
  return folder;
}

inline void RemovePrivateFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(PrivateFolder(), ignored);
}

// A fresh folder under the temporary folder (TMPDIR), made current; removed
// when the run ends normally.
inline void EnterPrivateFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  PrivateFolder() = pattern;
  std::filesystem::current_path(PrivateFolder());
  std::atexit(RemovePrivateFolder);
}

// A failed check is a crash, so libFuzzer keeps the input that caused it.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Replaces the file with exactly these bytes.
inline void WriteFile(const char* name, const uint8_t* data, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0, "the input file can be created");
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    Check(done > 0, "the input file can be written");
    data += done;
    size -= std::size_t(done);
  }
  ::close(fd);
}

inline std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string_view Bytes(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The little-endian 32-bit value at `at`.
inline uint32_t LittleEndian32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace fuzz
