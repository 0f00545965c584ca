// The play screen through the real frame loop: the play keys, placing,
// recycling, and games that overflow the chute and end on the title or in
// name entry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/scenarios/play_helpers.h"
#include "tests/scenarios/scenario.h"

using namespace play;

namespace {

// The piece in hand and its cursor.
struct Hand {
  int32_t shape, colour, rotation, x, y;
};
constexpr int32_t AnyColour = -1;  // V's random colour: any from 1 to 7

// The effects started so far, in order (the music is not one).
std::vector<std::string> EffectsHeard() {
  std::vector<std::string> heard;
  for (const headless::Voice& voice : headless::Voices()) {
    const std::string file = voice.path.substr(voice.path.rfind('/') + 1);
    if (file != "music.ogg") heard.push_back(file);
  }
  return heard;
}

}  // namespace

TEST(PlayScreen, EachPlayKeyActsOnceOnTheHandAndSoundsOnlyForTurns) {
  struct Case {
    const char* what;
    int key;
    int presses;  // within the one frame
    Hand before;
    int32_t cooldownBefore;
    Hand after;
    int32_t cooldownAfter;
    std::vector<std::string> sounds;
  };
  // The cross (shape 13) at (5, 5) stays clear of the edges at every rotation.
  const Case cases[] = {
      {"Left", VkLeft, 1, {13, 2, 1, 5, 5}, 0, {13, 2, 1, 4, 5}, 0, {}},
      {"Left twice moves once", VkLeft, 2, {13, 2, 1, 5, 5}, 0, {13, 2, 1, 4, 5}, 0, {}},
      {"Right", VkRight, 1, {13, 2, 1, 5, 5}, 0, {13, 2, 1, 6, 5}, 0, {}},
      {"Up", VkUp, 1, {13, 2, 1, 5, 5}, 0, {13, 2, 1, 5, 4}, 0, {}},
      {"Down", VkDown, 1, {13, 2, 1, 5, 5}, 0, {13, 2, 1, 5, 6}, 0, {}},
      {"V on 16", VkV, 1, {16, 2, 1, 5, 5}, 0, {17, AnyColour, 1, 5, 5}, 0, {}},
      {"V on 17 wraps", VkV, 1, {17, 2, 2, 5, 5}, 0, {0, AnyColour, 2, 5, 5}, 0, {}},
      {"Z on 1", VkZ, 1, {13, 2, 1, 5, 5}, 0, {13, 2, 0, 5, 5}, 0, {"turn.ogg"}},
      {"Z on 0 wraps", VkZ, 1, {13, 2, 0, 5, 5}, 0, {13, 2, 3, 5, 5}, 0, {"turn.ogg"}},
      {"X on 2", VkX, 1, {13, 2, 2, 5, 5}, 0, {13, 2, 3, 5, 5}, 0, {"turn.ogg"}},
      {"X on 3 wraps", VkX, 1, {13, 2, 3, 5, 5}, 0, {13, 2, 0, 5, 5}, 0, {"turn.ogg"}},
      {"R in the cooldown's last frame", VkR, 1, {13, 2, 1, 5, 5}, 1, {13, 2, 1, 5, 5}, 0, {}},
      {"R after the cooldown", VkR, 1, {13, 2, 1, 5, 5}, 0, {9, 6, 1, 5, 5}, 119, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    scenario.At(0, [&] {
      StartPlay(c.before.shape, c.before.colour);
      State.Rotation = c.before.rotation;
      State.CursorX = c.before.x;
      State.CursorY = c.before.y;
      State.RecycleCooldown = c.cooldownBefore;
      State.Chute.ChuteArray[0] = ChuteItem{1, 9, 6, 0};  // what a recycle hands out
      for (int i = 0; i < c.presses; ++i) {
        headless::PressKey(c.key);
        headless::ReleaseKey(c.key);
      }
    });
    const Scenario::Result result = scenario.Run(1);
    ASSERT_EQ(result.error, std::nullopt);

    EXPECT_EQ(State.CurrentShape, c.after.shape);
    if (c.after.colour == AnyColour) {
      EXPECT_GE(State.CurrentColour, 1);
      EXPECT_LE(State.CurrentColour, 7);
    } else {
      EXPECT_EQ(State.CurrentColour, c.after.colour);
    }
    EXPECT_EQ(State.Rotation, c.after.rotation);
    EXPECT_EQ(State.CursorX, c.after.x);
    EXPECT_EQ(State.CursorY, c.after.y);
    EXPECT_EQ(State.RecycleCooldown, c.cooldownAfter);
    EXPECT_EQ(EffectsHeard(), c.sounds);
  }
}

TEST(PlayScreen, VGivesEveryColourFromOneToSevenAndNoOther) {
  Scenario scenario;
  std::set<int32_t> colours;
  scenario.At(0, [] {
    StartPlay(0, 1);
    headless::PressKey(VkV);
  });
  scenario.Every([&](int64_t) {
    colours.insert(State.CurrentColour);
    headless::ReleaseKey(VkV);
    headless::PressKey(VkV);
  });
  const Scenario::Result result = scenario.Run(100);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(colours, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(PlayScreen, PlacementThatCompletesASquareScoresItThenFiveMore) {
  Scenario scenario;
  int32_t nextColour = 0;
  scenario.At(0, [&] {
    // Columns 1 to 4 of the top-left 5 by 5 are full; the bar in hand, lying
    // upright along column 0, completes it.
    StartPlay(0, 2);
    for (int c = 1; c <= 4; ++c)
      for (int r = 0; r <= 4; ++r) State.Arena[c][r].Tile = 3;
    State.Chute.AddItem(7);
    nextColour = State.Chute.ChuteArray[11]->Colour;
    headless::PressKey(VkSpace);
  });
  const Scenario::Result result = scenario.Run(1);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(State.PlayerScore, 250 + 5);
  EXPECT_EQ(State.ScoreText, "0000000255");
  EXPECT_EQ(VoicesOf("place.ogg"), 1);
  EXPECT_EQ(FilledCells(), 0);
  EXPECT_EQ(State.FallingBlocks.FallingItems.size(), 25u);
  EXPECT_EQ(State.ChuteInterval, 319);
  EXPECT_EQ(State.CurrentShape, 7);
  EXPECT_EQ(State.CurrentColour, nextColour);
}

TEST(PlayScreen, SpaceOverATakenCellDoesNothing) {
  Scenario scenario;
  scenario.At(0, [] {
    StartPlay(0, 2);
    State.Arena[0][2].Tile = 5;
    headless::PressKey(VkSpace);
  });
  const Scenario::Result result = scenario.Run(1);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(State.PlayerScore, 0);
  EXPECT_EQ(VoicesOf("place.ogg"), 0);
  EXPECT_EQ(FilledCells(), 1);
  EXPECT_EQ(State.CurrentShape, 0);
  EXPECT_EQ(State.CurrentColour, 2);
}

TEST(PlayScreen, RecycleCooldownCarriesIntoTheNextGame) {
  Scenario scenario;
  std::vector<float> iconAlpha;  // per frame in which play drew the icon
  scenario.Every([&](int64_t) {
    for (const headless::DrawCall& call : headless::TakeDrawCalls()) {
      if (call.image.ends_with("recycle.png") && call.x == 895 && call.y == 720) {
        iconAlpha.push_back(call.alpha);
      }
    }
  });
  scenario.At(0, [] {
    StartPlay(4, 2);
    State.Chute.ChuteArray[0] = ChuteItem{1, 9, 6, 0};
    State.ChuteCountdown = 5;
    headless::PressKey(VkR);
  });
  scenario.At(1, [] {
    EXPECT_EQ(State.CurrentShape, 9);
    EXPECT_EQ(State.CurrentColour, 6);
    // 5 becomes -27 and the timer's own step takes it below 0: a piece and a refill.
    EXPECT_EQ(State.ChuteCountdown, 320);
    headless::ReleaseKey(VkR);
    headless::PressKey(VkEscape);
  });
  scenario.At(2, [] {
    headless::ReleaseKey(VkEscape);
    EXPECT_NE(State.GameState, StatePlay);
    EXPECT_EQ(State.RecycleCooldown, 118);
  });
  // A new game: R is still blocked, and the press is used up.
  scenario.At(10, [] { StartPlay(11, 3); });
  scenario.At(50, [] { headless::PressKey(VkR); });
  scenario.At(51, [] {
    headless::ReleaseKey(VkR);
    EXPECT_EQ(State.CurrentShape, 11);
  });
  // 120 play frames after the recycle the icon is whole again, and R acts.
  scenario.At(140, [] { headless::PressKey(VkR); });
  const Scenario::Result result = scenario.Run(141);
  ASSERT_EQ(result.error, std::nullopt);

  ASSERT_EQ(iconAlpha.size(), 2u + 131u);  // play frames 1, 2 and 11 to 141
  std::vector<float> expected(120, 0.0f);
  for (int step = 1; step <= 9; ++step) expected.push_back(0.1f * step);
  while (expected.size() < iconAlpha.size() - 1) expected.push_back(1.0f);
  expected.push_back(0.0f);  // the recycle of frame 141
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(iconAlpha[i], expected[i], 1e-6) << "play frame " << i + 1;
  }
  EXPECT_EQ(State.RecycleCooldown, 119);
}

TEST(PlayScreen, ChuteGainsAPieceEveryIntervalPlusOneFramesFromTheFirst) {
  Scenario scenario;
  std::vector<int64_t> countdown;
  scenario.Every([&](int64_t) { countdown.push_back(State.ChuteCountdown); });
  scenario.At(0, [] {
    StartPlay(3, 2);
    State.ChuteInterval = 5;
  });
  const Scenario::Result result = scenario.Run(13);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(countdown, (std::vector<int64_t>{5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 5}));
  EXPECT_EQ(State.Chute.ChuteItemCount(), 3);
  EXPECT_EQ(State.GameOverCountdown, -1);
}

TEST(PlayScreen, OverflowShowsGameOverFor640FramesThenTheTitle) {
  Scenario scenario;
  std::vector<int64_t> gameOverFrames;
  int32_t stateAfter641 = -1;
  scenario.Every([&](int64_t frame) {
    if (DrewGameOver(headless::TakeDrawCalls())) gameOverFrames.push_back(frame);
    if (frame == 641) stateAfter641 = State.GameState;
  });
  scenario.At(0, [] {
    StartPlay(3, 2);
    FillChute(9);  // the first frame's timer piece makes ten
  });
  // Keys are ignored, typed characters are flushed at the end, and the chute
  // keeps filling.
  scenario.At(600, [] {
    headless::PressKey(VkV);
    headless::TypeChar('q');
  });
  scenario.At(601, [] {
    headless::ReleaseKey(VkV);
    EXPECT_EQ(State.CurrentShape, 3);
  });
  scenario.At(639, [] {
    EXPECT_EQ(State.GameState, StatePlay);
    EXPECT_EQ(State.Chute.ChuteItemCount(), 11);
  });
  scenario.At(640, [] {
    EXPECT_EQ(State.GameState, StateTitle);
    EXPECT_EQ(State.GameOverCountdown, -1);
    EXPECT_EQ(Records.HighScoreSlot, -1);
  });
  const Scenario::Result result = scenario.Run(641);
  ASSERT_EQ(result.error, std::nullopt);

  ASSERT_EQ(gameOverFrames.size(), 640u);
  EXPECT_EQ(gameOverFrames.front(), 1);
  EXPECT_EQ(gameOverFrames.back(), 640);
  EXPECT_EQ(stateAfter641, StateTitle);  // nothing typed was left to leave it
}

TEST(PlayScreen, HighScoreAfterGameOverIsNamedStoredAndWritten) {
  Scenario scenario;
  scenario.At(0, [] {
    StartPlay(3, 2);
    FillChute(9);
    State.PlayerScore = 5000;  // enters the default table at index 4
  });
  // A key pressed late in the countdown and still held when it ends types
  // nothing into the name.
  scenario.At(630, [] { headless::PressKey(VkV); });
  scenario.At(640, [] {
    ASSERT_EQ(State.GameState, StateNameEntry);
    EXPECT_EQ(Records.HighScoreSlot, 4);
    for (char c : std::string("a&l")) headless::TypeChar(c);
    headless::PressKey(VkEnter);
  });
  const Scenario::Result result = scenario.Run(644);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(State.GameState, StateHighScores);
  EXPECT_EQ(State.HighScores.Name[4], "AL");
  EXPECT_EQ(State.HighScores.Score[4], 5000);
  EXPECT_EQ(Records.HighScoreSlot, -1);
  EXPECT_EQ(State.PlayerScore, 0);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 0);
  EXPECT_TRUE(result.output.ends_with("\n65\n38\n76\n13\n")) << result.output;

  const std::vector<Entry> file = ParseScores(ReadFile("Hiscores.txt"));
  ASSERT_EQ(file.size(), 10u);
  EXPECT_EQ(file[4].name, "AL");
  EXPECT_EQ(file[4].score, 5000);
  EXPECT_EQ(file[3].name, "Morvu");
  EXPECT_EQ(file[3].score, 5000);  // the old equal entry moved down
}

TEST(PlayScreen, EscDuringGameOverNeverReachesTheTable) {
  Scenario scenario;
  std::string fileBefore;
  int64_t gameOverDrawn = 0;
  bool reachedNameEntry = false;
  scenario.Every([&](int64_t) {
    gameOverDrawn += DrewGameOver(headless::TakeDrawCalls());
    reachedNameEntry |= State.GameState == StateNameEntry;
  });
  scenario.At(0, [&] {
    fileBefore = ReadFile("Hiscores.txt");
    StartPlay(3, 2);
    FillChute(9);
    State.PlayerScore = 5000;
  });
  scenario.At(100, [] { headless::PressKey(VkEscape); });
  scenario.At(101, [] { headless::ReleaseKey(VkEscape); });
  const Scenario::Result result = scenario.Run(700);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(gameOverDrawn, 101);
  EXPECT_FALSE(reachedNameEntry);
  EXPECT_EQ(State.PlayerScore, 0);
  EXPECT_EQ(Records.HighScoreSlot, -1);
  EXPECT_EQ(State.HighScores.Score[3], 4000);
  EXPECT_EQ(State.HighScores.Score[4], 5000);
  EXPECT_EQ(ReadFile("Hiscores.txt"), fileBefore);
}
