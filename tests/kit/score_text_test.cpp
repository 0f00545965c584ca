// The score text: zero padding up to the length, never cutting.
#include "kit/score_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ScoreTextTest, PadsWithZerosOnlyWhenAskedAndNeverCuts) {
  struct Case {
    uint8_t zeros;
    int32_t length, score;
    const char* text;
  };
  const Case cases[] = {
      {1, 10, 0, "0000000000"},
      {1, 10, 1234, "0000001234"},
      {1, 10, INT_MAX, "2147483647"},
      {0, 10, 1234, "1234"},
      {1, 3, 12345, "12345"},
      {1, 5, 12345, "12345"},
      {1, 0, 7, "7"},
      {1, -3, 7, "7"},
      {2, 10, 7, "7"},
      {1, 10, -45, "-000000045"},
  };
  for (const Case& c : cases) {
    ScoreClass formatter;
    formatter.AddZeros(c.zeros);
    formatter.ChangeLength(c.length);
    EXPECT_EQ(formatter.NewScore(c.score), c.text) << c.score << " length " << c.length;
  }
  EXPECT_EQ(ScoreClass{}.NewScore(1234), "1234");  // a new formatter does not pad
}

}  // namespace
