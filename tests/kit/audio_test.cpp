// The sound catalogue: ids, class volumes, no restart of a sound that still
// plays, music that starts again once it has ended, and the volume line.
#include "kit/audio.h"

#include "kit_fixture.h"

namespace {

class AudioTest : public KitTest {
 protected:
  // Moves the virtual clock past the end of the latest voice.
  static void PlayLatestToItsEnd() {
    const auto& voice = headless::Voices().back();
    headless::AdvanceClock(static_cast<int64_t>(voice.seconds * 1000) + 100);
    ASSERT_FALSE(ChannelIsPlaying(voice.channel));
  }

  AudioType audio;
};

TEST_F(AudioTest, LoadsGiveIdsFromOneInOrder) {
  EXPECT_EQ(audio.LoadAudio(TestAssetPath("music.ogg"), 2), 1);
  EXPECT_EQ(audio.LoadAudio(TestAssetPath("place.ogg"), 1), 2);
  EXPECT_EQ(audio.LoadAudio(TestAssetPath("turn.ogg"), 1), 3);
  EXPECT_EQ(audio.NextID, 4);
  ASSERT_EQ(audio.SoundList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio.SoundList[i].ID, i + 1);
    EXPECT_EQ(audio.SoundList[i].Channel, NoChannel);
  }
  EXPECT_EQ(audio.SoundList[0].SoundClass, 2);
  EXPECT_TRUE(headless::Voices().empty());  // loading starts nothing

  const std::string missing = TestAssetPath("nothing.ogg");
  EXPECT_EQ(RunTimeErrorOf([&] { audio.LoadAudio(missing, 1); }),
            "No music file matches : " + missing);
  EXPECT_EQ(audio.NextID, 4);
  EXPECT_EQ(audio.SoundList.size(), 3u);
}

TEST_F(AudioTest, AStillPlayingSoundIsNotStartedAgain) {
  const int32_t place = audio.LoadAudio(TestAssetPath("place.ogg"), 1);
  audio.PlayAudio(place, NoChannel);
  audio.PlayAudio(place, NoChannel);  // same frame
  headless::AdvanceClock(100);
  audio.PlayAudio(place, NoChannel);
  ASSERT_EQ(headless::Voices().size(), 1u);
  const ChannelHandle first = headless::Voices()[0].channel;
  EXPECT_EQ(audio.SoundList[0].Channel, first);

  PlayLatestToItsEnd();
  audio.PlayAudio(place, NoChannel);
  ASSERT_EQ(headless::Voices().size(), 2u);
  EXPECT_NE(headless::Voices()[1].channel, first);
  EXPECT_EQ(audio.SoundList[0].Channel, headless::Voices()[1].channel);
  audio.PlayAudio(99, NoChannel);  // not in the catalogue: nothing
  EXPECT_EQ(headless::Voices().size(), 2u);
}

TEST_F(AudioTest, EndedMusicStartsAgainAtTheCurrentMusicVolume) {
  Kit.EffectsVolume = 0.0f;  // the music's class is its own
  const int32_t music = audio.LoadAudio(TestAssetPath("music.ogg"), 2);
  audio.PlayAudio(music, NoChannel);
  ASSERT_EQ(headless::Voices().size(), 1u);
  EXPECT_EQ(headless::Voices()[0].level, 1.0f);

  // Lowered while it plays: the request neither restarts it nor sets a level.
  Kit.MusicVolume = 0.5f;
  audio.PlayAudio(music, NoChannel);
  EXPECT_EQ(headless::Voices().size(), 1u);
  EXPECT_EQ(headless::Voices()[0].level, 1.0f);

  PlayLatestToItsEnd();
  audio.PlayAudio(music, NoChannel);
  ASSERT_EQ(headless::Voices().size(), 2u);
  EXPECT_EQ(headless::Voices()[1].level, 0.5f);
  EXPECT_EQ(headless::Voices()[1].startMs, headless::ClockMs());
}

TEST_F(AudioTest, ASilentClassStartsNothingUntilItsVolumeRises) {
  const int32_t music = audio.LoadAudio(TestAssetPath("music.ogg"), 2);
  const int32_t odd = audio.LoadAudio(TestAssetPath("turn.ogg"), 3);
  Kit.MusicVolume = 0.0f;
  audio.PlayAudio(music, NoChannel);
  audio.PlayAudio(odd, NoChannel);  // a class neither 1 nor 2 never plays
  EXPECT_TRUE(headless::Voices().empty());

  Kit.MusicVolume = 0.3f;
  audio.PlayAudio(music, NoChannel);
  ASSERT_EQ(headless::Voices().size(), 1u);
  EXPECT_EQ(headless::Voices()[0].level, 0.3f);

  // Down to 0 while playing: left alone, and not started again once ended.
  Kit.MusicVolume = 0.0f;
  audio.PlayAudio(music, NoChannel);
  PlayLatestToItsEnd();
  audio.PlayAudio(music, NoChannel);
  EXPECT_EQ(headless::Voices().size(), 1u);
}

TEST_F(AudioTest, ChangeVolumePrintsItsLineAndSetsOnlyTheLatestChannel) {
  const int32_t music = audio.LoadAudio(TestAssetPath("music.ogg"), 2);
  headless::TakeOutput();
  struct Case {
    float volume;
    const char* text;
  };
  for (const Case& c : {Case{1.0f, "1.00000000"}, Case{0.5f, "0.500000000"},
                        Case{0.9f, "0.899999976"}, Case{0.0f, "0.00000000"}}) {
    audio.ChangeVolume(music, c.volume);  // never started: nothing to set
    EXPECT_EQ(headless::TakeOutput(), std::string("Changing volume to:") + c.text + "\n");
  }
  audio.ChangeVolume(42, 0.25f);
  EXPECT_EQ(headless::TakeOutput(), "Changing volume to:0.250000000\n");
  EXPECT_TRUE(headless::Voices().empty());

  audio.PlayAudio(music, NoChannel);
  audio.ChangeVolume(music, 0.25f);
  EXPECT_EQ(headless::Voices()[0].level, 0.25f);
  EXPECT_EQ(Kit.MusicVolume, 1.0f);  // the caller keeps the class volume

  // The next start takes the class volume again, whatever the old level was.
  PlayLatestToItsEnd();
  audio.PlayAudio(music, NoChannel);
  ASSERT_EQ(headless::Voices().size(), 2u);
  EXPECT_EQ(headless::Voices()[1].level, 1.0f);
}

}  // namespace
