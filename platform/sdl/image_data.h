// What a loaded image is in the sdl backend: its encoded bytes and frame
// layout, and a texture made from them for the current renderer on first draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sdl {

// A texture, the renderer generation that made it, and a serial that tells
// its content apart from every other texture's. One from an older generation
// died with its renderer and is never touched again.
class TextureSlot {
 public:
  TextureSlot() = default;
  TextureSlot(const TextureSlot&) = delete;
  TextureSlot& operator=(const TextureSlot&) = delete;
  ~TextureSlot() { Release(); }

  SDL_Texture* Current() const;
  uint64_t Serial() const { return serial_; }
  void Set(SDL_Texture* texture);
  void Release();

 private:
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace sdl

// Each renderer (a reopened window has a new one) makes its texture from the
// bytes when the image is first drawn, so images loaded but not shown cost no
// texture memory.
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
  sdl::TextureSlot texture;

  // The texture for the current renderer, made on first use; null when there
  // is no window or the image cannot be decoded.
  SDL_Texture* Texture();
};
