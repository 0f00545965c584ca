// PNG decoding from memory: every colour type and bit depth comes out as
// 8-bit RGBA, the real images decode from their embedded bytes, and garbage
// is rejected without a crash.
#include "platform/common/png_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/common/embedded_files.h"
#include "tests/platform/platform_test_support.h"

namespace {

using Pixels = std::vector<uint8_t>;

// The layout is encoded with libpng's writer and decoded again; expected holds four bytes per
// pixel.
struct FormatCase {
  const char* name;
  PngLayout layout;
  Pixels expected;  // RGBA, row by row
};

// The rows are left empty for the caller to fill in the packing the file stores.
PngLayout Layout(int width, int height, int colourType, int bitDepth, bool interlaced = false) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = colourType;
  layout.bitDepth = bitDepth;
  layout.interlaced = interlaced;
  return layout;
}

// Each case has a few pixels with distinct values, so a swapped channel or a wrong scale shows in
// the compared bytes.
std::vector<FormatCase> FormatCases() {
  std::vector<FormatCase> cases;
  {
    PngLayout s = Layout(2, 1, PNG_COLOR_TYPE_RGBA, 8);
    s.rows = {1, 2, 3, 4, 250, 251, 252, 0};
    cases.push_back({"rgba8", s, {1, 2, 3, 4, 250, 251, 252, 0}});
  }
  {
    PngLayout s = Layout(2, 1, PNG_COLOR_TYPE_RGB, 8);
    s.rows = {10, 20, 30, 40, 50, 60};
    cases.push_back({"rgb8 is opaque", s, {10, 20, 30, 255, 40, 50, 60, 255}});
  }
  {
    // A 16-bit sample becomes 8 bits: 0xFFFF gives 255, 0x8080 gives 128 and 0x1234 gives 18.
    PngLayout s = Layout(2, 1, PNG_COLOR_TYPE_RGBA, 16);
    s.rows = {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF,
              0x00, 0x00, 0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00};
    cases.push_back({"rgba16 scales to 8", s, {255, 0, 128, 255, 0, 18, 255, 0}});
  }
  {
    // One bit per pixel, left to right: the bits 1,0,1,0,0,0,0,0 make pixels 0 and 2 white and the
    // other six black, all opaque.
    PngLayout s = Layout(8, 1, PNG_COLOR_TYPE_GRAY, 1);
    s.rows = {0b10100000};
    Pixels p;
    for (int x = 0; x < 8; ++x) {
      const uint8_t v = (x == 0 || x == 2) ? 255 : 0;
      p.insert(p.end(), {v, v, v, 255});
    }
    cases.push_back({"grey1", s, p});
  }
  {
    // Grey 0x4040 becomes 64 in each of R, G and B, with alpha 255.
    PngLayout s = Layout(2, 1, PNG_COLOR_TYPE_GRAY, 16);
    s.rows = {0xFF, 0xFF, 0x40, 0x40};
    cases.push_back({"grey16", s, {255, 255, 255, 255, 64, 64, 64, 255}});
  }
  {
    // One pixel per row: the grey value goes to R, G and B, the second byte to alpha.
    PngLayout s = Layout(1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    s.rows = {90, 128, 200, 0};
    cases.push_back({"grey+alpha", s, {90, 90, 90, 128, 200, 200, 200, 0}});
  }
  {
    // Four bits per index: 0x01 holds indices 0 and 1, 0x20 holds index 2 and four bits of
    // padding. The tRNS list gives index 0 alpha 0 and index 1 alpha 100.
    PngLayout s = Layout(3, 1, PNG_COLOR_TYPE_PALETTE, 4);
    s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    s.transparentIndexes = {0, 100};  // index 2 stays opaque
    s.rows = {0x01, 0x20};
    cases.push_back({"palette4 with tRNS", s, {255, 0, 0, 0, 0, 255, 0, 100, 0, 0, 255, 255}});
  }
  {
    // The colour key is magenta: the first pixel matches it and gets alpha 0, the second does not
    // and stays opaque.
    PngLayout s = Layout(2, 1, PNG_COLOR_TYPE_RGB, 8);
    s.colourKey = true;
    s.key.red = 255;
    s.key.green = 0;
    s.key.blue = 255;
    s.rows = {255, 0, 255, 1, 2, 3};
    cases.push_back({"rgb colour key", s, {255, 0, 255, 0, 1, 2, 3, 255}});
  }
  {
    // Adam7 spreads a 9 by 9 image over seven passes.
    PngLayout s = Layout(9, 9, PNG_COLOR_TYPE_RGBA, 8, true);
    Pixels p;
    // Pixel i gets its own values, so a pixel put back into the wrong place after the passes are
    // joined no longer matches its index.
    for (int i = 0; i < 81; ++i)
      p.insert(p.end(), {uint8_t(i), uint8_t(3 * i), 9, uint8_t(255 - i)});
    s.rows = p;
    cases.push_back({"interlaced", s, p});
  }
  return cases;
}

// The first case that does not decode stops the test, since its size and bytes would have nothing
// to compare.
TEST(PngDecodeTest, EveryFormatBecomesRgba8) {
  for (const FormatCase& c : FormatCases()) {
    const std::vector<unsigned char> file = EncodePng(c.layout);
    const auto image = DecodePng(file);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->width, c.layout.width) << c.name;
    EXPECT_EQ(image->height, c.layout.height) << c.name;
    EXPECT_EQ(image->rgba, c.expected) << c.name;
  }
}

