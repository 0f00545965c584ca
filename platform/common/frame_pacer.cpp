// Frame pacing in whole milliseconds: frame k of a second is due at
// base + k * 1000 / rate, so 60 Hz gives 16, 17, 17 and exactly 1000 ms per 60.
#include "platform/common/frame_pacer.h"

void FramePacer::Reset(int rate, int64_t nowMs) {
  rate_ = rate;
  frameIndex_ = 0;
  baseMs_ = nowMs;
  targetMs_ = nowMs;
}

int64_t FramePacer::NextWait(int64_t nowMs) {
  if (rate_ <= 0) return 0;  // no rate: frames are not paced
  const int64_t target = baseMs_ + (frameIndex_ + 1) * 1000 / rate_;
  if (nowMs > target) {
    // Late: show at once and count the next frame from now, never catching up.
    Reset(rate_, nowMs);
    return 0;
  }
  ++frameIndex_;
  targetMs_ = target;
  if (frameIndex_ == rate_) {  // a whole second: move the base on, keep numbers small
    baseMs_ += 1000;
    frameIndex_ = 0;
  }
  return target - nowMs;
}
