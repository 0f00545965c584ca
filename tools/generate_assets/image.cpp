// Compositing, filtering and PNG output for the generator's canvases.
#include "image.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>

// Byte components 0..255 become 0..1 straight colour, but alpha is passed through unchanged, so
// callers give it on the 0..1 scale. For example, Rgb(255, 128, 0) gives r = 1 and g ≈ 0.502.
Colour Rgb(int r, int g, int b, float a) { return Colour{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Straight linear interpolation of all four components, with t not clamped: t = 0 returns from, t
// = 1 returns to, and values outside 0..1 extrapolate.
Colour Mix(Colour from, Colour to, float t) {
  return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Only r, g and b are scaled, and each is clamped to 0..1, so a factor above 1 brightens without
// leaving the range. Alpha is kept.
Colour Shade(Colour c, float factor) {
  return Colour{Clamp01(c.r * factor), Clamp01(c.g * factor), Clamp01(c.b * factor), c.a};
}

Colour WithAlpha(Colour c, float a) { return Colour{c.r, c.g, c.b, a}; }

// Source-over on straight colours. The result alpha is top.a + bottom.a·(1 − top.a), and the
// colour is the alpha-weighted mix divided back to straight form. Example: white at a = 0.5 over
// opaque black gives a = 1, k = 0.5 and r = 0.5.
Colour Over(Colour top, Colour bottom) {
  const float a = top.a + bottom.a * (1 - top.a);
  // Both inputs fully clear would make the division below divide by zero, so transparent black is
  // returned instead.
  if (a <= 0) return Colour{0, 0, 0, 0};
  const float k = bottom.a * (1 - top.a);
  return Colour{(top.r * top.a + bottom.r * k) / a, (top.g * top.a + bottom.g * k) / a,
                (top.b * top.a + bottom.b * k) / a, a};
}

// Every value starts at 0. The size is formed in size_t so the product is not computed as an int.
Mask::Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}

// The half-pixel shift makes (x + 0.5, y + 0.5) land exactly on a pixel centre. Neighbours outside
// the mask read 0 through Get, so samples fade out toward the edges. Example: Sample(1.0, 0.5)
// gives x0 = 0 and fx = 0.5, the average of pixels 0 and 1 in row 0.
float Mask::Sample(float x, float y) const {
  x -= 0.5f;
  y -= 0.5f;
  // floor rather than a plain cast, so negative coordinates pick the pixel to the left instead of
  // rounding toward zero.
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0;
  const float fy = y - y0;
  const float top = Get(x0, y0) * (1 - fx) + Get(x0 + 1, y0) * fx;
  const float bottom = Get(x0, y0 + 1) * (1 - fx) + Get(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

namespace {

// The radius is ceil(3·sigma), but at least 1. The weights are normalised to sum to 1, so flat
// areas keep their value. For sigma = 1: radius 3, 7 taps. sigma must be positive, which BlurMask
// checks.
std::vector<float> GaussianKernel(float sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0f)));
  std::vector<float> kernel(static_cast<size_t>(radius) * 2 + 1);
  float sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const float w = std::exp(-(i * i) / (2.0f * sigma * sigma));
    kernel[static_cast<size_t>(i + radius)] = w;
    sum += w;
  }
  for (float& w : kernel) w /= sum;
  return kernel;
}

}  // namespace

// A separable blur: a horizontal pass into `across`, then a vertical pass into `out`. Reads
// outside the mask count as 0, so coverage thins near the borders. A sigma of 0 or less returns an
// unblurred copy.
Mask BlurMask(const Mask& mask, float sigma) {
  if (sigma <= 0.0f) return mask;
  const std::vector<float> kernel = GaussianKernel(sigma);
  const int radius = static_cast<int>(kernel.size() / 2);
  Mask across(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k) {
        sum += mask.Get(x + k, y) * kernel[static_cast<size_t>(k + radius)];
      }
      across.At(x, y) = sum;
    }
  }
  Mask out(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k) {
        sum += across.Get(x, y + k) * kernel[static_cast<size_t>(k + radius)];
      }
      out.At(x, y) = sum;
    }
  }
  return out;
}

