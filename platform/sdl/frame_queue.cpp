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
  return a.size() == b.size() && SharedLead(a, b) == a.size();
}

}  // namespace

void QueueCommand(DrawCommand command) { Queue().queued.push_back(std::move(command)); }

bool DrawQueuedFrame(SDL_Renderer* renderer) {
  FrameQueue& queue = Queue();
  const bool unchanged = queue.shownValid && SameFrames(queue.queued, queue.shown);
  if (!unchanged) {
    // The whole render state, every frame: nothing left over from the last one
    // decides how this one is drawn.
    DrawInto(renderer, nullptr);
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
