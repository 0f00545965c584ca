// Text through freetype: glyphs and strings rendered as coverage into masks,
// at any pixel size, squeezed sideways when a glyph must fit a narrow cell.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "image.h"

class FontFace {
 public:
  explicit FontFace(const std::string& path);  // throws std::runtime_error
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The ink box of a glyph relative to its pen origin (y grows downwards).
  struct Ink {
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
  };

  Ink GlyphInk(char32_t c, float px, float squeeze = 1.0f);
  float Advance(char32_t c, float px, float squeeze = 1.0f);
  // Adds the glyph's coverage into the mask with its pen origin at (x, baseline).
  void DrawGlyph(Mask& into, char32_t c, float px, float x, float baseline, float squeeze = 1.0f);

  // A line of text; tracking is extra space between letters, in pixels.
  float StringWidth(std::string_view text, float px, float tracking = 0, float squeeze = 1.0f);
  void DrawString(Mask& into, std::string_view text, float px, float x, float baseline,
                  float tracking = 0, float squeeze = 1.0f);
  // Centred on cx.
  void DrawStringCentred(Mask& into, std::string_view text, float px, float cx, float baseline,
                         float tracking = 0, float squeeze = 1.0f);
  float CapHeight(float px);

  struct Handles;

 private:
  void Load(char32_t c, float px, float squeeze, float fx, float fy);
  std::unique_ptr<Handles> handles_;
};
