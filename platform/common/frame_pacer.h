// Frame pacing: the target time moves on by 1000 / rate ms per frame in whole
// milliseconds (16, 17, 17 at 60 Hz); a late frame does not wait and the
// target restarts from now, so it never catches up later.
#pragma once

#include <cstdint>

class FramePacer {
 public:
  void Reset(int rate, int64_t nowMs);
  // The milliseconds to wait before showing this frame (0 when late), and
  // moves the target on to the next frame.
  int64_t NextWait(int64_t nowMs);

 private:
  int rate_ = 60;
  int64_t frameIndex_ = 0;  // frames since the target's base
  int64_t baseMs_ = 0;
  int64_t targetMs_ = 0;
};
