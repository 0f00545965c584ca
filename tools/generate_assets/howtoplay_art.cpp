// The how-to-play picture, 1024 by 500, laid over the dark band from row
// 192. Its upper part holds a panel behind the screen's own text lines; its
// lower part a legend of the controls as key caps, beside a panel for the
// recycle hint that the screen writes at the left.
#include <string_view>
#include <vector>

#include "art.h"
#include "shapes.h"
#include "text.h"

namespace {

// A translucent panel with a light rim.
void PaintPanel(Image& image, float x0, float y0, float x1, float y1, float alpha) {
  Paint(image, static_cast<int>(x0) - 2, static_cast<int>(y0) - 2, static_cast<int>(x1) + 2,
        static_cast<int>(y1) + 2, [&](float px, float py) {
          const float d = SdBox(px, py, x0, y0, x1, y1, 14.0f);
          const float t = Clamp01((py - y0) / (y1 - y0));
          const Colour fill =
              WithAlpha(Mix(Rgb(34, 30, 84), Rgb(10, 12, 34), t), alpha * Coverage(d));
          const Colour rim = WithAlpha(Mix(Rgb(190, 200, 255), Rgb(90, 100, 170), t),
                                       0.45f * Coverage(std::fabs(d + 1.0f) - 0.8f));
          return Over(rim, fill);
        });
}

enum class Mark { Text, Left, Right, Up, Down };

struct Key {
  Mark mark;
  std::string_view label;
  float width;
};

// A key cap with its top face, a darker front edge, and its label or arrow.
void PaintKey(Image& image, FontFace& face, float x, float y, const Key& key) {
  const float w = key.width, h = 36.0f, depth = 4.0f;
  Paint(image, static_cast<int>(x) - 4, static_cast<int>(y) - 4, static_cast<int>(x + w) + 6,
        static_cast<int>(y + h + depth) + 8, [&](float px, float py) {
          const float shadow =
              Coverage(SdBox(px, py, x + 1, y + 3, x + w + 1, y + h + depth + 3, 7) - 2.0f);
          const float body = SdBox(px, py, x, y, x + w, y + h + depth, 7);
          const float top = SdBox(px, py, x + 1, y, x + w - 1, y + h, 7);
          const float t = Clamp01((py - y) / h);
          Colour c = WithAlpha(Rgb(0, 0, 0), 0.45f * shadow);
          c = Over(WithAlpha(Rgb(92, 100, 132), Coverage(body)), c);
          c = Over(WithAlpha(Mix(Rgb(250, 251, 255), Rgb(196, 204, 226), t), Coverage(top)), c);
          // A thin dark edge round the whole cap.
          c = Over(WithAlpha(Rgb(20, 22, 40), 0.8f * Coverage(std::fabs(body) - 0.6f)), c);
          return c;
        });
  const float cx = x + w * 0.5f, cy = y + h * 0.5f;
  const Colour ink = Rgb(30, 34, 62);
  if (key.mark == Mark::Text) {
    Mask label(image.width, image.height);
    const float px = 17.0f;
    face.DrawStringCentred(label, key.label, px, cx, cy + face.CapHeight(px) * 0.5f, 0.5f);
    PaintMask(image, label, 0, 0, [&](float, float) { return ink; });
    return;
  }
  std::vector<Point> arrow;
  const float s = 8.5f;
  switch (key.mark) {
    case Mark::Left:
      arrow = {{cx - s, cy}, {cx + s * 0.7f, cy - s}, {cx + s * 0.7f, cy + s}};
      break;
    case Mark::Right:
      arrow = {{cx + s, cy}, {cx - s * 0.7f, cy - s}, {cx - s * 0.7f, cy + s}};
      break;
    case Mark::Up:
      arrow = {{cx, cy - s}, {cx - s, cy + s * 0.7f}, {cx + s, cy + s * 0.7f}};
      break;
    default:
      arrow = {{cx, cy + s}, {cx - s, cy - s * 0.7f}, {cx + s, cy - s * 0.7f}};
      break;
  }
  Paint(image, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
        static_cast<int>(y + h),
        [&](float px, float py) { return WithAlpha(ink, Coverage(SdPolygon(px, py, arrow))); });
}

// White words with a dark outline, their capitals centred on cy.
void PaintWords(Image& image, FontFace& face, std::string_view words, float x, float cy, float px) {
  Mask mask(image.width, image.height);
  face.DrawString(mask, words, px, x, cy + face.CapHeight(px) * 0.5f, 1.0f);
  PaintMask(image, DilateMask(mask, 2.0f), 0, 0, [](float, float) { return Rgb(8, 8, 24); });
  PaintMask(image, mask, 0, 0, [](float, float py) {
    return Mix(Rgb(255, 255, 255), Rgb(205, 215, 240), Clamp01(std::fmod(py, 52.0f) / 52.0f));
  });
}

struct Control {
  std::vector<Key> keys;
  std::string_view action;
};

}  // namespace

Image MakeHowToPlay(const Fonts& fonts) {
  Image image(1024, 500);
  FontFace face(fonts.condensed);

  // Behind the rules text (screen rows 234 to 414); the screen's centred
  // texts stand half a letter right of the middle, and so does the panel.
  PaintPanel(image, 72, 18, 976, 244, 0.50f);
  // Under "Controls" (screen row 484): the recycle hint the screen writes at
  // the left (rows 514 to 597), a divider, and the legend of the keys.
  PaintPanel(image, 6, 266, 1012, 492, 0.50f);
  Paint(image, 276, 300, 282, 470, [](float px, float py) {
    const float fade = Clamp01((py - 300.0f) / 30.0f) * Clamp01((470.0f - py) / 30.0f);
    return WithAlpha(Rgb(170, 185, 255), 0.35f * fade * Coverage(std::fabs(px - 279.0f) - 0.6f));
  });

  const float key = 36.0f, gap = 6.0f;
  const Control columns[2][3] = {
      {{{{Mark::Left, "", key}, {Mark::Right, "", key}, {Mark::Up, "", key}, {Mark::Down, "", key}},
        "MOVE"},
       {{{Mark::Text, "Z", key}, {Mark::Text, "X", key}}, "ROTATE"},
       {{{Mark::Text, "V", key}}, "CHANGE PIECE"}},
      {{{{Mark::Text, "SPACE", 96}}, "PLACE"},
       {{{Mark::Text, "R", key}}, "RECYCLE"},
       {{{Mark::Text, "ESC", 54}}, "BACK"}},
  };
  const float columnX[2] = {318.0f, 716.0f};
  const float keysWidth[2] = {4 * key + 3 * gap, 96.0f};
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 3; ++r) {
      const float y = 318.0f + r * 56.0f;
      float x = columnX[c];
      for (const Key& k : columns[c][r].keys) {
        PaintKey(image, face, x, y, k);
        x += k.width + gap;
      }
      PaintWords(image, face, columns[c][r].action, columnX[c] + keysWidth[c] + 18.0f, y + 18.0f,
                 22.0f);
    }
  }
  return image;
}
