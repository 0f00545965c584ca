// The drawing of one frame as a list of renderer commands, drawn at present
// time. A frame that equals the one already on screen is not drawn again: a
// still screen costs no rendering, which on software OpenGL is most of a frame.
#pragma once

#include <SDL.h>

#include "platform/sdl/draw_command.h"

namespace sdl {

void QueueCommand(DrawCommand command);
// Draws the frame queued since the last present unless it equals the frame on
// screen; true when it drew, and the back buffer is to be shown.
bool DrawQueuedFrame(SDL_Renderer* renderer);
// The window's content is new or was lost: the next frame is drawn whatever it holds.
void ForgetShownFrame();
// Drops the queued frame too: its textures die with the renderer being closed.
void DiscardFrames();

}  // namespace sdl
