// Frame pacing on the virtual clock: 16, 17, 17 ms at 60 Hz, sleeps absorbed
// by the next wait, and a late frame that neither waits nor catches up.
#include <gtest/gtest.h>

#include "platform/common/frame_pacer.h"
#include "platform/headless/headless.h"

namespace {

class FramePacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    // The window opens at 60 Hz, so each PresentFrame waits on the virtual clock for its slot.
    OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  }

  // Returns the clock just after each present. With sleepAfter, it also sleeps that many
  // milliseconds before the next present.
  std::vector<int64_t> PresentTimes(int frames, int sleepAfter = 0) {
    std::vector<int64_t> times;
    for (int i = 0; i < frames; ++i) {
      PresentFrame(-1);
      times.push_back(headless::ClockMs());
      if (sleepAfter) SleepMillis(sleepAfter);
    }
    return times;
  }
};

TEST_F(FramePacingTest, FramesFollowAt16And17And17Milliseconds) {
  // 1000/60 is about 16.67 ms, so waits of 16, 17 and 17 repeat, adding up to exactly 50 ms every
  // three frames.
  EXPECT_EQ(PresentTimes(6), (std::vector<int64_t>{16, 33, 50, 66, 83, 100}));
}

TEST_F(FramePacingTest, SixtyFramesTakeExactlyOneSecond) {
  EXPECT_EQ(PresentTimes(60).back(), 1000);
  EXPECT_EQ(PresentTimes(60).back(), 2000);
}

TEST_F(FramePacingTest, TheOneMillisecondSleepIsAbsorbedByTheNextWait) {
  // The 1 ms sleep after each frame is taken out of the next wait, so the present times do not
  // move.
  EXPECT_EQ(PresentTimes(3, 1), (std::vector<int64_t>{16, 33, 50}));
}

TEST_F(FramePacingTest, ALateFrameDoesNotWaitAndNeverCatchesUp) {
  PresentFrame(-1);            // 16
  headless::AdvanceClock(30);  // 46: frame 2 was due at 33
  // A late frame shows at once at 46. The cadence then restarts from there with +16, +17, +17 and
  // never tries to win back the 13 ms.
  EXPECT_EQ(PresentTimes(4), (std::vector<int64_t>{46, 62, 79, 96}));
}

TEST_F(FramePacingTest, AFrameExactlyOnTimeKeepsTheCadence) {
  PresentFrame(-1);            // 16
  headless::AdvanceClock(17);  // 33, due at 33
  EXPECT_EQ(PresentTimes(2), (std::vector<int64_t>{33, 50}));
}

TEST_F(FramePacingTest, OpeningTheWindowStartsTheCadenceFromNow) {
  headless::AdvanceClock(1000);
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  EXPECT_EQ(PresentTimes(3), (std::vector<int64_t>{1016, 1033, 1050}));
}

TEST_F(FramePacingTest, TheFrameHookSeesEachFrameAndCanStopTheRun) {
  std::vector<int64_t> seen;
  headless::SetFrameHook([&seen](int64_t frame) {
    seen.push_back(frame);
    if (frame == 3) throw StopRun{};
  });
  // The hook throws StopRun on frame 3, which is the only way out of the endless loop.
  EXPECT_THROW(for (;;) PresentFrame(-1), StopRun);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(headless::FramesPresented(), 3);
  EXPECT_EQ(headless::ClockMs(), 50);  // the hook runs after the wait
}

TEST(FramePacerTest, AnyRateSpreadsItsRemainderOverTheSecond) {
  FramePacer pacer;
  pacer.Reset(70, 0);
  int64_t now = 0;
  for (int i = 0; i < 70; ++i) {
    const int64_t wait = pacer.NextWait(now);
    // 1000/70 is 14 with 20 left over. That gives 20 waits of 15 ms and 50 waits of 14 ms, which
    // make exactly 1000 ms.
    EXPECT_TRUE(wait == 14 || wait == 15) << wait;
    now += wait;
  }
  EXPECT_EQ(now, 1000);
  pacer.Reset(0, 0);  // no rate: no pacing
  EXPECT_EQ(pacer.NextWait(5), 0);
}

}  // namespace
