// A texture the renderer draws into, the size of the window's drawable, made
// for the current renderer and released with it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/image_data.h"

namespace sdl {

// The renderer's output, the window's drawable, in pixels from the top left.
SDL_FRect OutputBounds(SDL_Renderer* renderer);

class RenderTarget {
 public:
  // The texture made for this renderer at its output size; null when none is
  // (none made yet, or made for an older renderer or another size).
  SDL_Texture* Current(SDL_Renderer* renderer) const;
  // A new texture at the renderer's output size; copied with SDL_RenderCopy it
  // replaces the window's pixels 1:1. Null when the renderer cannot give one
  // that draws exactly as the window does.
  SDL_Texture* Make(SDL_Renderer* renderer);
  // Changes with every texture made: what was drawn into an older one is gone.
  uint64_t Serial() const { return texture_.Serial(); }
  void Release() { texture_.Release(); }

 private:
  TextureSlot texture_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace sdl
