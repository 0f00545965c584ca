// PNG from bytes in memory to 8-bit RGBA through libpng's reading API: every
// colour type and bit depth is expanded, 16-bit samples are scaled to 8, and
// a file libpng rejects gives nothing.
#include "platform/common/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace {

// Larger claims in a header are taken as garbage rather than allocated.
constexpr png_uint_32 MaxSide = 16384;

struct MemoryReader {
  std::span<const unsigned char> bytes;
  std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->bytes.size() - reader->position) png_error(png, "read past the end");
  std::memcpy(out, reader->bytes.data() + reader->position, length);
  reader->position += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}
void FailDecode(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Owns the libpng read structures.
class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailDecode, IgnoreWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool Ready() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Everything that can longjmp lives in here, and no object with a destructor
// is created after setjmp: the image and the row table are the caller's.
bool DecodeInto(PngReader& reader, MemoryReader& source, DecodedImage& image,
                std::vector<png_bytep>& rows) {
  png_structp png = reader.png();
  png_infop info = reader.info();
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &source, ReadFromMemory);
  png_set_user_limits(png, MaxSide, MaxSide);
  png_read_info(png, info);

  const png_byte colourType = png_get_color_type(png, info);
  const png_byte bitDepth = png_get_bit_depth(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque alpha where there is none
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::size_t stride = std::size_t(width) * 4;
  if (width == 0 || height == 0 || png_get_rowbytes(png, info) != stride) return false;

  image.width = int(width);
  image.height = int(height);
  image.rgba.resize(stride * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.rgba.data() + stride * y;
  // The pixels are complete here; what follows the image data is not needed.
  png_read_image(png, rows.data());
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const unsigned char> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
  PngReader reader;
  if (!reader.Ready()) return std::nullopt;
  MemoryReader source{bytes, 0};
  DecodedImage image;
  std::vector<png_bytep> rows;
  try {
    if (!DecodeInto(reader, source, image, rows)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return image;
}
