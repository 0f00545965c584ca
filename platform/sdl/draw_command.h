// One renderer command of a frame (a clear, an image or a filled rectangle)
// with everything that decides its pixels, and drawing it on the renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace sdl {

struct DrawCommand {
  enum class Kind : uint8_t { Clear, Image, Rect };
  Kind kind = Kind::Clear;
  uint64_t textureSerial = 0;  // what the texture shows; never reused
  SDL_Texture* texture = nullptr;
  ImageHandle image;  // keeps the texture alive until the frame is drawn
  SDL_Rect from{};
  SDL_FRect to{};
  SDL_FPoint centre{};
  float angle = 0.0f;
  SDL_Color colour{};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;

  // Equal when drawing either gives the same pixels.
  bool SameAs(const DrawCommand& other) const;
};

// How many leading commands the two lists share.
std::size_t SharedLead(std::span<const DrawCommand> a, std::span<const DrawCommand> b);

// Draws on the renderer's current target; the command's image must be alive.
void Draw(SDL_Renderer* renderer, const DrawCommand& command);

// Makes `target` (null: the window) the renderer's target, with the whole
// render state set so that nothing left over decides how the next commands
// are drawn. False when the target cannot be set.
bool DrawInto(SDL_Renderer* renderer, SDL_Texture* target);

}  // namespace sdl
