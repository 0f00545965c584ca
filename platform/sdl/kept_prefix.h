// The leading calls that a run of frames shares (on the play screen the
// background, the panels, the backing and the board), drawn once into a
// render target the size of the window and copied opaque into each later
// frame in their place: on software OpenGL blending them is most of a frame.
// Only calls that give the same pixels there as on the window are kept; the
// first that might not (RoundsAsOnTheWindow) ends the kept lead.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sdl/draw_command.h"
#include "platform/sdl/render_target.h"

namespace sdl {

// What the kept calls did for one frame.
struct PrefixUse {
  std::size_t copied = 0;  // leading calls of the frame that came from the texture
  std::size_t drawn = 0;   // of them, drawn into it for this frame
};

class KeptPrefix {
 public:
  // Puts the frame's leading calls on the window, which is the renderer's
  // target: the kept texture is copied where it holds them, after the calls
  // that the frame shares with `last`, the frame drawn before it, are drawn
  // into it. Returns how many leading calls the window now shows; the caller
  // draws the rest (all of them for 0).
  std::size_t Put(SDL_Renderer* renderer, std::span<const DrawCommand> frame,
                  std::span<const DrawCommand> last);
  // The texture and what it held are gone (a lost target or device, a
  // renderer being closed); one is made and drawn anew when frames share
  // leading calls again.
  void Drop();
  PrefixUse LastUse() const { return lastUse_; }

 private:
  void Refuse();

  RenderTarget target_;
  std::vector<DrawCommand> calls_;  // what the texture shows; images released
  uint64_t refusedGeneration_ = 0;  // a renderer whose frames are drawn call by call
  PrefixUse lastUse_;
};

}  // namespace sdl
