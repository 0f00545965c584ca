// 2D drawing on the SDL renderer: images and their frames, and filled
// rectangles, each one renderer call at the drawing state in force.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/draw_state.h"
#include "platform/common/embedded_files.h"
#include "platform/common/png_decode.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// A texture and the renderer generation that made it. One from an older
// generation died with its renderer and is never touched again.
class TextureSlot {
 public:
  TextureSlot() = default;
  TextureSlot(const TextureSlot&) = delete;
  TextureSlot& operator=(const TextureSlot&) = delete;
  ~TextureSlot() { Release(); }

  SDL_Texture* Current() const {
    return texture_ != nullptr && generation_ == sdl::RendererGeneration() ? texture_ : nullptr;
  }
  void Set(SDL_Texture* texture) {
    Release();
    texture_ = texture;
    generation_ = sdl::RendererGeneration();
  }

 private:
  void Release() {
    if (Current() != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
};

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const DecodedImage& image) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_BlendMode BlendModeOf(int mode) {
  switch (mode) {
    case 1:
      return SDL_BLENDMODE_NONE;  // solid
    case 4:
      return SDL_BLENDMODE_ADD;  // light
    case 5:
      return SDL_BLENDMODE_MOD;  // shade
    default:
      return SDL_BLENDMODE_BLEND;  // 3, alpha, and masked
  }
}

Uint8 ColourByte(int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); }

Uint8 AlphaByte(float alpha) { return static_cast<Uint8>(std::lround(ClampAlpha(alpha) * 255.0f)); }

}  // namespace

// A loaded image: its encoded bytes, so that every renderer (a reopened window
// has a new one) can get a texture of it without keeping decoded pixels.
struct ImageData {
  std::string path;
  std::vector<unsigned char> storage;  // only for an image read from disk
  std::span<const unsigned char> bytes;
  int frameWidth = 0;
  int frameHeight = 0;
  int firstFrame = 0;
  int frameCount = 1;
  int framesPerRow = 1;
  float handleX = 0.0f;
  float handleY = 0.0f;
  TextureSlot texture;

  // The texture for the current renderer, made on first use.
  SDL_Texture* Texture() {
    if (SDL_Texture* current = texture.Current()) return current;
    SDL_Renderer* renderer = sdl::CurrentRenderer();
    if (renderer == nullptr) return nullptr;
    std::optional<DecodedImage> decoded = DecodePng(bytes);
    if (!decoded) return nullptr;
    texture.Set(MakeTexture(renderer, *decoded));
    return texture.Current();
  }
};

namespace {

// Decodes once to learn the size (and that the image is good); the texture
// comes now when a window is open, else at the first draw.
ImageHandle LoadImage(std::string_view path, int frameWidth, int frameHeight, int firstFrame,
                      int frameCount) {
  auto image = std::make_shared<ImageData>();
  image->path = std::string(path);
  std::optional<std::span<const unsigned char>> bytes = ReadAssetBytes(path, image->storage);
  if (!bytes) return nullptr;
  image->bytes = *bytes;
  std::optional<DecodedImage> decoded = DecodePng(image->bytes);
  if (!decoded) return nullptr;

  if (frameWidth <= 0 || frameHeight <= 0) {
    frameWidth = decoded->width;
    frameHeight = decoded->height;
  }
  const int perRow = decoded->width / frameWidth;
  const int rows = decoded->height / frameHeight;
  if (firstFrame < 0 || frameCount < 1 || perRow * rows < firstFrame + frameCount) return nullptr;

  image->frameWidth = frameWidth;
  image->frameHeight = frameHeight;
  image->firstFrame = firstFrame;
  image->frameCount = frameCount;
  image->framesPerRow = perRow;
  if (SDL_Renderer* renderer = sdl::CurrentRenderer()) {
    image->texture.Set(MakeTexture(renderer, *decoded));
  }
  return image;
}

}  // namespace

ImageHandle LoadImageAsset(std::string_view path, int /*flags*/) {
  return LoadImage(path, 0, 0, 0, 1);
}

ImageHandle LoadImageStrip(std::string_view path, int frameWidth, int frameHeight, int firstFrame,
                           int frameCount, int /*flags*/) {
  if (frameWidth <= 0 || frameHeight <= 0) return nullptr;
  return LoadImage(path, frameWidth, frameHeight, firstFrame, frameCount);
}

void CentreImageHandle(const ImageHandle& image) {
  if (!image) return;
  image->handleX = static_cast<float>(image->frameWidth / 2);
  image->handleY = static_cast<float>(image->frameHeight / 2);
}

int ImageWidth(const ImageHandle& image) { return image ? image->frameWidth : 0; }

int ImageHeight(const ImageHandle& image) { return image ? image->frameHeight : 0; }

int ImageFrameCount(const ImageHandle& image) { return image ? image->frameCount : 0; }

void DrawImageFrame(const ImageHandle& image, float x, float y, int frame) {
  if (!image || frame < 0 || frame >= image->frameCount) return;
  SDL_Renderer* renderer = sdl::CurrentRenderer();
  if (renderer == nullptr) return;
  SDL_Texture* texture = image->Texture();
  if (texture == nullptr) return;

  const DrawState& state = CurrentDrawState();
  const int source = image->firstFrame + frame;
  const SDL_Rect from{(source % image->framesPerRow) * image->frameWidth,
                      (source / image->framesPerRow) * image->frameHeight, image->frameWidth,
                      image->frameHeight};
  // Scale and rotation apply about the handle, which stays on the point.
  const SDL_FPoint handle{image->handleX * state.scaleX, image->handleY * state.scaleY};
  const SDL_FRect to{x - handle.x, y - handle.y,
                     static_cast<float>(image->frameWidth) * state.scaleX,
                     static_cast<float>(image->frameHeight) * state.scaleY};

  SDL_SetTextureBlendMode(texture, BlendModeOf(state.blendMode));
  SDL_SetTextureColorMod(texture, ColourByte(state.red), ColourByte(state.green),
                         ColourByte(state.blue));
  SDL_SetTextureAlphaMod(texture, AlphaByte(state.alpha));
  SDL_RenderCopyExF(renderer, texture, &from, &to, static_cast<double>(state.rotation), &handle,
                    SDL_FLIP_NONE);
}

void FillRect(float x, float y, float width, float height) {
  SDL_Renderer* renderer = sdl::CurrentRenderer();
  if (renderer == nullptr) return;
  const DrawState& state = CurrentDrawState();
  const SDL_FRect rect{x, y, width * state.scaleX, height * state.scaleY};
  SDL_SetRenderDrawBlendMode(renderer, BlendModeOf(state.blendMode));
  SDL_SetRenderDrawColor(renderer, ColourByte(state.red), ColourByte(state.green),
                         ColourByte(state.blue), AlphaByte(state.alpha));
  SDL_RenderFillRectF(renderer, &rect);
}

void SetDrawScale(float scaleX, float scaleY) {
  CurrentDrawState().scaleX = scaleX;
  CurrentDrawState().scaleY = scaleY;
}

void SetDrawRotation(float degrees) { CurrentDrawState().rotation = degrees; }

void SetDrawColour(int red, int green, int blue) {
  DrawState& state = CurrentDrawState();
  state.red = red;
  state.green = green;
  state.blue = blue;
}

void SetDrawAlpha(float alpha) { CurrentDrawState().alpha = ClampAlpha(alpha); }

void SetBlendMode(int mode) { CurrentDrawState().blendMode = mode; }
