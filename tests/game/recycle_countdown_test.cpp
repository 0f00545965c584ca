// The chute countdown after a recycle: double-precision arithmetic with the
// single-precision tenth, truncated toward zero.
#include <gtest/gtest.h>

#include "game/screen_play.h"

TEST(CountdownAfterRecycle, TakesATenthOfTheIntervalOff) {
  struct Case {
    int64_t countdown, interval, expected;
  };
  const Case cases[] = {
      {100, 320, 67},  // 32-bit arithmetic would give 68
      {33, 320, 0},    // the exact tenth would give 1
      {5, 320, -27},   // truncated toward zero, not floored
      {10, 60, 3},    {0, 320, -32}, {0, 60, -6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountdownAfterRecycle(c.countdown, c.interval), c.expected)
        << "countdown " << c.countdown << ", interval " << c.interval;
  }
}
