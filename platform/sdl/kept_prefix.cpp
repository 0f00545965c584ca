// Keeping the result of a frame's leading calls: when they stay, when they
// grow and when they are drawn anew.
#include "platform/sdl/kept_prefix.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_backend.h"

namespace sdl {

namespace {

// The copy replaces every pixel of the window, so the kept calls must start
// with an opaque clear. It costs about what one opaque image over the whole
// window costs: calls that cover less of the window than that are cheaper drawn.
bool WorthKeeping(std::span<const DrawCommand> lead, const SDL_FRect& window) {
  if (lead.empty() || lead[0].kind != DrawCommand::Kind::Clear || lead[0].colour.a != 255) {
    return false;
  }
  float covered = 0.0f;
  for (const DrawCommand& command : lead.subspan(1)) {
    // Sizes may be negative (a mirrored scale); none is turned (RoundsAsOnTheWindow).
    SDL_FRect area{std::min(command.to.x, command.to.x + command.to.w),
                   std::min(command.to.y, command.to.y + command.to.h), std::fabs(command.to.w),
                   std::fabs(command.to.h)};
    SDL_FRect inside{};
    if (SDL_IntersectFRect(&area, &window, &inside)) covered += inside.w * inside.h;
  }
  return covered >= window.w * window.h;
}

// How many of the leading calls give the window's pixels drawn into the
// target.
std::size_t RoundedAlike(std::span<const DrawCommand> lead) {
  return static_cast<std::size_t>(std::find_if_not(lead.begin(), lead.end(), RoundsAsOnTheWindow) -
                                  lead.begin());
}

}  // namespace

std::size_t KeptPrefix::Put(SDL_Renderer* renderer, std::span<const DrawCommand> frame,
                            std::span<const DrawCommand> last) {
  lastUse_ = PrefixUse{};
  if (refusedGeneration_ == RendererGeneration()) return 0;

  // A texture made for an older renderer, or of another size, is gone with
  // what it held. Only then is one made, so the calls kept are in this one.
  SDL_Texture* texture = target_.Current(renderer);
  if (texture == nullptr) calls_.clear();
  // Kept calls that this frame changes are drawn anew from its first call.
  if (SharedLead(frame, calls_) < calls_.size()) calls_.clear();

  // The calls this frame shares with the last one are likely to stay: keep
  // them, drawing into the texture only those it does not hold yet, up to the
  // first that would give other pixels there than on the window. A frame that
  // repeats the last one whole is drawn again only because the window lost
  // it; nothing is changing that a texture would spare.
  const std::size_t shared = SharedLead(frame, last);
  const std::size_t steady = RoundedAlike(frame.first(shared));
  if (calls_.empty() &&
      (shared == frame.size() || !WorthKeeping(frame.first(steady), OutputBounds(renderer)))) {
    return 0;
  }
  if (texture == nullptr) texture = target_.Make(renderer);
  if (texture == nullptr) {
    Refuse();
    return 0;
  }
  if (steady > calls_.size()) {
    if (!DrawInto(renderer, texture)) {
      DrawInto(renderer, nullptr);
      Refuse();
      return 0;
    }
    for (const DrawCommand& command : frame.subspan(calls_.size(), steady - calls_.size())) {
      Draw(renderer, command);
      DrawCommand& kept = calls_.emplace_back(command);
      kept.image.reset();
      ++lastUse_.drawn;
    }
    if (!DrawInto(renderer, nullptr)) {
      Refuse();
      return 0;
    }
  }

  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  lastUse_.copied = calls_.size();
  return calls_.size();
}

void KeptPrefix::Drop() {
  target_.Release();
  calls_.clear();
  refusedGeneration_ = 0;
}

// A renderer that cannot give the texture, or draw into it, draws every call
// of its frames on the window; a new renderer tries again.
void KeptPrefix::Refuse() {
  target_.Release();
  calls_.clear();
  refusedGeneration_ = RendererGeneration();
}

}  // namespace sdl
