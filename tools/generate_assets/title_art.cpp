// The title picture, backdrop of every screen but play: a night-blue
// gradient with a glow behind the game's name set as a bevelled gold
// logotype, pentominoes tumbling at the edges, and a quiet middle where the
// menu band (rows 192 to 691) and its texts go.
#include <string_view>
#include <vector>

#include "art.h"
#include "blocks.h"
#include "rng.h"
#include "shapes.h"
#include "text.h"

namespace {

constexpr std::string_view kShapes[] = {
    "111110000000000", "100001110001000", "111100001000000", "111000110000000",
    "111000011000000", "100001110010000", "110000100011000", "111000010000100",
    "110000110000100", "010001110001000", "111100010000000", "100001110000100",
};

struct Placed {
  float x, y;  // centre
  int shape, colour, cell;
  float degrees;
};

// Lays a piece with a soft shadow under it; blur > 0 puts it out of focus.
void PlacePiece(Image& canvas, const Placed& p, float alpha, float blur) {
  Image piece = MakePiece(kShapes[p.shape], p.colour, p.cell);
  // A margin so rotation and blur have room.
  const int margin = p.cell * 2;
  Image padded(piece.width + margin * 2, piece.height + margin * 2);
  Composite(padded, piece, margin, margin);
  if (blur > 0) padded = BlurImage(padded, blur);
  const float angle = p.degrees * 3.14159265f / 180.0f;
  Image shadow(padded.width, padded.height);
  const Mask shape = BlurMask(AlphaOf(padded), p.cell * 0.18f + blur);
  PaintMask(
      shadow, shape, 0, 0, [](float, float) { return Rgb(4, 2, 14); }, 0.55f);
  const float drop = p.cell * 0.22f;
  DrawImage(canvas, shadow, p.x + drop * 0.6f, p.y + drop, 1.0f, angle, alpha);
  DrawImage(canvas, padded, p.x, p.y, 1.0f, angle, alpha);
}

void PaintBackdrop(Image& image) {
  Paint(image, [](float px, float py) {
    const float t = py / 768.0f;
    Colour c = t < 0.5f ? Mix(Rgb(16, 14, 52), Rgb(40, 22, 82), t * 2.0f)
                        : Mix(Rgb(40, 22, 82), Rgb(8, 30, 58), (t - 0.5f) * 2.0f);
    // A touch of teal towards the right.
    c = Mix(c, Rgb(10, 52, 78), 0.25f * Clamp01(px / 1024.0f));
    return c;
  });
  // The glow behind the name.
  Paint(image, [](float px, float py) {
    const float dx = (px - 512) / 560.0f, dy = (py - 105) / 260.0f;
    const float t = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
    return WithAlpha(Rgb(150, 90, 230), 0.55f * t * t);
  });
  Paint(image, [](float px, float py) {
    const float dx = (px - 512) / 330.0f, dy = (py - 100) / 120.0f;
    const float t = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
    return WithAlpha(Rgb(255, 170, 210), 0.30f * t * t);
  });
  // Faint rays from behind the name, fading out before the band.
  Paint(image, 0, 0, 1024, 260, [](float px, float py) {
    const float a = std::atan2(py - 100.0f, px - 512.0f);
    const float ray = std::pow(0.5f + 0.5f * std::cos(a * 18.0f), 6.0f);
    const float fade = Clamp01(1.0f - py / 250.0f);
    return WithAlpha(Rgb(220, 200, 255), 0.06f * ray * fade);
  });
  // A floor of lines below the band, lit along its horizon.
  Paint(image, 0, 690, 1024, 768, [](float px, float py) {
    const float depth = (py - 690.0f) / 78.0f;  // 0 at the horizon, 1 at the bottom
    const float x = (px - 512.0f) / (0.15f + depth);
    const float across =
        std::fabs(std::fmod(std::fabs(x) + 30.0f, 60.0f) - 30.0f) * (0.15f + depth);
    const float z = 1.0f / (0.12f + depth);
    const float along = std::fabs(std::fmod(z * 8.0f, 8.0f) - 4.0f) / (z * 0.9f);
    const float line = std::max(Coverage(across - 0.6f), Coverage(along * 8.0f - 0.8f));
    return WithAlpha(Rgb(90, 200, 255), 0.16f * line * SmoothStep(0.0f, 0.5f, depth));
  });
  Paint(image, 0, 670, 1024, 720, [](float px, float py) {
    const float d = std::fabs(py - 692.0f);
    const float wide = Clamp01(1.0f - std::fabs(px - 512.0f) / 620.0f);
    return WithAlpha(Rgb(120, 210, 255), 0.35f * std::exp(-d * 0.25f) * wide);
  });
}

void PaintLogotype(Image& image, const Fonts& fonts) {
  FontFace face(fonts.bold);
  const float px = 128.0f, tracking = 6.0f, baseline = 142.0f;
  const std::string_view name = "QUORVEL";
  const int top = 0, height = 240;
  Mask letters(1024, height);
  face.DrawStringCentred(letters, name, px, 512.0f, baseline - top, tracking);
  const float cap = face.CapHeight(px);

  const Mask inner = DilateMask(letters, 3.0f);
  const Mask outer = DilateMask(letters, 9.0f);
  const Mask shadow = BlurMask(ShiftMask(outer, 0, 9), 7.0f);
  const Mask glow = BlurMask(outer, 16.0f);
  // A height field for the bevel: high in the middle of each stroke.
  const Mask relief = BlurMask(letters, 4.0f);

  PaintMask(
      image, glow, 0, top, [](float, float) { return Rgb(190, 120, 255); }, 0.7f);
  PaintMask(
      image, shadow, 0, top, [](float, float) { return Rgb(0, 0, 10); }, 0.6f);
  PaintMask(image, outer, 0, top, [](float, float py) {
    return Mix(Rgb(22, 14, 56), Rgb(10, 6, 26), Clamp01((py - 40.0f) / 120.0f));
  });
  PaintMask(image, inner, 0, top, [](float, float) { return Rgb(92, 40, 10); });
  const float capTop = baseline - cap;
  PaintMask(image, letters, 0, top, [&](float x, float y) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y) - top;
    const float gx = relief.Get(ix + 1, iy) - relief.Get(ix - 1, iy);
    const float gy = relief.Get(ix, iy + 1) - relief.Get(ix, iy - 1);
    // Light from the upper left, a little in front.
    float nx = -gx * 3.0f, ny = -gy * 3.0f, nz = 1.0f;
    const float n = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n;
    ny /= n;
    nz /= n;
    const float light = nx * -0.45f + ny * -0.65f + nz * 0.61f;
    const float t = Clamp01((y - capTop) / cap);
    Colour c = t < 0.5f ? Mix(Rgb(255, 250, 214), Rgb(255, 204, 64), t * 2.0f)
                        : Mix(Rgb(255, 204, 64), Rgb(236, 116, 24), (t - 0.5f) * 2.0f);
    if (light > 0.61f)
      c = Mix(c, Rgb(255, 255, 255), Clamp01((light - 0.61f) * 2.2f));
    else
      c = Shade(c, 0.55f + 0.45f * light / 0.61f);
    // A gloss over the upper part of each letter.
    if (t < 0.42f) c = Mix(c, Rgb(255, 255, 255), 0.22f * (1.0f - t / 0.42f));
    return c;
  });

  // The line under the name.
  FontFace condensed(fonts.condensed);
  Mask tag(1024, 40);
  condensed.DrawStringCentred(tag, "A PENTOMINO PUZZLE", 21.0f, 512.0f, 30.0f, 7.0f);
  const int tagTop = 152;
  PaintMask(
      image, BlurMask(DilateMask(tag, 2.0f), 1.5f), 0, tagTop,
      [](float, float) { return Rgb(8, 6, 24); }, 0.9f);
  PaintMask(image, tag, 0, tagTop, [](float, float) { return Rgb(200, 222, 255); });
}

}  // namespace

