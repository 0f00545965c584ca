// The freetype side of the generator's text.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

// Handles owns the freetype library and face. The face is freed before the library it belongs to,
// and the type is defined here so the header needs no freetype include.
struct FontFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(const std::string& path) : handles_(std::make_unique<Handles>()) {
  if (FT_Init_FreeType(&handles_->library) != 0) throw std::runtime_error("freetype init failed");
  // If opening the face throws, handles_ is already built, so its destructor releases the library.
  if (FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face) != 0) {
    throw std::runtime_error("cannot open font " + path);
  }
}

FontFace::~FontFace() = default;

void FontFace::Load(char32_t c, float px, float squeeze, float fx, float fy) {
  FT_Face face = handles_->face;
  // The size is given in 26.6 fixed point at 72 dpi, so one point is one pixel; for example, 128
  // px becomes 8192.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(px * 64.0f)), 72, 72);
  // The matrix is 16.16 fixed point: xx = squeeze narrows the glyph, and yy = 0x10000 is 1.0.
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(squeeze * 65536.0f)), 0, 0, 0x10000};
  // The fractional pen position goes into the outline, so glyphs sit on
  // subpixel positions instead of snapping to whole pixels.
  FT_Vector delta{static_cast<FT_Pos>(std::lround(fx * 64.0f)),
                  static_cast<FT_Pos>(std::lround(-fy * 64.0f))};
  // The transform persists on the face, so each load sets it afresh. The y offset is negated
  // because freetype's y axis points up.
  FT_Set_Transform(face, &matrix, &delta);
  // Without hinting, the outline is not snapped to the grid, so subpixel offsets and squeeze
  // survive.
  if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
    throw std::runtime_error("cannot render a glyph");
  }
}

// The glyph is rendered at the origin, and a pixel counts as ink above 8 of 255. A glyph with no
// ink, such as a space, yields an all-zero box.
FontFace::Ink FontFace::GlyphInk(char32_t c, float px, float squeeze) {
  Load(c, px, squeeze, 0, 0);
  const FT_GlyphSlot g = handles_->face->glyph;
  Ink ink;
  ink.left = static_cast<float>(g->bitmap_left);
  // bitmap_top measures upwards from the baseline, so it is negated for a y-down box.
  ink.top = static_cast<float>(-g->bitmap_top);
  ink.right = ink.left + static_cast<float>(g->bitmap.width);
  ink.bottom = ink.top + static_cast<float>(g->bitmap.rows);
  // Trim rows and columns that carry no coverage.
  int minX = static_cast<int>(g->bitmap.width), maxX = -1, minY = static_cast<int>(g->bitmap.rows),
      maxY = -1;
  for (int y = 0; y < static_cast<int>(g->bitmap.rows); ++y) {
    for (int x = 0; x < static_cast<int>(g->bitmap.width); ++x) {
      if (g->bitmap.buffer[y * g->bitmap.pitch + x] > 8) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX < 0) return Ink{};
  ink.left = static_cast<float>(g->bitmap_left + minX);
  ink.right = static_cast<float>(g->bitmap_left + maxX + 1);
  ink.top = static_cast<float>(-g->bitmap_top + minY);
  ink.bottom = static_cast<float>(-g->bitmap_top + maxY + 1);
  return ink;
}

float FontFace::Advance(char32_t c, float px, float squeeze) {
  // The advance is taken from an unsqueezed load and then scaled. linearHoriAdvance is 16.16 fixed
  // point.
  Load(c, px, 1.0f, 0, 0);
  return static_cast<float>(handles_->face->glyph->linearHoriAdvance) / 65536.0f * squeeze;
}

void FontFace::DrawGlyph(Mask& into, char32_t c, float px, float x, float baseline, float squeeze) {
  // The integer part places the bitmap and the fraction shifts the outline; for example, x = 10.25
  // gives 10 and 0.25.
  const float ix = std::floor(x);
  const float iy = std::floor(baseline);
  Load(c, px, squeeze, x - ix, baseline - iy);
  const FT_GlyphSlot g = handles_->face->glyph;
  const int ox = static_cast<int>(ix) + g->bitmap_left;
  const int oy = static_cast<int>(iy) - g->bitmap_top;
  for (int y = 0; y < static_cast<int>(g->bitmap.rows); ++y) {
    for (int xx = 0; xx < static_cast<int>(g->bitmap.width); ++xx) {
      const int mx = ox + xx, my = oy + y;
      if (mx < 0 || my < 0 || mx >= into.width || my >= into.height) continue;
      const float v = g->bitmap.buffer[y * g->bitmap.pitch + xx] / 255.0f;
      float& m = into.At(mx, my);
      // Coverage is added and clamped to 1, so overlapping glyphs saturate rather than overflow.
      m = std::min(1.0f, m + v);
    }
  }
}

// Each byte is read as a Latin-1 code point. Tracking is added only between letters, so an empty
// string is 0 wide.
float FontFace::StringWidth(std::string_view text, float px, float tracking, float squeeze) {
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += Advance(static_cast<unsigned char>(text[i]), px, squeeze);
    if (i + 1 < text.size()) width += tracking;
  }
  return width;
}

void FontFace::DrawString(Mask& into, std::string_view text, float px, float x, float baseline,
                          float tracking, float squeeze) {
  for (char ch : text) {
    const char32_t c = static_cast<unsigned char>(ch);
    DrawGlyph(into, c, px, x, baseline, squeeze);
    x += Advance(c, px, squeeze) + tracking;
  }
}

void FontFace::DrawStringCentred(Mask& into, std::string_view text, float px, float cx,
                                 float baseline, float tracking, float squeeze) {
  // The string's left edge is cx minus half its width.
  DrawString(into, text, px, cx - StringWidth(text, px, tracking, squeeze) * 0.5f, baseline,
             tracking, squeeze);
}

// The cap height is measured as the ink height of 'H' at this size.
float FontFace::CapHeight(float px) { return GlyphInk(U'H', px).Height(); }
