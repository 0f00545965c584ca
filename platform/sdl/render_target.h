// A texture the renderer draws into, the size of the window's drawable, made
// for the current renderer and released with it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/image_data.h"

namespace sdl {

class RenderTarget {
 public:
  // The target at the renderer's output size, made (or made anew) when there
  // is none of that size for this renderer. Copied with SDL_RenderCopy it
  // replaces the window's pixels 1:1. Null when the renderer cannot give one
  // that draws exactly as the window does.
  SDL_Texture* Get(SDL_Renderer* renderer);
  // Changes whenever Get makes a new texture: what was drawn into an older
  // one is gone.
  uint64_t Serial() const { return texture_.Serial(); }
  // Of the texture last made, in the window's pixels.
  SDL_FRect Bounds() const {
    return SDL_FRect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  }
  void Release() { texture_.Release(); }

 private:
  TextureSlot texture_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace sdl
