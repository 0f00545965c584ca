// Helpers for the platform tests: the real assets registered as the game
// registers them, small PNGs made on the spot, and a scratch folder.
#pragma once

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/embedded_assets.h"

// Registers every compiled-in asset as "Quorvel.data/<name>".
inline void RegisterRealAssets() {
  for (const EmbeddedAsset& asset : CompiledAssets())
    RegisterEmbeddedFile("Quorvel.data/" + std::string(asset.name), asset.bytes, asset.size);
}

inline std::string RealAsset(std::string_view name) {
  return std::string(EmbeddedPrefix) + "Quorvel.data/" + std::string(name);
}

// Registers bytes made by a test; they stay alive for the whole run, as the
// registry requires.
inline std::string RegisterTestBytes(const std::string& name, std::vector<unsigned char> bytes) {
  static std::list<std::vector<unsigned char>> kept;
  kept.push_back(std::move(bytes));
  RegisterEmbeddedFile(name, kept.back().data(), kept.back().size());
  return std::string(EmbeddedPrefix) + name;
}

struct PngLayout {
  int width = 1;
  int height = 1;
  int colourType = PNG_COLOR_TYPE_RGBA;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<unsigned char> rows;  // packed as the file stores them, rows one after another
  std::vector<png_color> palette;
  std::vector<png_byte> transparentIndexes;  // tRNS of a palette image
  bool colourKey = false;                    // tRNS of a grey or RGB image
  png_color_16 key{};
};

// Encodes a PNG with libpng's writer.
inline std::vector<unsigned char> EncodePng(const PngLayout& layout) {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::abort();  // a broken fixture, not a finding
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty())
    png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
  if (!layout.transparentIndexes.empty())
    png_set_tRNS(png, info, layout.transparentIndexes.data(), int(layout.transparentIndexes.size()),
                 nullptr);
  if (layout.colourKey) png_set_tRNS(png, info, nullptr, 0, &layout.key);
  png_write_info(png, info);
  const std::size_t stride = layout.rows.size() / std::size_t(layout.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < layout.height; ++y)
    rows.push_back(const_cast<png_bytep>(layout.rows.data()) + stride * std::size_t(y));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A plain RGBA image of the given size, every pixel (x, y, 7, 255).
inline std::vector<unsigned char> SolidPng(int width, int height) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      layout.rows.insert(layout.rows.end(), {png_byte(x), png_byte(y), 7, 255});
  return EncodePng(layout);
}

// A fresh folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    // Whatever modes a test gave its folders, they can be emptied again.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path_, ignored), end; it != end; it.increment(ignored))
      if (it->is_directory(ignored) && !it->is_symlink(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
