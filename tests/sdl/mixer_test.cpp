// The sdl backend's mixer, driven as the audio device's callback drives it: a
// buffer mixed between a start and its level must not sound at a level that
// was never given.
#include "platform/sdl/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/common/ogg_decoder.h"
#include "platform/common/sound_data.h"
#include "tests/platform/platform_test_support.h"

namespace {

constexpr std::size_t Frames = 1024;  // one buffer of the device

SoundHandle Place() {
  RegisterRealAssets();
  return LoadSoundData(RealAsset("place.ogg"), 0);
}

// The sound's first buffer as its decoder gives it.
std::vector<float> FirstBuffer(const SoundHandle& sound) {
  std::vector<float> samples(2 * Frames);
  const auto decoder = OggDecoder::Open(sound->bytes);
  EXPECT_EQ(decoder->ReadStereo(samples.data(), Frames), Frames);
  return samples;
}

std::vector<float> Mixed(sdl::Mixer& mixer) {
  std::vector<float> out(2 * Frames, 0.5f);  // whatever the device's buffer held
  mixer.Mix(out.data(), Frames);
  return out;
}

std::vector<float> Scaled(std::vector<float> samples, float level) {
  for (float& sample : samples) sample *= level;
  return samples;
}

TEST(MixerTest, ANewVoiceWaitsUnmixedForItsLevelAndThenPlaysFromItsStart) {
  const SoundHandle place = Place();
  ASSERT_TRUE(place);
  const std::vector<float> start = FirstBuffer(place);
  float peak = 0;
  for (float s : start) peak = std::max(peak, std::fabs(s));
  ASSERT_GT(peak, 0.05f) << "the sound's first buffer is too quiet to tell levels apart";

  const struct {
    float given;
    float heard;
  } levels[] = {{0.25f, 0.25f}, {0.0f, 0.0f},
                {1.0f, 1.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                {2.0f, 1.0f},   {-1.0f, 0.0f}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.given);
    sdl::Mixer mixer;
    const ChannelHandle channel = 7;
    EXPECT_TRUE(mixer.Put(sdl::Mixer::NewVoice(place, channel)).empty());
    // The callback runs between the start and the level.
    EXPECT_EQ(Mixed(mixer), std::vector<float>(2 * Frames, 0.0f));
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.SetLevel(channel, level.given);
    EXPECT_EQ(Mixed(mixer), Scaled(start, level.heard));
  }
}

TEST(MixerTest, AVoiceGivenNoLevelPlaysAtFullLevelOnceWaitingVoicesStart) {
  const SoundHandle place = Place();
  ASSERT_TRUE(place);
  sdl::Mixer mixer;
  mixer.Put(sdl::Mixer::NewVoice(place, 1));
  mixer.Put(sdl::Mixer::NewVoice(place, 2));
  mixer.SetLevel(2, 0.5f);
  EXPECT_EQ(Mixed(mixer), Scaled(FirstBuffer(place), 0.5f));
  mixer.StartWaiting();
  // Voice 1 from its start at full level, voice 2 one buffer on at half.
  std::vector<float> expected = FirstBuffer(place);
  std::vector<float> second(4 * Frames);
  const auto decoder = OggDecoder::Open(place->bytes);
  decoder->ReadStereo(second.data(), 2 * Frames);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += 0.5f * second[2 * Frames + i];
  const std::vector<float> mixed = Mixed(mixer);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_FLOAT_EQ(mixed[i], std::clamp(expected[i], -1.0f, 1.0f)) << i;
}

}  // namespace