// A disc of offsets is built once, each with a soft weight clamp(radius + 0.5 − distance). Each
// output pixel is the largest weighted neighbour. Example radius 1.2: reach is 2, (0,0) weighs 1,
// (1,0) weighs 0.7, (1,1) ≈ 0.29, and (2,0) is dropped.
Mask DilateMask(const Mask& mask, float radius) {
  struct Offset {
    int dx, dy;
    float weight;
  };
  std::vector<Offset> offsets;
  const int reach = static_cast<int>(std::ceil(radius + 0.5f));
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const float w = Clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
      if (w > 0.0f) offsets.push_back({dx, dy, w});
    }
  }
  Mask out(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      float best = 0;
      for (const Offset& o : offsets) {
        best = std::max(best, mask.Get(x + o.dx, y + o.dy) * o.weight);
        // Once a neighbour gives full coverage, no later offset can raise the result, so the scan
        // of offsets stops there.
        if (best >= 1.0f) break;
      }
      out.At(x, y) = best;
    }
  }
  return out;
}

// Moves the content by (dx, dy) with bilinear resampling: each output centre reads the input at
// its own position minus the offset, so dx = 1 gives out(x) = mask(x − 1). Areas uncovered by the
// shift become 0.
Mask ShiftMask(const Mask& mask, float dx, float dy) {
  Mask out(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      out.At(x, y) = mask.Sample(x + 0.5f - dx, y + 0.5f - dy);
    }
  }
  return out;
}

Image::Image(int w, int h, Colour fill) : width(w), height(h) {
  // Pixels are stored premultiplied, so the straight fill colour is scaled by its alpha once here.
  // The default fill gives all zeros.
  const Colour premultiplied{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};
  pixels.assign(static_cast<size_t>(w) * h, premultiplied);
}

// Bilinear interpolation of premultiplied pixels. Neighbours outside the image are skipped, so
// their share of the weight counts as transparent. Working premultiplied keeps the colour of clear
// pixels from tinting the edges.
Colour Image::Sample(float x, float y) const {
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0;
  const float fy = y - y0;
  Colour sum{0, 0, 0, 0};
  const int xs[2] = {x0, x0 + 1};
  const int ys[2] = {y0, y0 + 1};
  const float wx[2] = {1 - fx, fx};
  const float wy[2] = {1 - fy, fy};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      if (xs[i] < 0 || ys[j] < 0 || xs[i] >= width || ys[j] >= height) continue;
      const Colour& p = Get(xs[i], ys[j]);
      const float w = wx[i] * wy[j];
      sum.r += p.r * w;
      sum.g += p.g * w;
      sum.b += p.b * w;
      sum.a += p.a * w;
    }
  }
  return sum;
}

