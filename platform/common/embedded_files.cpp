// The registry of compiled-in files, and reading a path's bytes from the
// registry (behind EmbeddedPrefix) or from disk (relative to the current folder).
#include "platform/common/embedded_files.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace {

using Registry = std::map<std::string, std::span<const unsigned char>, std::less<>>;

Registry& EmbeddedRegistry() {
  static Registry registry;
  return registry;
}

std::string_view WithoutPrefix(std::string_view name) {
  if (name.starts_with(EmbeddedPrefix)) name.remove_prefix(EmbeddedPrefix.size());
  return name;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& out) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  out.clear();
  unsigned char chunk[16384];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    out.insert(out.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  // A folder opens on Linux but fails to read: that is not a file.
  return !std::ferror(file.get());
}

}  // namespace

void RegisterEmbeddedFile(std::string_view name, const unsigned char* bytes, std::size_t size) {
  // A second registration under the same name replaces the first.
  EmbeddedRegistry().insert_or_assign(std::string(WithoutPrefix(name)),
                                      std::span<const unsigned char>(bytes, size));
}

std::optional<std::span<const unsigned char>> FindEmbeddedFile(std::string_view path) {
  if (!path.starts_with(EmbeddedPrefix)) return std::nullopt;
  const Registry& registry = EmbeddedRegistry();
  const auto found = registry.find(WithoutPrefix(path));
  if (found == registry.end()) return std::nullopt;
  return found->second;
}

std::optional<std::span<const unsigned char>> ReadAssetBytes(std::string_view path,
                                                             std::vector<unsigned char>& storage) {
  storage.clear();
  if (path.starts_with(EmbeddedPrefix)) return FindEmbeddedFile(path);
  if (path.empty() || !ReadWholeFile(std::string(path), storage)) {
    storage.clear();
    return std::nullopt;
  }
  return std::span<const unsigned char>(storage);
}
