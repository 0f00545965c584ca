// Headless voices with the history off: the list keeps only what still plays,
// and every channel query answers as it does with the whole history kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_support.h"

namespace {

// One step of a script: start `sound` (0 turn, 1 place, 2 looping turn) on
// channel slot `slot` (-1: a new channel), then move the clock on.
struct Step {
  int sound;
  int slot;
  int64_t advanceMs;
};

// Runs the script, with the history turned off before step `offAt`, and
// returns, after every step, whether each channel plays.
std::vector<std::vector<bool>> Playing(const std::vector<Step>& script, std::size_t offAt,
                                       std::size_t* mostVoices) {
  headless::Reset();
  RegisterRealAssets();
  const SoundHandle sounds[3] = {LoadSoundAsset(RealAsset("turn.ogg"), 0),
                                 LoadSoundAsset(RealAsset("place.ogg"), 0),
                                 LoadSoundAsset(RealAsset("turn.ogg"), 1)};
  std::vector<ChannelHandle> channels;
  std::vector<std::vector<bool>> answers;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const Step& step = script[i];
    if (i == offAt) headless::SetVoiceHistory(false);
    const ChannelHandle given = step.slot < 0 ? NoChannel : channels[step.slot];
    const ChannelHandle channel = PlaySoundOn(sounds[step.sound], given);
    if (step.slot < 0) channels.push_back(channel);
    SetChannelLevel(channel, 0.5f);
    headless::AdvanceClock(step.advanceMs);
    std::vector<bool> playing;
    for (ChannelHandle c : channels) playing.push_back(ChannelIsPlaying(c));
    answers.push_back(playing);
    *mostVoices = std::max(*mostVoices, headless::Voices().size());
  }
  return answers;
}

TEST(VoiceHistoryTest, QueriesAnswerTheSameAndOnlyPlayingVoicesStay) {
  // A loop taken over by an effect that then ends (its channel must not play
  // again) while the whole history is kept; then, with the history off,
  // short effects that end and overlap, more takeovers, many starts in a row.
  std::vector<Step> script = {
      {2, -1, 10},  {0, 0, 5000}, {0, -1, 10}, {1, -1, 10},  {2, -1, 100}, {0, 3, 10},
      {0, 1, 5000}, {1, -1, 10},  {2, 2, 10},  {0, 4, 3000}, {1, 1, 10},   {2, -1, 10},
  };
  for (int i = 0; i < 200; ++i) script.push_back({i % 2, -1, 40});
  script.push_back({0, 0, 10000});
  script.push_back({1, -1, 0});

  std::size_t allVoices = 0, keptVoices = 0;
  const auto withHistory = Playing(script, script.size(), &allVoices);
  const auto without = Playing(script, 2, &keptVoices);
  ASSERT_EQ(withHistory.size(), without.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(withHistory[i], without[i]) << "step " << i;

  EXPECT_EQ(allVoices, script.size());
  EXPECT_LT(keptVoices, 40u);
  // At the end only the last start and the loops still on their channels play.
  ASSERT_FALSE(headless::Voices().empty());
  EXPECT_EQ(headless::Voices().back().level, 0.5f);
  for (const headless::Voice& voice : headless::Voices())
    EXPECT_TRUE(ChannelIsPlaying(voice.channel));
}

}  // namespace
