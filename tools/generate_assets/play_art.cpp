// The play screen's pictures: the backdrop, the backing that frames the
// board at (3, 3) and the chute column at x 799..993 and lays a well into
// every cell, and the card behind each piece in the chute.
#include "art.h"
#include "shapes.h"

namespace {

constexpr float kBoardX = 3, kBoardY = 3, kBoardSize = 760, kCell = 76;
constexpr float kChuteX0 = 799, kChuteY0 = 47, kChuteX1 = 993, kChuteY1 = 721;

// A soft round light: alpha falls off smoothly to 0 at the radius.
Colour Glow(float px, float py, float cx, float cy, float radius, Colour c, float strength) {
  const float d = std::hypot(px - cx, py - cy) / radius;
  const float t = Clamp01(1.0f - d);
  return WithAlpha(c, strength * t * t);
}

// A frame line round a rectangle: lit on its top and left, shaded on its
// bottom and right, as if the panel were set into the backdrop.
void PaintSetInFrame(Image& image, float x0, float y0, float x1, float y1, float radius) {
  Paint(image, static_cast<int>(x0) - 6, static_cast<int>(y0) - 6, static_cast<int>(x1) + 6,
        static_cast<int>(y1) + 6, [&](float px, float py) {
          const float d = SdBox(px, py, x0, y0, x1, y1, radius);
          // Outside: a dark edge of 2 px, then a light lip of 1 px.
          const float dark = Coverage(std::fabs(d - 1.0f) - 1.0f);
          const float lip = Coverage(std::fabs(d - 2.6f) - 0.6f);
          // Which side: light from the top left.
          const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
          const float nx = (px - cx) / (x1 - x0), ny = (py - cy) / (y1 - y0);
          const float lit = Clamp01(0.5f - (nx + ny));
          const Colour c = WithAlpha(Rgb(4, 6, 16), dark * 0.85f);
          const Colour lipColour = WithAlpha(Mix(Rgb(90, 110, 170), Rgb(190, 205, 255), lit),
                                             lip * (0.35f + 0.45f * lit));
          // Lay the lip over the dark edge.
          return Over(lipColour, c);
        });
}

}  // namespace

Image MakeBackground() {
  Image image(1024, 768, Rgb(0, 0, 0));
  Paint(image, [](float px, float py) {
    const float t = py / 768.0f;
    const float s = px / 1024.0f;
    Colour c = Mix(Rgb(30, 36, 74), Rgb(12, 16, 36), t);
    c = Mix(c, Rgb(14, 40, 62), s * 0.45f * (1 - t * 0.5f));
    return c;
  });
  Paint(image,
        [](float px, float py) { return Glow(px, py, 360, 330, 560, Rgb(92, 60, 160), 0.38f); });
  Paint(image,
        [](float px, float py) { return Glow(px, py, 930, 120, 420, Rgb(30, 130, 160), 0.30f); });
  Paint(image,
        [](float px, float py) { return Glow(px, py, 880, 760, 300, Rgb(120, 60, 150), 0.22f); });
  // Broad diagonal sheens, faint enough to stay behind the pieces.
  Paint(image, [](float px, float py) {
    const float u = (px + py * 0.6f) / 1024.0f;
    const float band = 0.5f + 0.5f * std::sin(u * 9.0f);
    return Colour{1, 1, 1, 0.025f * band * band};
  });
  // A gentle vignette.
  Paint(image, [](float px, float py) {
    const float dx = (px - 512) / 620.0f, dy = (py - 384) / 480.0f;
    const float d = Clamp01(dx * dx + dy * dy - 0.35f);
    return Colour{0, 0, 0, 0.5f * d};
  });
  return image;
}

