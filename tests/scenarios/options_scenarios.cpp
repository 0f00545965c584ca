// The options screen through the real frame loop: its drawing, the volume
// steps in single precision and their pace, the keys, "Options.dat" after a
// confirm, and the graphics restart of the third entry.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"
#include "tests/scenarios/screen_record.h"

using namespace screens;

namespace {

constexpr int32_t OptionsItem = 4;
// Two 1.0f volumes as little-endian bytes (00 00 80 3f each), followed by a zero flag.
constexpr const char* DefaultOptions = "00 00 80 3f 00 00 80 3f 00 00 00 00";

void WriteOptions(const std::string& bytes) {
  // Writes exactly the first 12 bytes, so the string must hold at least 12.
  std::ofstream("Options.dat", std::ios::binary).write(bytes.data(), 12);
}

std::vector<std::string> VolumeLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Each match is cut at its newline. When there is none, end is npos, the substring runs to the
  // end, and the next find from npos stops the loop.
  while ((at = output.find("Changing volume to:", at)) != std::string::npos) {
    const std::size_t end = output.find('\n', at);
    lines.push_back(output.substr(at, end - at));
    at = end;
  }
  return lines;
}

std::vector<headless::Voice> VoicesOf(std::string_view file) {
  std::vector<headless::Voice> found;
  for (const headless::Voice& voice : headless::Voices())
    if (voice.path.ends_with(file)) found.push_back(voice);
  return found;
}

struct DrawCase {
  const char* what;
  int32_t selection;
  float effects;
  std::vector<std::string> icons;
  float backScale;
  std::string effectsFill;
};

