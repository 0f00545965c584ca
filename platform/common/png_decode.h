// PNG decoding through libpng, from bytes in memory, to 8-bit RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

// Nothing when the bytes are not a decodable PNG.
std::optional<DecodedImage> DecodePng(std::span<const unsigned char> bytes);
