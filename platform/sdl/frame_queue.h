// The drawing of one frame as a list of renderer commands, drawn at present
// time. A frame that equals the one already on screen is not drawn again: a
// still screen costs no rendering, which on software OpenGL is most of a frame.
// The leading commands that frames share are drawn once and kept (kept_prefix.h).
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/draw_command.h"
#include "platform/sdl/kept_prefix.h"

namespace sdl {

void QueueCommand(DrawCommand command);
// Draws the frame queued since the last present unless it equals the frame on
// screen; true when it drew, and the back buffer is to be shown.
bool DrawQueuedFrame(SDL_Renderer* renderer);
// The window's content is new or was lost: the next frame is drawn whatever it
// holds. The kept leading calls stay: the render target still holds them.
void ForgetShownFrame();
// The render targets' content or the device was lost: the kept leading calls
// are dropped and drawn anew, and the next frame is drawn whatever it holds.
void ForgetRenderTargets();
// Drops the queued frame and the kept calls too: their textures die with the
// renderer being closed.
void DiscardFrames();

// For tests and the benchmark's reference: whether frames keep their leading
// calls (the default) or draw every call on the window; the frame queued so
// far; and what the kept calls did for the last frame drawn.
void KeepLeadingCalls(bool keep);
const std::vector<DrawCommand>& QueuedFrame();
PrefixUse LastPrefixUse();

}  // namespace sdl
