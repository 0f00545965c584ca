// Volumes from "Options.dat" through the real frame loop: two different ones
// each in its own class, and damaged ones (NaN, infinite, huge) drawn and
// played as loaded (a NaN as the default), stepped on the options screen,
// saved, and a game played on them, without an error or a hang.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"
#include "tests/scenarios/screen_record.h"

using namespace screens;

namespace {

constexpr int32_t OptionsItem = 4;
constexpr int64_t Frames = 5000;
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

struct VolumeCase {
  const char* what;
  float stored;      // both volumes
  float loaded;      // what loading makes of them
  float afterLeft;   // one Left step from the loaded value
  float afterRight;  // then one Right step
};

// Infinity minus a tenth stays infinite; only the clamps at 0.1 and 0.9 bring
// a value back to the ends. A NaN, which no step would bring back, loads as
// the default.
const VolumeCase kCases[] = {
    {"NaN", NotANumber, 1.0f, 0.9f, 1.0f},
    {"infinity", Infinity, Infinity, Infinity, 1.0f},
    {"minus infinity", -Infinity, -Infinity, 0.0f, 0.1f},
    {"huge", 1e30f, 1e30f, 1e30f, 1.0f},  // a tenth is lost below its precision
    {"huge negative", -1e30f, -1e30f, 0.0f, 0.1f},
};

std::vector<headless::Voice> VoicesOf(std::string_view file) {
  std::vector<headless::Voice> found;
  for (const headless::Voice& voice : headless::Voices())
    if (voice.path.ends_with(file)) found.push_back(voice);
  return found;
}

// The green bar fills of one frame: effects, then music.
std::vector<float> FillWidths(const std::vector<headless::DrawCall>& calls) {
  std::vector<float> widths;
  for (const headless::DrawCall& call : calls)
    if (call.kind == headless::DrawCall::Kind::Rect && call.red == 0 && call.green == 255 &&
        call.blue == 0)
      widths.push_back(call.width);
  return widths;
}

uint32_t FloatBitsAt(const std::string& bytes, std::size_t at) {
  uint32_t bits = 0;
  std::memcpy(&bits, bytes.data() + at, 4);
  return bits;
}

TEST(StoredVolumeScenarios, NonFiniteAndHugeVolumesAreDrawnSteppedSavedAndPlayed) {
  for (const VolumeCase& row : kCases) {
    SCOPED_TRACE(row.what);
    Scenario scenario;
    {
      std::ofstream file("Options.dat", std::ios::binary);
      const uint32_t flag = 0;
      file.write(reinterpret_cast<const char*>(&row.stored), 4);
      file.write(reinterpret_cast<const char*>(&row.stored), 4);
      file.write(reinterpret_cast<const char*>(&flag), 4);
    }

    // The options screen runs from frame 3; each step waits out the delay of
    // 7 frames. Effects: Left at 3, Right at 10; Down at 17; music: Left at
    // 24, Right at 31; Down at 38 and 45 to "Back"; Enter at 52.
    struct Step {
      int64_t frame;
      int release, press;
    };
    const Step steps[] = {{2, 0, VkLeft},        {3, VkLeft, VkRight},  {10, VkRight, VkDown},
                          {17, VkDown, VkLeft},  {24, VkLeft, VkRight}, {31, VkRight, VkDown},
                          {45, VkDown, VkEnter}, {52, VkEnter, VkUp}};
    OpenFromMenu(scenario, OptionsItem);
    for (const Step& step : steps) {
      scenario.At(step.frame, [step] {
        if (step.release != 0) headless::ReleaseKey(step.release);
        headless::PressKey(step.press);
      });
    }
    std::vector<headless::Voice> startupMusic;
    scenario.At(0, [&] { startupMusic = VoicesOf("music.ogg"); });
    float effectsAfterLeft = 0, effectsAfterRight = 0, musicAfterLeft = 0, musicAfterRight = 0;
    scenario.At(3, [&] { effectsAfterLeft = Kit.EffectsVolume; });
    scenario.At(10, [&] { effectsAfterRight = Kit.EffectsVolume; });
    scenario.At(24, [&] { musicAfterLeft = Kit.MusicVolume; });
    scenario.At(31, [&] { musicAfterRight = Kit.MusicVolume; });

    // Frame 3 draws the loaded values before its step. From the menu, Up
    // climbs to "START GAME" and Enter starts a game, played on random keys.
    std::vector<float> firstFills;
    std::mt19937 random(7);
    const int playKeys[] = {VkLeft, VkRight, VkUp, VkDown, VkSpace, VkZ, VkX, VkV, VkR};
    int lastKey = 0;
    bool started = false;
    int64_t playFrames = 0;
    int64_t playStartMs = -1;
    scenario.Every([&](int64_t frame) {
      if (frame == 3) firstFills = FillWidths(headless::DrawCalls());
      headless::TakeDrawCalls();
      if (!started && frame > 52 && State.GameState == StateMenu && State.MenuSelection == 0) {
        headless::ReleaseKey(VkUp);
        headless::PressKey(VkEnter);
        started = true;
      } else if (State.GameState == StatePlay) {
        if (playStartMs < 0) playStartMs = headless::ClockMs();
        ++playFrames;
        if (lastKey != 0) headless::ReleaseKey(lastKey);
        lastKey = playKeys[random() % std::size(playKeys)];
        headless::PressKey(lastKey);
      } else if (lastKey != 0) {
        headless::ReleaseKey(lastKey);
        lastKey = 0;
      }
    });
    const Scenario::Result result = scenario.Run(Frames);

    ASSERT_FALSE(result.error.has_value()) << *result.error;
    ASSERT_FALSE(result.exitStatus.has_value());
    EXPECT_EQ(result.frames, Frames);

    ASSERT_EQ(firstFills.size(), 2u);
    EXPECT_EQ(firstFills[0], 400 * row.loaded);
    EXPECT_EQ(firstFills[1], 400 * row.loaded);
    EXPECT_EQ(effectsAfterLeft, row.afterLeft);
    EXPECT_EQ(effectsAfterRight, row.afterRight);
    EXPECT_EQ(musicAfterLeft, row.afterLeft);
    EXPECT_EQ(musicAfterRight, row.afterRight);

    // "Back" saved the stepped volumes bit for bit.
    const std::string saved = ReadFile("Options.dat");
    ASSERT_EQ(saved.size(), 12u);
    EXPECT_EQ(FloatBitsAt(saved, 0), std::bit_cast<uint32_t>(Kit.EffectsVolume));
    EXPECT_EQ(FloatBitsAt(saved, 4), std::bit_cast<uint32_t>(Kit.MusicVolume));

    // The music started at start-up only when the loaded level is above 0,
    // and at that level; what plays last plays at the level in force.
    ASSERT_EQ(startupMusic.size(), row.loaded > 0 ? 1u : 0u);
    if (row.loaded > 0) {
      EXPECT_EQ(startupMusic.front().level, row.loaded);
    }
    const auto music = VoicesOf("music.ogg");
    if (row.afterRight > 0) {
      ASSERT_FALSE(music.empty());
      EXPECT_EQ(music.back().level, row.afterRight);
    }

    // A game was played; its effects sounded at the effects level.
    EXPECT_GT(playFrames, 2000);
    int effectsInPlay = 0;
    for (const headless::Voice& voice : headless::Voices()) {
      if (voice.path.ends_with("music.ogg") || voice.startMs < playStartMs) continue;
      ++effectsInPlay;
      EXPECT_EQ(voice.level, row.afterRight);
    }
    EXPECT_EQ(effectsInPlay > 0, row.afterRight > 0);
  }
}

// The two stored volumes differ, so each is seen to reach its own class: the
// level of the music started at start-up, and the options screen's two bars
// in their order.
TEST(StoredVolumeScenarios, EachStoredVolumeLoadsIntoItsOwnClass) {
  Scenario scenario;
  {
    const float effects = 0.25f;
    const float music = 0.75f;
    const uint32_t flag = 0;
    std::ofstream file("Options.dat", std::ios::binary);
    file.write(reinterpret_cast<const char*>(&effects), 4);
    file.write(reinterpret_cast<const char*>(&music), 4);
    file.write(reinterpret_cast<const char*>(&flag), 4);
  }
  OpenFromMenu(scenario, OptionsItem);
  std::vector<headless::Voice> startupMusic;
  float effectsAtStart = 0, musicAtStart = 0;
  scenario.At(0, [&] {
    startupMusic = VoicesOf("music.ogg");
    effectsAtStart = Kit.EffectsVolume;
    musicAtStart = Kit.MusicVolume;
  });
  std::vector<float> fills;
  scenario.Every([&](int64_t frame) {
    if (frame == 3) fills = FillWidths(headless::DrawCalls());
    headless::TakeDrawCalls();
  });
  const Scenario::Result result = scenario.Run(4);

  ASSERT_FALSE(result.error.has_value()) << *result.error;
  EXPECT_EQ(effectsAtStart, 0.25f);
  EXPECT_EQ(musicAtStart, 0.75f);
  ASSERT_EQ(startupMusic.size(), 1u);
  EXPECT_EQ(startupMusic.front().level, 0.75f);
  EXPECT_EQ(fills, (std::vector<float>{100.0f, 300.0f}));
}

}  // namespace
