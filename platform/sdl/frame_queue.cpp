// The frame's command list, compared with the frame on screen and drawn on the
// renderer only when it differs.
#include "platform/sdl/frame_queue.h"

#include <utility>
#include <vector>

namespace sdl {

namespace {

struct FrameQueue {
  std::vector<DrawCommand> queued;
  std::vector<DrawCommand> shown;  // as last drawn; images released
  bool shownValid = false;
};

FrameQueue& Queue() {
  static FrameQueue queue;
  return queue;
}

bool SameFrames(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].SameAs(b[i])) return false;
  }
  return true;
}

void Draw(SDL_Renderer* renderer, const DrawCommand& command) {
  const SDL_Color& c = command.colour;
  switch (command.kind) {
    case DrawCommand::Kind::Clear:
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderClear(renderer);
      break;
    case DrawCommand::Kind::Image:
      SDL_SetTextureBlendMode(command.texture, command.blend);
      SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(command.texture, c.a);
      SDL_RenderCopyExF(renderer, command.texture, &command.from, &command.to,
                        static_cast<double>(command.angle), &command.centre, SDL_FLIP_NONE);
      break;
    case DrawCommand::Kind::Rect:
      SDL_SetRenderDrawBlendMode(renderer, command.blend);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &command.to);
      break;
  }
}

}  // namespace

bool DrawCommand::SameAs(const DrawCommand& other) const {
  return kind == other.kind && textureSerial == other.textureSerial && from.x == other.from.x &&
         from.y == other.from.y && from.w == other.from.w && from.h == other.from.h &&
         to.x == other.to.x && to.y == other.to.y && to.w == other.to.w && to.h == other.to.h &&
         centre.x == other.centre.x && centre.y == other.centre.y && angle == other.angle &&
         colour.r == other.colour.r && colour.g == other.colour.g && colour.b == other.colour.b &&
         colour.a == other.colour.a && blend == other.blend;
}

void QueueCommand(DrawCommand command) { Queue().queued.push_back(std::move(command)); }

bool DrawQueuedFrame(SDL_Renderer* renderer) {
  FrameQueue& queue = Queue();
  const bool unchanged = queue.shownValid && SameFrames(queue.queued, queue.shown);
  if (!unchanged) {
    // The whole render state, every frame: nothing left over from the last one
    // decides how this one is drawn.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    for (const DrawCommand& command : queue.queued) Draw(renderer, command);
  }
  std::swap(queue.queued, queue.shown);
  queue.queued.clear();
  for (DrawCommand& command : queue.shown) command.image.reset();
  queue.shownValid = true;
  return !unchanged;
}

void ForgetShownFrame() {
  FrameQueue& queue = Queue();
  queue.shown.clear();
  queue.shownValid = false;
}

void DiscardFrames() {
  ForgetShownFrame();
  Queue().queued.clear();
}

}  // namespace sdl