TEST(OptionsScenarios, OptionsScreenDrawsIconsBarsAndTextsInItsOrder) {
  const DrawCase cases[] = {
      {"effects highlighted",
       0,
       1.0f,
       {"img sound.png 291,384 s3,3 a1 #ffffff", "img music.png 291,512 s1,1 a1 #ffffff"},
       0.5f,
       "rect 343,366 400x36 a1 #00ff00"},
      {"music highlighted, effects at half",
       1,
       0.5f,
       {"img music.png 291,512 s3,3 a1 #ffffff", "img sound.png 291,384 s1,1 a1 #ffffff"},
       0.5f,
       "rect 343,366 200x36 a1 #00ff00"},
      {"the restart entry looks like Back",
       2,
       0.0f,
       {"img music.png 291,512 s1,1 a1 #ffffff", "img sound.png 291,384 s1,1 a1 #ffffff"},
       1.0f,
       "rect 343,366 0x36 a1 #00ff00"},
      {"Back highlighted",
       3,
       1.0f,
       {"img music.png 291,512 s1,1 a1 #ffffff", "img sound.png 291,384 s1,1 a1 #ffffff"},
       1.0f,
       "rect 343,366 400x36 a1 #00ff00"},
  };
  for (const DrawCase& row : cases) {
    SCOPED_TRACE(row.what);
    Scenario scenario;
    FrameRecord frames(scenario);
    OpenFromMenu(scenario, OptionsItem);
    scenario.At(0, [&] {
      State.OptionsSelection = row.selection;
      Kit.EffectsVolume = row.effects;
    });
    scenario.Run(3);

    std::vector<std::string> expected = {
        "img title.png 0,0 s1,1 a1 #ffffff",
        "rect 0,192 1024x500 a0.5 #000000",
        "img MorvuLogo.png 10,658 s1,1 a0.5 #ffffff",
    };
    // The highlighted icon is drawn first at scale 3; the other follows at scale 1.
    expected.insert(expected.end(), row.icons.begin(), row.icons.end());
    const std::vector<std::string> rest = {
        Centred("BACK", 512, 738, row.backScale), "rect 341,364 404x40 a1 #ffffff",
        "rect 341,492 404x40 a1 #ffffff",         "rect 342,365 402x38 a1 #000000",
        "rect 342,493 402x38 a1 #000000",         row.effectsFill,
        "rect 343,494 400x36 a1 #00ff00",         Centred("OPTIONS", 512, 234, 0.5f),
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(frames.Frame(3), expected);
  }
}

struct StepCase {
  const char* what;
  int32_t entry;
  int key;
  float start;
  float end;
  const char* firstLine;  // of the music rows
  const char* lastLine;
};

// Ten held steps, one every 7th frame from frame 3, run from one end to the other.
TEST(OptionsScenarios, TenHeldStepsRunExactlyFromOneEndToTheOther) {
  const StepCase cases[] = {
      {"effects down", 0, VkLeft, 1.0f, 0.0f, nullptr, nullptr},
      {"effects up", 0, VkRight, 0.0f, 1.0f, nullptr, nullptr},
      {"music down", 1, VkLeft, 1.0f, 0.0f, "Changing volume to:0.899999976",
       "Changing volume to:0.00000000"},
      {"music up", 1, VkRight, 0.0f, 1.0f, "Changing volume to:0.100000001",
       "Changing volume to:1.00000000"},
  };
  for (const StepCase& row : cases) {
    SCOPED_TRACE(row.what);
    Scenario scenario;
    // Both volumes start at the row's start, read from the file at start-up.
    std::string bytes(12, '\0');
    // The start volume goes into both slots. The flag bytes stay zero.
    std::memcpy(bytes.data(), &row.start, 4);
    std::memcpy(bytes.data() + 4, &row.start, 4);
    WriteOptions(bytes);

    // A reference, so the per-frame check below reads the live volume under test.
    float& volume = row.entry == 0 ? Kit.EffectsVolume : Kit.MusicVolume;
    std::vector<int64_t> stepFrames;
    float previous = row.start;
    // The -1 sentinel fails both range checks below if a ninth step is never seen.
    float beforeLast = -1;
    OpenFromMenu(scenario, OptionsItem);
    scenario.At(0, [&] { State.OptionsSelection = row.entry; });
    scenario.At(2, [&] { headless::PressKey(row.key); });
    // Logs each frame in which the volume changed and keeps the value after the ninth change, one
    // step short of the end.
    scenario.Every([&](int64_t frame) {
      if (volume != previous) {
        stepFrames.push_back(frame);
        if (stepFrames.size() == 9) beforeLast = volume;
      }
      previous = volume;
    });
    // 72 frames cover the tenth step in frame 66 and a few frames after it.
    const Scenario::Result result = scenario.Run(72);

    EXPECT_EQ(stepFrames, (std::vector<int64_t>{3, 10, 17, 24, 31, 38, 45, 52, 59, 66}));
    EXPECT_EQ(volume, row.end);  // exactly
    if (row.end == 0.0f) {
      EXPECT_TRUE(beforeLast > 0.0f && beforeLast < 0.1f) << beforeLast;
    } else {
      EXPECT_TRUE(beforeLast > 0.9f && beforeLast < 1.0f) << beforeLast;
    }
    EXPECT_EQ(State.GameState, StateOptions);

    if (row.entry == 0) {
      // The place sound is the sample of the effects level; nothing sounds at 0.
      const auto place = VoicesOf("place.ogg");
      ASSERT_FALSE(place.empty());
      // The first place sound comes at the first step's level: 0.9 going down, 0.1 going up.
      EXPECT_EQ(place.front().level, row.key == VkLeft ? 1.0f - 0.1f : 0.1f);
      for (const headless::Voice& voice : place) EXPECT_GT(voice.level, 0.0f);
      EXPECT_TRUE(VolumeLines(result.output).empty());
    } else {
      const auto lines = VolumeLines(result.output);
      ASSERT_EQ(lines.size(), 10u);
      EXPECT_EQ(lines.front(), row.firstLine);
      EXPECT_EQ(lines.back(), row.lastLine);
      // From 0 the music stayed silent at start-up and starts once raised;
      // either way the voice that plays last plays at the last level.
      const auto music = VoicesOf("music.ogg");
      ASSERT_FALSE(music.empty());
      // Starting from 1.0, the music voice started at 0 ms at start-up. Starting from 0, it
      // started only later, once raised.
      EXPECT_EQ(music.front().startMs == 0, row.start > 0.0f);
      EXPECT_EQ(music.back().level, row.end);
      EXPECT_TRUE(VoicesOf("place.ogg").empty());
    }
  }
}

struct KeyCase {
  const char* what;
  int32_t selection;
  std::vector<int> keys;  // pressed after frame 2, held to the end
  int64_t frames;
  int32_t state;
  int32_t selectionAfter;
  const char* file;  // hex of "Options.dat", "" when not written
};

TEST(OptionsScenarios, KeysMoveTheHighlightAndConfirmSavesOnEveryEntry) {
  const KeyCase cases[] = {
      {"Enter on Back returns to the menu and saves",
       3,
       {VkEnter},
       3,
       StateMenu,
       3,
       DefaultOptions},
      {"Space on the effects entry saves and stays",
       0,
       {VkSpace},
       3,
       StateOptions,
       0,
       DefaultOptions},
      {"Enter on the music entry saves and stays",
       1,
       {VkEnter},
       3,
       StateOptions,
       1,
       DefaultOptions},
      {"Up wraps from the effects entry to Back", 0, {VkUp}, 3, StateOptions, 3, ""},
      {"Down wraps from Back to the effects entry", 3, {VkDown}, 3, StateOptions, 0, ""},
      {"Up beats Down and Left", 1, {VkUp, VkDown, VkLeft}, 3, StateOptions, 0, ""},
      {"an arrow held with Enter takes every turn", 3, {VkRight, VkEnter}, 40, StateOptions, 3, ""},
  };
  for (const KeyCase& row : cases) {
    SCOPED_TRACE(row.what);
    Scenario scenario;
    OpenFromMenu(scenario, OptionsItem);
    scenario.At(0, [&] { State.OptionsSelection = row.selection; });
    scenario.At(2, [&] {
      for (int key : row.keys) headless::PressKey(key);
    });
    scenario.Run(row.frames);
    EXPECT_EQ(State.GameState, row.state);
    EXPECT_EQ(State.OptionsSelection, row.selectionAfter);
    EXPECT_EQ(Kit.EffectsVolume, 1.0f);
    EXPECT_EQ(Kit.MusicVolume, 1.0f);
    // Hex of a missing file yields "", matching the rows that expect no write.
    EXPECT_EQ(Hex(ReadFile("Options.dat")), row.file);
  }
}

TEST(OptionsScenarios, ConfirmWritesTheStepVolumeBitForBitInTwelveBytes) {
  Scenario scenario;
  OpenFromMenu(scenario, OptionsItem);
  scenario.At(0, [] { State.OptionsSelection = 1; });
  scenario.At(2, [] { headless::PressKey(VkLeft); });  // steps in frame 3
  scenario.At(3, [] {
    // Left is released after stepping the music to 0.9 (66 66 66 3f) in frame 3. The Enter pressed
    // now is held off by the repeat delay until frame 10; At(9) checks that no file exists yet.
    headless::ReleaseKey(VkLeft);
    headless::PressKey(VkEnter);  // blocked by the delay until frame 10
  });
  scenario.At(9, [] { EXPECT_FALSE(std::filesystem::exists("Options.dat")); });
  scenario.Run(10);

  EXPECT_EQ(Hex(ReadFile("Options.dat")), "00 00 80 3f 66 66 66 3f 00 00 00 00");
  EXPECT_EQ(State.GameState, StateOptions);
  // A confirm sets the repeat delay back to 7 and flushes Enter.
  EXPECT_EQ(State.KeyRepeatDelay, 7);
  EXPECT_EQ(KeyHeld(VkEnter), 0);
}

// How many times the design-scale block of a 1024 by 768 window was printed.
int DesignScaleBlocks(const std::string& output) {
  const std::string rule(43, '-');
  const std::string block = rule + "\nSetDesignScale information\nWidth:1024 Height:768\n" +
                            "Pixel Width:1.00000000  Pixel Height:1.00000000\n" + rule + "\n";
  int count = 0;
  // Counts occurrences that do not overlap: each search resumes past the last match.
  for (std::size_t at = output.find(block); at != std::string::npos;
       at = output.find(block, at + block.size()))
    ++count;
  return count;
}

TEST(OptionsScenarios, ThirdEntryRestartsOntoTheTitleKeepingScoreChuteTableVolumesAndMusic) {
  Scenario scenario;
  ImageHandle titleImage;
  ImageHandle chuteBackImage;
  std::array<PentominoClass, 18> shapesBefore;
  HighScoreType tableBefore;
  std::vector<headless::Voice> musicBefore;
  OpenFromMenu(scenario, OptionsItem);
  scenario.At(0, [&] {
    State.OptionsSelection = 2;
    State.PlayerScore = 4321;
    Kit.EffectsVolume = 0.5f;
    // Item 0 becomes the piece in hand after the restart (shape 4, colour 3); item 1 checks that
    // the rest of the chute survives.
    State.Chute.ChuteArray[0] = ChuteItem{1, 4, 3, 0};
    State.Chute.ChuteArray[1] = ChuteItem{1, 9, 5, 0};
    State.HighScores.Name[3] = "Ada";
  });
  scenario.At(2, [&] {
    titleImage = State.TitleImage;
    chuteBackImage = State.ChuteBackImage;
    shapesBefore = State.Pentominoes;
    // What the restart rebuilds: a board left with blocks, a spoilt shape.
    State.Arena[3][7].Tile = 5;
    State.Arena[9][0].Tile = 1;
    State.Pentominoes[12] = PentominoClass{};
    tableBefore = State.HighScores;
    musicBefore = VoicesOf("music.ogg");
    headless::PressKey(VkEnter);
  });
  scenario.At(3, [] {
    // After frame 3 the restart is requested and the flag is 1, which is what the saved file
    // records.
    EXPECT_EQ(State.RestartGraphics, 1);
    EXPECT_EQ(State.WindowFlag, 1);
  });
  const Scenario::Result result = scenario.Run(5);  // frames 4 and 5: the title after the restart

  EXPECT_EQ(State.GameState, StateTitle);
  EXPECT_EQ(headless::WindowOpenCount(), 2);
  EXPECT_EQ(State.RestartGraphics, 0);
  EXPECT_EQ(State.WindowFlag, 0);  // set back at the graphics start
  // Effects 0.5 (00 00 00 3f), music 1.0, and the flag saved as 1 before it was set back.
  EXPECT_EQ(Hex(ReadFile("Options.dat")), "00 00 00 3f 00 00 80 3f 01 00 00 00");

  EXPECT_EQ(State.PlayerScore, 4321);
  // The hand takes the lowest piece again; the rest of the chute stays.
  EXPECT_EQ(State.CurrentShape, 4);
  EXPECT_EQ(State.CurrentColour, 3);
  EXPECT_EQ(State.Chute.ChuteArray[0]->Active, 0);
  EXPECT_EQ(State.Chute.ChuteArray[1]->Active, 1);
  EXPECT_EQ(State.Chute.ChuteArray[1]->Block, 9);
  EXPECT_EQ(State.HighScores.Name, tableBefore.Name);
  EXPECT_EQ(State.HighScores.Score, tableBefore.Score);
  EXPECT_EQ(Kit.EffectsVolume, 0.5f);
  EXPECT_EQ(Kit.MusicVolume, 1.0f);

  const auto musicAfter = VoicesOf("music.ogg");
  ASSERT_EQ(musicBefore.size(), 1u);
  ASSERT_EQ(musicAfter.size(), 1u);  // still the one voice from start-up
  EXPECT_EQ(musicAfter.front().channel, musicBefore.front().channel);
  EXPECT_EQ(musicAfter.front().level, 1.0f);
  EXPECT_EQ(State.TitleImage, titleImage);  // not loaded again
  EXPECT_EQ(State.ChuteBackImage, chuteBackImage);

  for (const auto& column : State.Arena)
    for (const ArenaClass& cell : column) EXPECT_EQ(cell.Tile, 0);
  for (std::size_t i = 0; i < shapesBefore.size(); ++i) {
    EXPECT_EQ(State.Pentominoes[i].BlockData, shapesBefore[i].BlockData) << "shape " << i;
    EXPECT_EQ(State.Pentominoes[i].Width, shapesBefore[i].Width) << "shape " << i;
    EXPECT_EQ(State.Pentominoes[i].Height, shapesBefore[i].Height) << "shape " << i;
  }
  // Two blocks, one from start-up and one from the restart.
  EXPECT_EQ(DesignScaleBlocks(result.output), 2);  // one per graphics start
}

}  // namespace