// A PNG chunk with its length and CRC, for hand-made headers.
// Sized once and filled in place: growing it byte by byte makes GCC 12's
// optimiser warn of overreads that cannot happen.
std::vector<unsigned char> Chunk(const char* type, const std::vector<unsigned char>& data) {
  // Four bytes of length, four of type, the data, then four of CRC.
  std::vector<unsigned char> chunk(4 + 4 + data.size() + 4);
  const auto putBigEndian = [&chunk](std::size_t at, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) chunk[at + i] = uint8_t(value >> (24 - 8 * i));
  };
  putBigEndian(0, uint32_t(data.size()));
  std::copy(type, type + 4, chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  // The CRC covers the type and data but not the length field, stored most significant byte first
  // like the length.
  putBigEndian(8 + data.size(), uint32_t(crc32(0, chunk.data() + 4, uInt(4 + data.size()))));
  return chunk;
}

TEST(PngDecodeTest, GarbageIsRejected) {
  const std::vector<unsigned char> good = SolidPng(16, 16);
  const std::vector<unsigned char> signature(good.begin(), good.begin() + 8);

  // The first half of a valid file: the image data ends early.
  std::vector<unsigned char> truncated(good.begin(), good.begin() + long(good.size()) / 2);
  std::vector<unsigned char> corrupted = good;
  corrupted[good.size() - 20] ^= 0x5A;  // inside the image data: its CRC fails
  // A valid header that claims a 100000 by 100000 image, and nothing after it.
  std::vector<unsigned char> huge = signature;
  // Width and height are each 0x000186A0, bit depth 8 and colour type 6 (RGBA), with no image data
  // chunk before IEND.
  for (const auto& part :
       {Chunk("IHDR", {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0}), Chunk("IEND", {})})
    huge.insert(huge.end(), part.begin(), part.end());
  std::vector<unsigned char> noise(4096);
  // A fixed formula of the index, so the noise is the same on every run.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 2654435761u >> 13);
  std::vector<unsigned char> noiseAfterSignature = signature;
  noiseAfterSignature.insert(noiseAfterSignature.end(), noise.begin(), noise.end());

  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"signature only", signature},
      {"truncated", truncated},
      {"corrupted data", corrupted},
      {"huge header", huge},
      {"noise", noise},
      {"noise after a signature", noiseAfterSignature},
  };
  // Every case must decode to nothing rather than to an image, and the run must go on without
  // crashing.
  for (const auto& c : cases) EXPECT_FALSE(DecodePng(c.bytes)) << c.name;
}

// The images are looked up by the same prefixed names the game uses, then decoded straight from
// the bytes compiled into the binary.
TEST(PngDecodeTest, RealImagesDecodeFromTheirEmbeddedBytes) {
  RegisterRealAssets();
  int images = 0;
  for (const EmbeddedAsset& asset : CompiledAssets()) {
    if (!asset.name.ends_with(".png")) continue;
    const auto bytes = FindEmbeddedFile(RealAsset(asset.name));
    ASSERT_TRUE(bytes) << asset.name;
    EXPECT_EQ(bytes->data(), asset.bytes) << "embedded bytes are viewed, not copied";
    const auto image = DecodePng(*bytes);
    ASSERT_TRUE(image) << asset.name;
    // The decoded buffer holds exactly four bytes for each pixel of the reported size.
    EXPECT_EQ(image->rgba.size(), std::size_t(image->width) * image->height * 4) << asset.name;
    ++images;
  }
  // Pinning the count makes an image that is lost or added to the assets fail here.
  EXPECT_EQ(images, 18);
}

}  // namespace
