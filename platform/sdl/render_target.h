// A texture the renderer draws into, the size of the window's drawable, made
// for the current renderer and released with it, and which calls drawn into
// it give the pixels that they give on the window.
#pragma once

#include <SDL.h>

#include "platform/sdl/draw_command.h"
#include "platform/sdl/image_data.h"

namespace sdl {

// The renderer's output, the window's drawable, in pixels from the top left.
SDL_FRect OutputBounds(SDL_Renderer* renderer);

// Whether the command, drawn at the scale of 1 that DrawInto sets, surely
// gives in the target exactly the pixels that it gives on the window. A turned
// image does not count, nor a call with its top or bottom on or near a row of
// pixel centres, or NaN or infinite there.
bool RoundsAsOnTheWindow(const DrawCommand& command);

class RenderTarget {
 public:
  // The texture made for this renderer at its output size; null when none is
  // (none made yet, or made for an older renderer or another size).
  SDL_Texture* Current(SDL_Renderer* renderer) const;
  // A new texture at the renderer's output size; copied with SDL_RenderCopy it
  // replaces the window's pixels 1:1. Null when the renderer cannot give one
  // that computes its pixels as the window's are computed.
  SDL_Texture* Make(SDL_Renderer* renderer);
  void Release() { texture_.Release(); }

 private:
  TextureSlot texture_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace sdl
