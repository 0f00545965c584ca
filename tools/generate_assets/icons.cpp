// The small pictures: the effects and music icons of the options screen, the
// recycle icon and the studio logo. Each shape is light with a dark outline,
// so it reads on the dark band and on the board, at scale 1 and at scale 3.
#include <functional>
#include <vector>

#include "art.h"
#include "blocks.h"
#include "shapes.h"
#include "text.h"

namespace {

constexpr float kPi = 3.14159265f;

// Fills an icon from the signed distance of its shape: an outline of the
// given width round a fill graded from top to bottom.
Image IconFromShape(int width, int height, float outline, Colour top, Colour bottom,
                    const std::function<float(float, float)>& distance) {
  Image icon(width, height);
  Paint(icon, [&](float px, float py) {
    const float d = distance(px, py);
    const float t = Clamp01(py / static_cast<float>(height));
    const Colour fill = WithAlpha(Mix(top, bottom, t), Coverage(d));
    const Colour rim = WithAlpha(Rgb(10, 14, 34), Coverage(d - outline));
    return Over(fill, rim);
  });
  return icon;
}

// Distance to an ellipse of radii rx, ry turned by angle (a close estimate).
float SdEllipse(float px, float py, float cx, float cy, float rx, float ry, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float x = (px - cx) * c + (py - cy) * s;
  const float y = -(px - cx) * s + (py - cy) * c;
  const float k = std::hypot(x / rx, y / ry);
  return (k - 1.0f) * std::min(rx, ry);
}

}  // namespace

Image MakeSoundIcon() {
  return IconFromShape(
      32, 32, 1.6f, Rgb(255, 255, 255), Rgb(196, 212, 240), [](float px, float py) {
        const float box = SdBox(px, py, 4.0f, 12.0f, 10.5f, 20.0f, 1.0f);
        const float cone =
            SdPolygon(px, py, {{9.5f, 12.0f}, {17.0f, 5.5f}, {17.0f, 26.5f}, {9.5f, 20.0f}});
        const float wave1 = SdArc(px, py, 16.5f, 16.0f, 6.0f, 1.25f, -0.85f, 0.85f);
        const float wave2 = SdArc(px, py, 16.5f, 16.0f, 11.0f, 1.25f, -0.9f, 0.9f);
        return std::min(std::min(box, cone), std::min(wave1, wave2));
      });
}

Image MakeMusicIcon() {
  return IconFromShape(
      32, 32, 1.6f, Rgb(255, 255, 255), Rgb(196, 212, 240), [](float px, float py) {
        const float head1 = SdEllipse(px, py, 9.5f, 23.5f, 4.6f, 3.4f, -0.4f);
        const float head2 = SdEllipse(px, py, 23.0f, 20.5f, 4.6f, 3.4f, -0.4f);
        const float stem1 = SdBox(px, py, 12.6f, 7.5f, 14.4f, 23.0f);
        const float stem2 = SdBox(px, py, 26.1f, 4.5f, 27.9f, 20.0f);
        const float beam =
            SdPolygon(px, py, {{12.6f, 6.5f}, {27.9f, 3.0f}, {27.9f, 8.0f}, {12.6f, 11.5f}});
        return std::min(std::min(std::min(head1, head2), std::min(stem1, stem2)), beam);
      });
}

Image MakeRecycleIcon() {
  const float cx = 23.0f, cy = 22.5f, r = 13.5f, hw = 2.6f;
  // Two arrows chase each other round a circle, clockwise.
  auto arrow = [&](float px, float py, float a0, float a1) {
    const float arc = SdArc(px, py, cx, cy, r, hw, a0, a1);
    const float ex = std::cos(a1), ey = std::sin(a1);   // towards the arc's end
    const float tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
    const Point base1{cx + ex * (r + 7.0f), cy + ey * (r + 7.0f)};
    const Point base2{cx + ex * (r - 7.0f), cy + ey * (r - 7.0f)};
    const Point tip{cx + ex * r + tx * 8.5f, cy + ey * r + ty * 8.5f};
    const float head = SdPolygon(px, py, {base1, tip, base2});
    return std::min(arc, head);
  };
  return IconFromShape(46, 45, 1.6f, Rgb(150, 250, 140), Rgb(40, 176, 70), [&](float px, float py) {
    const float upper = arrow(px, py, -kPi * 0.95f, -kPi * 0.2f);
    const float lower = arrow(px, py, kPi * 0.05f, kPi * 0.8f);
    return std::min(upper, lower);
  });
}

Image MakeLogo(const Fonts& fonts) {
  Image logo(100, 100);
  // The badge: a rounded square with a gold rim.
  Paint(logo, [](float px, float py) {
    const float d = SdBox(px, py, 4, 4, 96, 96, 16);
    const float t = Clamp01(py / 100.0f);
    const Colour fill = WithAlpha(Mix(Rgb(40, 46, 98), Rgb(14, 16, 40), t), Coverage(d));
    const Colour rim = WithAlpha(Mix(Rgb(255, 226, 140), Rgb(196, 128, 40), t),
                                 Coverage(std::fabs(d + 2.0f) - 1.6f));
    const Colour shade = WithAlpha(Rgb(0, 0, 0), Coverage(d - 1.2f) * 0.8f);
    return Over(rim, Over(fill, shade));
  });
  // An M of blocks.
  static const char* kLetter[4] = {"X...X", "XX.XX", "X.X.X", "X...X"};
  const int cell = 12;
  const Image block = MakeBlock(7, cell);
  const int left = 50 - 5 * cell / 2, top = 14;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) {
      if (kLetter[row][column] == 'X')
        Composite(logo, block, left + column * cell, top + row * cell);
    }
  }
  // The studio's name under it.
  FontFace face(fonts.bold);
  Mask name(100, 100);
  face.DrawStringCentred(name, "MORVU", 17.0f, 50.0f, 84.0f, 1.2f);
  const Mask outline = DilateMask(name, 1.2f);
  PaintMask(logo, outline, 0, 0, [](float, float) { return Rgb(6, 8, 20); });
  PaintMask(logo, name, 0, 0, [](float, float py) {
    return Mix(Rgb(255, 255, 255), Rgb(190, 205, 240), Clamp01((py - 70.0f) / 16.0f));
  });
  return logo;
}
