// Random numbers: integers with both ends included, floats from the lower end
// up to but never at the upper one in either argument order, and seeding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/headless/headless.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

TEST_F(RandomTest, FloatsLieFromTheLowerEndUpToButNotIncludingTheUpper) {
  const struct {
    float from, to, low, high;
  } ranges[] = {{2.0f, 0.0f, 0.0f, 2.0f},  // as the falling blocks ask
                {7.0f, 0.0f, 0.0f, 7.0f},  // as a new colour is drawn
                {0.0f, 7.0f, 0.0f, 7.0f},
                {-3.0f, 5.0f, -3.0f, 5.0f}};
  for (const auto& r : ranges) {
    float least = r.high, most = r.low;
    for (int i = 0; i < 20000; ++i) {
      const float value = RandomFloat(r.from, r.to);
      ASSERT_GE(value, r.low);
      ASSERT_LT(value, r.high);
      least = std::min(least, value);
      most = std::max(most, value);
    }
    // The draws cover the range, not one end of it.
    const float width = r.high - r.low;
    EXPECT_LT(least, r.low + width * 0.01f) << r.from << ", " << r.to;
    EXPECT_GT(most, r.high - width * 0.01f) << r.from << ", " << r.to;
  }
}

TEST_F(RandomTest, ArgumentOrderDoesNotChangeTheDraws) {
  SeedRandom(42);
  std::vector<float> forward;
  for (int i = 0; i < 100; ++i) forward.push_back(RandomFloat(0.0f, 7.0f));
  SeedRandom(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomFloat(7.0f, 0.0f), forward[i]);
}

TEST_F(RandomTest, RoundingNeverReachesTheUpperEnd) {
  // Ranges one float step wide: almost every draw rounds to an end, and it
  // must always be the lower one.
  const float big = 1.0e8f;
  const struct {
    float low, high;
  } ranges[] = {{1.0f, std::nextafter(1.0f, 2.0f)},
                {big, std::nextafter(big, 2 * big)},
                {-std::nextafter(big, 2 * big), -big},
                {0.0f, std::numeric_limits<float>::denorm_min()}};
  for (const auto& r : ranges) {
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(RandomFloat(r.low, r.high), r.low);
      ASSERT_EQ(RandomFloat(r.high, r.low), r.low);
    }
  }
  EXPECT_EQ(RandomFloat(3.0f, 3.0f), 3.0f);
  const float widest =
      RandomFloat(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isfinite(widest));
}

TEST_F(RandomTest, IntegersIncludeBothEnds) {
  const struct { int low, high; } ranges[] = {{0, 17}, {1, 7}, {5, 5}, {-2, 2}};
  for (const auto& r : ranges) {
    std::vector<int> seen(std::size_t(r.high - r.low + 1), 0);
    for (int i = 0; i < 5000; ++i) {
      const int value = RandomInt(r.low, r.high);
      ASSERT_GE(value, r.low);
      ASSERT_LE(value, r.high);
      ++seen[std::size_t(value - r.low)];
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
      EXPECT_GT(seen[i], 0) << r.low + int(i) << " never drawn from " << r.low << ".." << r.high;
  }
  const int any = RandomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  (void)any;  // the whole range must not overflow
}

TEST_F(RandomTest, TheSameSeedGivesTheSameDrawsAndResetSeedsWithOne) {
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(RandomInt(0, 1000000));
  SeedRandom(1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(0, 1000000), first[i]);
  SeedRandom(2);
  std::vector<int> other;
  for (int i = 0; i < 50; ++i) other.push_back(RandomInt(0, 1000000));
  EXPECT_NE(other, first);
}

}  // namespace
