// The drawing of one frame as a list of renderer commands, drawn at present
// time. A frame that equals the one already on screen is not drawn again: a
// still screen costs no rendering, which on software OpenGL is most of a frame.
#pragma once

#include <SDL.h>

#include <cstdint>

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

void QueueCommand(DrawCommand command);
// Draws the frame queued since the last present unless it equals the frame on
// screen; true when it drew, and the back buffer is to be shown.
bool DrawQueuedFrame(SDL_Renderer* renderer);
// The window's content is new or was lost: the next frame is drawn whatever it holds.
void ForgetShownFrame();
// Drops the queued frame too: its textures die with the renderer being closed.
void DiscardFrames();

}  // namespace sdl
