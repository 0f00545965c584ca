// Float canvases the art is painted on: RGBA images (premultiplied inside),
// coverage masks, the compositing operations built on them, and PNG output.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Mix(Colour from, Colour to, float t);
Colour Shade(Colour c, float factor);  // scales r, g and b
Colour WithAlpha(Colour c, float a);
// Straight colour `top` laid over straight colour `bottom`.
Colour Over(Colour top, Colour bottom);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// A coverage (or height) field, one float per pixel; reads outside are 0.
class Mask {
 public:
  Mask(int width, int height);
  int width;
  int height;
  std::vector<float> values;

  float& At(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
  float Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return values[static_cast<size_t>(y) * width + x];
  }
  float Sample(float x, float y) const;  // bilinear, pixel centres at +0.5
};

Mask BlurMask(const Mask& mask, float sigma);
Mask DilateMask(const Mask& mask, float radius);  // grows coverage by radius pixels
Mask ShiftMask(const Mask& mask, float dx, float dy);

class Image {
 public:
  Image(int width, int height, Colour fill = Colour{0, 0, 0, 0});
  int width;
  int height;
  std::vector<Colour> pixels;  // premultiplied

  Colour& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Colour& Get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Premultiplied bilinear sample; transparent outside.
  Colour Sample(float x, float y) const;

  // Lays a straight colour over pixel (x, y) with the given coverage.
  void Blend(int x, int y, Colour c, float coverage = 1.0f);
};

// Paints shader(px, py) -> straight colour (its alpha is the coverage) over
// every pixel of the rectangle, with px, py at pixel centres.
template <class Shader>
void Paint(Image& image, int x0, int y0, int x1, int y1, Shader shader) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width);
  y1 = std::min(y1, image.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Colour c = shader(x + 0.5f, y + 0.5f);
      if (c.a > 0.0f) image.Blend(x, y, c, 1.0f);
    }
  }
}
template <class Shader>
void Paint(Image& image, Shader shader) {
  Paint(image, 0, 0, image.width, image.height, shader);
}

// Paints a mask placed at (ox, oy), coloured by colourAt(px, py) in image space.
template <class ColourAt>
void PaintMask(Image& image, const Mask& mask, int ox, int oy, ColourAt colourAt,
               float alpha = 1.0f) {
  for (int y = 0; y < mask.height; ++y) {
    const int iy = y + oy;
    if (iy < 0 || iy >= image.height) continue;
    for (int x = 0; x < mask.width; ++x) {
      const int ix = x + ox;
      if (ix < 0 || ix >= image.width) continue;
      const float m = mask.values[static_cast<size_t>(y) * mask.width + x] * alpha;
      if (m <= 0.0f) continue;
      image.Blend(ix, iy, colourAt(ix + 0.5f, iy + 0.5f), m);
    }
  }
}

// Draws src with its centre at (cx, cy), scaled and turned by angle radians.
void DrawImage(Image& dst, const Image& src, float cx, float cy, float scale = 1.0f,
               float angle = 0.0f, float alpha = 1.0f);
// Lays src over dst with its top-left corner at (x, y), pixel for pixel.
void Composite(Image& dst, const Image& src, int x, int y, float alpha = 1.0f);
// The alpha channel of an image, as a mask.
Mask AlphaOf(const Image& image);

// A gaussian blur of every channel.
Image BlurImage(const Image& image, float sigma);

// Writes 8-bit RGBA; false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);