Image MakeBacking() {
  Image image(1024, 768);
  // A well in every cell of the board: a slightly darker inset square, shaded
  // at its top and left and lit at its bottom and right.
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      const float x0 = kBoardX + column * kCell, y0 = kBoardY + row * kCell;
      const float inset = 4.0f, radius = 7.0f;
      const float a0 = x0 + inset, b0 = y0 + inset, a1 = x0 + kCell - inset,
                  b1 = y0 + kCell - inset;
      Paint(image, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + kCell),
            static_cast<int>(y0 + kCell), [&](float px, float py) {
              const float d = SdBox(px, py, a0, b0, a1, b1, radius);
              const float inside = Coverage(d);
              const float edge = Coverage(std::fabs(d + 0.75f) - 0.75f);
              const float cx = (a0 + a1) * 0.5f, cy = (b0 + b1) * 0.5f;
              const float lit = Clamp01(0.5f + ((px - cx) + (py - cy)) / (a1 - a0));
              // Inner shadow along the top and left edges.
              const float shadow = inside * Clamp01(1.0f - (-d) / 6.0f) * (1.0f - lit);
              const Colour well{0.01f, 0.02f, 0.06f, inside * 0.16f + shadow * 0.30f};
              const Colour rim = WithAlpha(Rgb(170, 190, 255), edge * (0.05f + 0.20f * lit));
              return Over(rim, well);
            });
    }
  }
  // Small studs where four cells meet.
  for (int row = 1; row < 10; ++row) {
    for (int column = 1; column < 10; ++column) {
      const float cx = kBoardX + column * kCell, cy = kBoardY + row * kCell;
      Paint(image, static_cast<int>(cx) - 4, static_cast<int>(cy) - 4, static_cast<int>(cx) + 4,
            static_cast<int>(cy) + 4, [&](float px, float py) {
              return WithAlpha(Rgb(150, 170, 240),
                               0.22f * Coverage(SdCircle(px, py, cx, cy, 1.3f)));
            });
    }
  }
  PaintSetInFrame(image, kBoardX, kBoardY, kBoardX + kBoardSize, kBoardY + kBoardSize, 2.0f);
  PaintSetInFrame(image, kChuteX0, kChuteY0, kChuteX1, kChuteY1, 4.0f);

  // The chute: faint marks between its slots, and a warm tint above the top
  // of slot 8, where a piece stands only when the chute is about to overflow.
  for (int slot = 1; slot <= 9; ++slot) {
    const float y = 720.0f - 70.0f * slot;
    Paint(image, static_cast<int>(kChuteX0), static_cast<int>(y) - 2, static_cast<int>(kChuteX1),
          static_cast<int>(y) + 2, [&](float px, float py) {
            const float fade = Clamp01((px - kChuteX0) / 24.0f) * Clamp01((kChuteX1 - px) / 24.0f);
            return WithAlpha(Rgb(170, 190, 255), 0.07f * fade * Coverage(std::fabs(py - y) - 0.5f));
          });
  }
  Paint(image, static_cast<int>(kChuteX0), static_cast<int>(kChuteY0), static_cast<int>(kChuteX1),
        92, [&](float px, float py) {
          const float t = Clamp01((91.0f - py) / 44.0f);
          (void)px;
          return WithAlpha(Rgb(230, 60, 70), 0.10f * t);
        });
  Paint(image, static_cast<int>(kChuteX0) + 6, 88, static_cast<int>(kChuteX1) - 6, 92,
        [&](float px, float py) {
          // A dashed line: dashes of 8 px every 14 px.
          const float phase = std::fmod(px - kChuteX0, 14.0f);
          const float dash = Coverage(std::fabs(phase - 7.0f) - 4.0f);
          return WithAlpha(Rgb(255, 90, 96), 0.45f * dash * Coverage(std::fabs(py - 90.0f) - 0.6f));
        });

  // The plaque under the score at the bottom right.
  const float sx0 = 774, sy0 = 732, sx1 = 1020, sy1 = 766;
  Paint(image, static_cast<int>(sx0) - 2, static_cast<int>(sy0) - 2, static_cast<int>(sx1) + 2,
        static_cast<int>(sy1) + 2, [&](float px, float py) {
          const float d = SdBox(px, py, sx0, sy0, sx1, sy1, 8.0f);
          const float t = Clamp01((py - sy0) / (sy1 - sy0));
          const Colour fill =
              WithAlpha(Mix(Rgb(20, 26, 56), Rgb(8, 10, 24), t), 0.72f * Coverage(d));
          const float edge = Coverage(std::fabs(d + 0.8f) - 0.7f);
          const Colour rim = WithAlpha(Mix(Rgb(200, 215, 255), Rgb(80, 96, 150), t), edge * 0.55f);
          return Over(rim, fill);
        });
  return image;
}

Image MakeChuteBack() {
  Image image(193, 70);
  const float x0 = 3, y0 = 3, x1 = 190, y1 = 67;
  Paint(image, [&](float px, float py) {
    const float d = SdBox(px, py, x0, y0, x1, y1, 10.0f);
    const float t = Clamp01((py - y0) / (y1 - y0));
    Colour fill = Mix(Rgb(52, 64, 118), Rgb(22, 28, 62), t);
    // A soft light in the middle where the piece sits.
    const float dx = (px - 96.5f) / 90.0f, dy = (py - 35.0f) / 34.0f;
    fill = Mix(fill, Rgb(70, 86, 150), 0.35f * Clamp01(1.0f - dx * dx - dy * dy));
    fill.a = 0.82f * Coverage(d);
    const float edge = Coverage(std::fabs(d + 0.9f) - 0.8f);
    const Colour rim = WithAlpha(Mix(Rgb(185, 200, 255), Rgb(70, 84, 140), t), edge * 0.75f);
    return Over(rim, fill);
  });
  return image;
}
