// The glyph strip: 64 frames of 64 by 64 in 8 rows of 8, frame k showing the
// character at position k of the font's character set. Each glyph is white
// with a dark outline and a soft shadow, centred on its frame, at most about
// 46 pixels wide, so that neighbours 50 pixels apart never touch and the
// text reads on light and dark pictures alike from scale 0.4 to 1.
#include <string_view>

#include "art.h"
#include "text.h"

namespace {

constexpr std::string_view kCharacterSet =
    " !`#$% '()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
constexpr int kFrame = 64;
constexpr float kPixelSize = 50.0f;
constexpr float kMaxInkWidth = 40.0f;  // before the outline is added
constexpr float kOutline = 2.6f;
constexpr int kMargin = 2;  // kept clear round every frame

}  // namespace

Image MakeGlyphStrip(const Fonts& fonts) {
  FontFace face(fonts.condensed);
  const float cap = face.CapHeight(kPixelSize);
  // Capitals stand centred on the frame's middle row.
  const float baseline = kFrame * 0.5f + cap * 0.5f;
  Image strip(8 * kFrame, 8 * kFrame);
  for (size_t k = 0; k < kCharacterSet.size(); ++k) {
    const char32_t c = static_cast<unsigned char>(kCharacterSet[k]);
    // Frame 0 and the second space stay blank.
    if (c == U' ') continue;
    FontFace::Ink ink = face.GlyphInk(c, kPixelSize);
    float squeeze = 1.0f;
    if (ink.Width() > kMaxInkWidth) {
      squeeze = kMaxInkWidth / ink.Width();
      ink = face.GlyphInk(c, kPixelSize, squeeze);
    }
    float x = kFrame * 0.5f - (ink.left + ink.right) * 0.5f;
    float y = baseline;
    // Keep tall or low signs (brackets, underscore) inside the frame.
    const float low = kMargin + kOutline + 1.0f, high = kFrame - kMargin - kOutline - 3.0f;
    if (y + ink.top < low) y = low - ink.top;
    if (y + ink.bottom > high) y = high - ink.bottom;

    Mask fill(kFrame, kFrame);
    face.DrawGlyph(fill, c, kPixelSize, x, y, squeeze);
    const Mask outline = DilateMask(fill, kOutline);
    const Mask shadow = BlurMask(ShiftMask(outline, 1.5f, 2.0f), 1.2f);

    Image frame(kFrame, kFrame);
    PaintMask(
        frame, shadow, 0, 0,
        [](float, float) {
          return Colour{0, 0, 0, 1};
        },
        0.55f);
    PaintMask(frame, outline, 0, 0, [](float, float) { return Rgb(14, 16, 34); });
    const float top = y - cap, bottom = y;
    PaintMask(frame, fill, 0, 0, [&](float, float py) {
      // White at the top, a cool light gray towards the foot.
      const float t = Clamp01((py - top) / (bottom - top));
      return Mix(Rgb(255, 255, 255), Rgb(200, 210, 232), t * t);
    });
    // Clear the margin so linear filtering never pulls in a neighbour.
    for (int j = 0; j < kFrame; ++j) {
      for (int i = 0; i < kFrame; ++i) {
        if (i < kMargin || j < kMargin || i >= kFrame - kMargin || j >= kFrame - kMargin) {
          frame.At(i, j) = Colour{0, 0, 0, 0};
        }
      }
    }
    Composite(strip, frame, static_cast<int>(k % 8) * kFrame, static_cast<int>(k / 8) * kFrame);
  }
  return strip;
}
