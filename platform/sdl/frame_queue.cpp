// The frame's command list, compared with the frame on screen and drawn on the
// renderer only when it differs, its leading commands from the kept texture
// when the frames before shared them.
#include "platform/sdl/frame_queue.h"

#include <utility>

namespace sdl {

namespace {

struct FrameQueue {
  std::vector<DrawCommand> queued;
  std::vector<DrawCommand> last;  // as last drawn; images released
  bool lastOnScreen = false;      // and the window still shows it
  KeptPrefix kept;
  bool keepLeadingCalls = true;
  PrefixUse lastUse;  // of the last frame given to DrawQueuedFrame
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
  const bool unchanged = queue.lastOnScreen && SameFrames(queue.queued, queue.last);
  if (!unchanged) {
    // The whole render state, every frame: nothing left over from the last one
    // decides how this one is drawn.
    DrawInto(renderer, nullptr);
    const std::size_t kept =
        queue.keepLeadingCalls ? queue.kept.Put(renderer, queue.queued, queue.last) : 0;
    for (std::size_t i = kept; i < queue.queued.size(); ++i) Draw(renderer, queue.queued[i]);
  }
  queue.lastUse = !unchanged && queue.keepLeadingCalls ? queue.kept.LastUse() : PrefixUse{};
  std::swap(queue.queued, queue.last);
  queue.queued.clear();
  for (DrawCommand& command : queue.last) command.image.reset();
  queue.lastOnScreen = true;
  return !unchanged;
}

void ForgetShownFrame() { Queue().lastOnScreen = false; }

void ForgetRenderTargets() {
  Queue().kept.Drop();
  ForgetShownFrame();
}

void DiscardFrames() {
  FrameQueue& queue = Queue();
  queue.kept.Drop();
  queue.queued.clear();
  queue.last.clear();
  queue.lastOnScreen = false;
}

void KeepLeadingCalls(bool keep) { Queue().keepLeadingCalls = keep; }

const std::vector<DrawCommand>& QueuedFrame() { return Queue().queued; }

PrefixUse LastPrefixUse() { return Queue().lastUse; }

}  // namespace sdl
