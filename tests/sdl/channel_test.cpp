// Channels of the sdl backend, with no sound device: new ones wrap past the
// largest number to 1 instead of overflowing.
#include <gtest/gtest.h>

#include <limits>

#include "platform/common/sound_data.h"
#include "platform/platform.h"
#include "tests/platform/platform_test_support.h"

namespace {

TEST(ChannelTest, NewChannelsWrapFromTheLargestToOne) {
  RegisterRealAssets();
  const SoundHandle turn = LoadSoundAsset(RealAsset("turn.ogg"), 0);
  ASSERT_TRUE(turn);
  constexpr ChannelHandle largest = std::numeric_limits<ChannelHandle>::max();
  EXPECT_EQ(PlaySoundOn(turn, largest - 1), largest - 1);
  EXPECT_EQ(PlaySoundOn(turn, NoChannel), largest);
  EXPECT_EQ(PlaySoundOn(turn, NoChannel), 1);
  EXPECT_EQ(PlaySoundOn(turn, NoChannel), 2);
}

}  // namespace
