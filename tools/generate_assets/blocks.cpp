// Block art: a rounded tile with four bevel facets lit from the top left, a
// softly graded face and a gloss, so that blocks read as solid at 76 pixels
// and still show their edges at a quarter of that.
#include "blocks.h"

#include <array>

#include "shapes.h"

Colour BlockColour(int index) {
  static const std::array<Colour, 8> kColours = {
      Rgb(150, 155, 168),  // gray
      Rgb(226, 44, 56),    // red
      Rgb(38, 98, 240),    // blue
      Rgb(24, 204, 226),   // cyan
      Rgb(62, 196, 66),    // green
      Rgb(168, 66, 216),   // purple
      Rgb(236, 238, 244),  // white
      Rgb(252, 204, 30),   // yellow
  };
  return kColours[static_cast<size_t>(index)];
}

const char* BlockFileName(int index) {
  static const std::array<const char*, 8> kNames = {"gray.png",  "red.png",   "blue.png",
                                                    "cyan.png",  "green.png", "purple.png",
                                                    "white.png", "yellow.png"};
  return kNames[static_cast<size_t>(index)];
}

namespace {

// The colour of the block at a point of a size-by-size tile, before its
// rounded outline is applied.
Colour BlockSurface(Colour base, float size, float x, float y) {
  const float bevel = size * 0.12f;
  const float rim = std::max(1.0f, size * 0.018f);
  const float dl = x, dt = y, dr = size - x, db = size - y;
  const float nearest = std::min(std::min(dl, dr), std::min(dt, db));
  const Colour white{1, 1, 1, 1};
  if (nearest < rim) return Shade(base, 0.42f);
  if (nearest < bevel) {
    if (nearest == dt) return Mix(base, white, 0.50f);
    if (nearest == dl) return Mix(base, white, 0.26f);
    if (nearest == dr) return Shade(base, 0.70f);
    return Shade(base, 0.52f);
  }
  // The face: a gentle diagonal grade and a soft line where it meets the bevel.
  const float t = ((x - bevel) + (y - bevel)) / (2.0f * (size - 2 * bevel));
  Colour face = Mix(Mix(base, white, 0.16f), Shade(base, 0.84f), t);
  const float edge = nearest - bevel;
  if (edge < 1.2f) face = Mix(face, Shade(base, 0.80f), 0.5f * (1.2f - edge) / 1.2f);
  return face;
}

}  // namespace

Image MakeBlock(int index, int size) {
  const Colour base = BlockColour(index);
  const float s = static_cast<float>(size);
  const float radius = std::max(1.5f, s * 0.07f);
  Image block(size, size);
  constexpr int kTaps = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour sum{0, 0, 0, 0};
      for (int ty = 0; ty < kTaps; ++ty) {
        for (int tx = 0; tx < kTaps; ++tx) {
          const float px = x + (tx + 0.5f) / kTaps;
          const float py = y + (ty + 0.5f) / kTaps;
          const Colour c = BlockSurface(base, s, px, py);
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      }
      const float n = kTaps * kTaps;
      const float px = x + 0.5f, py = y + 0.5f;
      const float cover =
          Coverage(SdRoundRect(px, py, s * 0.5f, s * 0.5f, s * 0.5f, s * 0.5f, radius));
      block.Blend(x, y, Colour{sum.r / n, sum.g / n, sum.b / n, 1.0f}, cover);
    }
  }
  // Gloss: a soft light across the upper left of the face.
  const float bevel = s * 0.12f;
  Paint(block, [&](float px, float py) {
    const float dx = (px - s * 0.36f) / (s * 0.36f);
    const float dy = (py - s * 0.30f) / (s * 0.22f);
    const float d = dx * dx + dy * dy;
    const float inside = Coverage(SdBox(px, py, bevel, bevel, s - bevel, s - bevel));
    const float glow = Clamp01(1.0f - d) * 0.22f * inside;
    return Colour{1, 1, 1, glow};
  });
  return block;
}

Image MakePiece(std::string_view pattern, int colour, int cell) {
  int width = 0, height = 0;
  for (int i = 0; i < 15 && i < static_cast<int>(pattern.size()); ++i) {
    if (pattern[static_cast<size_t>(i)] == '1') {
      width = std::max(width, i % 5 + 1);
      height = std::max(height, i / 5 + 1);
    }
  }
  const Image block = MakeBlock(colour, cell);
  Image piece(width * cell, height * cell);
  for (int i = 0; i < 15 && i < static_cast<int>(pattern.size()); ++i) {
    if (pattern[static_cast<size_t>(i)] == '1')
      Composite(piece, block, (i % 5) * cell, (i / 5) * cell);
  }
  return piece;
}