Image MakeTitle(const Fonts& fonts) {
  Image image(1024, 768, Rgb(0, 0, 0));
  PaintBackdrop(image);

  // Far pieces: small, dim and out of focus, kept clear of the name.
  Rng rng(0x7175);
  for (int i = 0; i < 26; ++i) {
    Placed p{rng.Range(20, 1004), rng.Range(20, 748), rng.Int(0, 11),
             rng.Int(1, 7),       rng.Int(12, 18),    rng.Range(-40, 40)};
    const bool nearName = p.y < 200 && p.x > 110 && p.x < 914;
    const bool nearMenu = p.y > 200 && p.y < 760 && p.x > 200 && p.x < 824;
    if (nearName || nearMenu) continue;
    PlacePiece(image, p, 0.32f, 1.6f);
  }

  // Near pieces, placed by hand round the name and down the sides.
  const Placed nearPieces[] = {
      {62, 66, 1, 1, 32, -18},   {40, 196, 5, 2, 28, 24},    {966, 62, 2, 7, 30, 22},
      {994, 196, 9, 5, 28, -30}, {52, 400, 8, 5, 30, 12},    {-6, 540, 0, 7, 30, 76},
      {976, 380, 9, 3, 30, -10}, {1010, 560, 3, 1, 28, 100}, {944, 720, 7, 2, 28, -8},
  };
  for (const Placed& p : nearPieces) {
    // Pieces inside the band sit a little deeper.
    const bool inBand = p.y > 260 && p.y < 680;
    PlacePiece(image, p, inBand ? 0.8f : 1.0f, inBand ? 0.6f : 0.0f);
  }
  PaintLogotype(image, fonts);
  return image;
}
