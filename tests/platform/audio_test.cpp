// Sounds: Ogg Vorbis decoded from embedded bytes in a stream, mono doubled to
// stereo, and headless voices that play for the sound's length on the
// virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/common/embedded_files.h"
#include "platform/common/ogg_decoder.h"
#include "platform/common/sound_data.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_support.h"

namespace {

// Reads a fixture from the fixtures folder beside this source file. The folder is found through
// __FILE__, so the path works from any working directory. A missing file yields an empty vector,
// because the stream simply gives no bytes.
std::vector<unsigned char> ReadFixture(const char* name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
  std::ifstream file(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

// Finds a real game asset among the registered embedded files and returns a view of its bytes. An
// unknown name gives an empty span, which the decoder tests then treat as input that must fail to
// open.
std::span<const unsigned char> RealBytes(std::string_view name) {
  RegisterRealAssets();
  const auto bytes = FindEmbeddedFile(RealAsset(name));
  return bytes ? *bytes : std::span<const unsigned char>();
}

// Decodes a whole sound in small pieces; returns the interleaved stereo samples.
std::vector<float> DecodeAll(OggDecoder& decoder) {
  std::vector<float> samples;
  // Holds 1000 stereo frames of two floats each, so the frame count from ReadStereo is doubled
  // when the samples are copied out.
  float buffer[2 * 1000];
  // The loop ends on the first read that returns zero frames, which is taken as the end of the
  // sound.
  while (std::size_t frames = decoder.ReadStereo(buffer, 1000))
    samples.insert(samples.end(), buffer, buffer + 2 * frames);
  return samples;
}

// For each short effect, the test decodes the whole sound in pieces. It checks the sample count
// against TotalFrames, that every sample is finite and that the sound is not silent. It then
// rewinds and compares a fresh read with the start of the first decode.
TEST(OggDecoderTest, TheEffectsDecodeWholeInPiecesAndRewind) {
  for (const char* name : {"place.ogg", "turn.ogg"}) {
    const auto decoder = OggDecoder::Open(RealBytes(name));
    ASSERT_TRUE(decoder) << name;
    EXPECT_EQ(decoder->Channels(), 2) << name;
    EXPECT_EQ(decoder->SampleRate(), 44100) << name;
    const std::vector<float> samples = DecodeAll(*decoder);
    // There are two floats per frame, so a sound of 15000 frames must give exactly 30000 samples.
    EXPECT_EQ(int64_t(samples.size()), 2 * decoder->TotalFrames()) << name;
    float peak = 0;
    for (float s : samples) {
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
    }
    // A peak above 0.01 catches a decode that returns only zeros or near-zeros.
    EXPECT_GT(peak, 0.01f) << name << " is silent";

    decoder->Rewind();
    std::vector<float> again(2 * 500);
    ASSERT_EQ(decoder->ReadStereo(again.data(), 500), 500u) << name;
    // Matching the start of the first decode shows that Rewind goes back to frame zero rather than
    // carrying on from where reading stopped.
    EXPECT_TRUE(std::equal(again.begin(), again.end(), samples.begin())) << name;
  }
}

TEST(OggDecoderTest, SoundLengthsMatchTheirFiles) {
  RegisterRealAssets();
  const struct {
    const char* name;
    double seconds;
    double tolerance;
  } sounds[] = {{"music.ogg", 224, 10}, {"place.ogg", 0.68, 0.1}, {"turn.ogg", 0.34, 0.1}};
  for (const auto& sound : sounds) {
    const SoundHandle loaded = LoadSoundData(RealAsset(sound.name), 0);
    ASSERT_TRUE(loaded) << sound.name;
    EXPECT_NEAR(loaded->Seconds(), sound.seconds, sound.tolerance) << sound.name;
    // A sound loaded from embedded bytes points straight into the registered asset, so its own
    // storage stays empty.
    EXPECT_TRUE(loaded->storage.empty()) << "embedded bytes are not copied";
    EXPECT_EQ(loaded->bytes.data(), RealBytes(sound.name).data());
  }
}

TEST(OggDecoderTest, MonoIsDoubledToStereo) {
  // The fixture's bytes are read from disk, not from the embedded assets, so this one sound also
  // exercises the disk path further down.
  static const std::vector<unsigned char> mono = ReadFixture("mono_sine.ogg");
  const auto decoder = OggDecoder::Open(mono);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->Channels(), 1);
  const std::vector<float> samples = DecodeAll(*decoder);
  ASSERT_EQ(int64_t(samples.size()), 2 * decoder->TotalFrames());
  ASSERT_GT(samples.size(), 0u);
  float peak = 0;
  // Steps two samples at a time, comparing the left and right halves of each frame.
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
    peak = std::max(peak, std::fabs(samples[i]));
  }
  EXPECT_GT(peak, 0.1f);

  // The same file read from disk is kept in the sound's own storage.
  const auto onDisk = std::filesystem::path(__FILE__).parent_path() / "fixtures/mono_sine.ogg";
  const SoundHandle sound = LoadSoundData(onDisk.string(), 0);
  ASSERT_TRUE(sound);
  // A sound read from disk has its bytes in its own storage, unlike the embedded sounds above.
  EXPECT_EQ(sound->bytes.data(), sound->storage.data());
  // The disk load and the direct decode of the same file must agree on the length.
  EXPECT_EQ(sound->totalFrames, decoder->TotalFrames());
}

TEST(OggDecoderTest, NotVorbisIsRejected) {
  const std::span<const unsigned char> place = RealBytes("place.ogg");
  ASSERT_GT(place.size(), 200u);
  std::vector<unsigned char> noise(4096);
  // Fills the 4096 bytes from their own index, so the noise is the same on every run.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 2654435761u >> 11);
  EXPECT_FALSE(OggDecoder::Open({}));
  EXPECT_FALSE(OggDecoder::Open(noise));
  // The first 100 bytes of a real file begin like it but stop inside its headers, and the open
  // must still fail.
  EXPECT_FALSE(OggDecoder::Open(place.first(100)));  // cut inside the headers
  // An image is an existing, readable file that is simply not this format.
  EXPECT_FALSE(OggDecoder::Open(RealBytes("gray.png")));
}

class VoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

TEST_F(VoiceTest, AVoicePlaysForTheSoundsLengthOnTheVirtualClock) {
  RegisterRealAssets();
  const SoundHandle place = LoadSoundAsset(RealAsset("place.ogg"), 0);
  ASSERT_TRUE(place);
  // Starting at 500 ms lets startMs show that the voice records the clock at the moment of play,
  // not zero.
  headless::AdvanceClock(500);
  const ChannelHandle channel = PlaySoundOn(place, NoChannel);
  ASSERT_NE(channel, NoChannel);
  // The length is rounded up to whole milliseconds: 0.3401 s gives 341 ms. The channel must still
  // play at 340 ms and be stopped at 341 ms.
  const int64_t lengthMs = int64_t(std::ceil(place->Seconds() * 1000.0));
  EXPECT_TRUE(ChannelIsPlaying(channel));
  headless::AdvanceClock(lengthMs - 1);
  EXPECT_TRUE(ChannelIsPlaying(channel));
  headless::AdvanceClock(1);
  EXPECT_FALSE(ChannelIsPlaying(channel));

  ASSERT_EQ(headless::Voices().size(), 1u);
  const headless::Voice& voice = headless::Voices()[0];
  EXPECT_EQ(voice.channel, channel);
  EXPECT_EQ(voice.path, RealAsset("place.ogg"));
  EXPECT_EQ(voice.startMs, 500);
  EXPECT_DOUBLE_EQ(voice.seconds, place->Seconds());
}

TEST_F(VoiceTest, FramesPlayTheSoundThroughAndAGivenChannelStartsItAgain) {
  RegisterRealAssets();
  const SoundHandle turn = LoadSoundAsset(RealAsset("turn.ogg"), 0);
  ASSERT_TRUE(turn);
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  const ChannelHandle channel = PlaySoundOn(turn, NoChannel);
  int frames = 0;
  while (ChannelIsPlaying(channel)) {
    // Each presented frame advances the virtual clock. At 60 Hz a sound of about 0.34 s lasts
    // about 20 frames, and the tolerance of 1.5 allows rounding at both ends.
    PresentFrame(-1);
    ++frames;
  }
  EXPECT_NEAR(frames, turn->Seconds() * 60, 1.5);

  // Passing an existing channel restarts the sound on that same channel instead of taking a new
  // one.
  EXPECT_EQ(PlaySoundOn(turn, channel), channel);
  EXPECT_TRUE(ChannelIsPlaying(channel));
  const ChannelHandle other = PlaySoundOn(turn, NoChannel);
  EXPECT_NE(other, channel);
  EXPECT_NE(other, NoChannel);
  // Every play adds a voice record: the first play, the restart and the other channel make three.
  EXPECT_EQ(headless::Voices().size(), 3u);
}

TEST_F(VoiceTest, LevelsAreKeptInTheVoiceOfTheChannel) {
  RegisterRealAssets();
  const SoundHandle turn = LoadSoundAsset(RealAsset("turn.ogg"), 0);
  ASSERT_TRUE(turn);
  const ChannelHandle first = PlaySoundOn(turn, NoChannel);
  const ChannelHandle second = PlaySoundOn(turn, NoChannel);
  SetChannelLevel(first, 0.25f);
  // A level reaches only the voice of its own channel; the other voice keeps 1.0.
  EXPECT_EQ(headless::Voices()[0].level, 0.25f);
  EXPECT_EQ(headless::Voices()[1].level, 1.0f);
  SetChannelLevel(second, 0.0f);
  EXPECT_EQ(headless::Voices()[1].level, 0.0f);
}

TEST_F(VoiceTest, WithoutASoundDeviceSoundsLoadButNoChannelPlays) {
  RegisterRealAssets();
  // With no sound device, a play still returns a channel number, but that channel never reports
  // playing.
  headless::SetSoundDevice(false);
  const SoundHandle music = LoadSoundAsset(RealAsset("music.ogg"), 0);
  ASSERT_TRUE(music);
  const ChannelHandle channel = PlaySoundOn(music, NoChannel);
  EXPECT_NE(channel, NoChannel);
  EXPECT_FALSE(ChannelIsPlaying(channel));
}

TEST_F(VoiceTest, ALoopingSoundPlaysOnPastItsEnd) {
  RegisterRealAssets();
  // The second argument 1 makes the sound loop. Ten seconds is far past the effect's own length.
  const SoundHandle turn = LoadSoundAsset(RealAsset("turn.ogg"), 1);
  ASSERT_TRUE(turn);
  const ChannelHandle channel = PlaySoundOn(turn, NoChannel);
  headless::AdvanceClock(10000);
  EXPECT_TRUE(ChannelIsPlaying(channel));
}

TEST_F(VoiceTest, NewChannelsWrapFromTheLargestToOneAndPassThoseStillPlaying) {
  RegisterRealAssets();
  const SoundHandle loop = LoadSoundAsset(RealAsset("turn.ogg"), 1);
  const SoundHandle turn = LoadSoundAsset(RealAsset("turn.ogg"), 0);
  ASSERT_TRUE(loop && turn);
  constexpr ChannelHandle largest = std::numeric_limits<ChannelHandle>::max();
  // Channels can be asked for by number; these plays set up the channels around the wrap.
  EXPECT_EQ(PlaySoundOn(loop, 1), 1);
  EXPECT_EQ(PlaySoundOn(turn, largest - 1), largest - 1);
  EXPECT_EQ(PlaySoundOn(turn, NoChannel), largest);
  // After the largest number is handed out, the next pick wraps to 1. Channel 1 is skipped because
  // its loop still plays, so the pick is 2.
  EXPECT_EQ(PlaySoundOn(turn, NoChannel), 2);  // the loop still plays on 1
  EXPECT_TRUE(ChannelIsPlaying(1));
  headless::AdvanceClock(1000);
  // After 1000 ms channel 2 has finished, yet the next channel is 3. Picking carries on from the
  // last number handed out rather than reusing the lowest free one.
  EXPECT_EQ(PlaySoundOn(turn, NoChannel), 3);
}

TEST_F(VoiceTest, NamesThatCannotBeLoadedGiveNone) {
  RegisterRealAssets();
  // These cover an embedded name that was never registered, an embedded file that is not a sound,
  // and a path missing from disk.
  EXPECT_FALSE(LoadSoundAsset(RealAsset("missing.ogg"), 0));
  EXPECT_FALSE(LoadSoundAsset(RealAsset("gray.png"), 0));
  EXPECT_FALSE(LoadSoundAsset("no-such-file.ogg", 0));
  EXPECT_FALSE(ChannelIsPlaying(NoChannel));
}

}  // namespace