// Takes a straight colour. The effective alpha is c.a × coverage, clamped, and the stored result
// stays premultiplied: c·a + d·(1 − a). Positions off the image are ignored.
void Image::Blend(int x, int y, Colour c, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const float a = Clamp01(c.a * coverage);
  if (a <= 0.0f) return;
  Colour& d = At(x, y);
  d.r = c.r * a + d.r * (1 - a);
  d.g = c.g * a + d.g * (1 - a);
  d.b = c.b * a + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

namespace {

// Lays a premultiplied colour over a pixel.
void BlendPremultiplied(Image& image, int x, int y, Colour p, float alpha) {
  // The source is already premultiplied, so its colour is scaled by `alpha` alone, while the
  // destination keeps 1 − p.a·alpha.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  const float a = p.a * alpha;
  if (a <= 0.0f) return;
  Colour& d = image.At(x, y);
  d.r = p.r * alpha + d.r * (1 - a);
  d.g = p.g * alpha + d.g * (1 - a);
  d.b = p.b * alpha + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

}  // namespace

// Walks a square around (cx, cy) whose half-size is the scaled half-diagonal plus 2 pixels, which
// covers any rotation. Each destination pixel is mapped back into source pixels and sampled.
// Points outside the source sample transparent, so they add nothing.
void DrawImage(Image& dst, const Image& src, float cx, float cy, float scale, float angle,
               float alpha) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float hw = src.width * 0.5f * scale;
  const float hh = src.height * 0.5f * scale;
  const float reach = std::sqrt(hw * hw + hh * hh) + 2.0f;
  const int x0 = static_cast<int>(std::floor(cx - reach));
  const int x1 = static_cast<int>(std::ceil(cx + reach));
  const int y0 = static_cast<int>(std::floor(cy - reach));
  const int y1 = static_cast<int>(std::ceil(cy + reach));
  // Downscaled art is sampled several times per pixel so it does not shimmer.
  const int taps = scale < 0.75f ? 3 : 1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Colour sum{0, 0, 0, 0};
      for (int ty = 0; ty < taps; ++ty) {
        for (int tx = 0; tx < taps; ++tx) {
          // Sub-sample positions are spread evenly inside the pixel; with taps = 1 this is the
          // pixel centre.
          const float px = x + (tx + 0.5f) / taps - cx;
          const float py = y + (ty + 0.5f) / taps - cy;
          // Inverse rotation, then into source pixels.
          const float u = (px * c + py * s) / scale + src.width * 0.5f;
          const float v = (-px * s + py * c) / scale + src.height * 0.5f;
          const Colour p = src.Sample(u, v);
          sum.r += p.r;
          sum.g += p.g;
          sum.b += p.b;
          sum.a += p.a;
        }
      }
      const float n = static_cast<float>(taps * taps);
      BlendPremultiplied(dst, x, y, Colour{sum.r / n, sum.g / n, sum.b / n, sum.a / n}, alpha);
    }
  }
}

// No resampling is done. Source pixels that fall off dst are clipped by BlendPremultiplied.
void Composite(Image& dst, const Image& src, int ox, int oy, float alpha) {
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      BlendPremultiplied(dst, x + ox, y + oy, src.Get(x, y), alpha);
    }
  }
}

Mask AlphaOf(const Image& image) {
  Mask out(image.width, image.height);
  // Mask and Image use the same row-major index, so alpha copies across one index at a time.
  for (size_t i = 0; i < image.pixels.size(); ++i) out.values[i] = image.pixels[i].a;
  return out;
}

// Each premultiplied channel is blurred on its own, so fully clear areas carry no colour into the
// blur.
Image BlurImage(const Image& image, float sigma) {
  Mask channels[4] = {Mask(image.width, image.height), Mask(image.width, image.height),
                      Mask(image.width, image.height), Mask(image.width, image.height)};
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    channels[0].values[i] = image.pixels[i].r;
    channels[1].values[i] = image.pixels[i].g;
    channels[2].values[i] = image.pixels[i].b;
    channels[3].values[i] = image.pixels[i].a;
  }
  for (Mask& m : channels) m = BlurMask(m, sigma);
  Image out(image.width, image.height);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    out.pixels[i] = Colour{channels[0].values[i], channels[1].values[i], channels[2].values[i],
                           channels[3].values[i]};
  }
  return out;
}

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Clamps, then rounds to the nearest byte: 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Returns false at each failure step. The file is closed by its unique_ptr on every return path.
bool WritePng(const Image& image, const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> rows(static_cast<size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Colour& p = image.Get(x, y);
      uint8_t* out = &rows[(static_cast<size_t>(y) * image.width + x) * 4];
      const uint8_t alpha = ToByte(p.a);
      out[3] = alpha;
      if (alpha == 0) {
        // Fully clear pixels carry no colour, which keeps the files small.
        out[0] = out[1] = out[2] = 0;
      } else {
        // PNG stores straight alpha, so the premultiplied colour is divided by alpha. Alpha is
        // nonzero here because its byte is nonzero.
        out[0] = ToByte(p.r / p.a);
        out[1] = ToByte(p.g / p.a);
        out[2] = ToByte(p.b / p.a);
      }
    }
  }
  std::vector<png_bytep> pointers(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    pointers[static_cast<size_t>(y)] = &rows[static_cast<size_t>(y) * image.width * 4];
  }
  // libpng reports errors by jumping back here, and the structs are freed before returning false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  // Sets zlib's highest compression level.
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
