// What OnCreate prepares and ResetGame puts back, and what each leaves alone;
// what the rest of the graphics start sets around OnCreate.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "game/chute.h"
#include "game/program_body.h"
#include "game_fixture.h"
#include "platform/common/draw_state.h"

namespace {

// Only the fixture's SetUp runs before each test here, so no window is open; tests that need
// OnCreate open one themselves.
class GraphicsStartTest : public GameTest {};

// Writes the same tile and bonus into every arena cell, column by column, so a later check can
// tell whether a call cleared the board.
void FillBoard(int32_t tile, int32_t bonus) {
  for (auto& column : State.Arena) {
    for (auto& cell : column) cell = ArenaClass{tile, bonus};
  }
}

// True only when every cell has both Tile and Bonus at 0; a cell holding just a bonus counts as
// filled.
bool BoardIsEmpty() {
  for (const auto& column : State.Arena) {
    for (const auto& cell : column) {
      if (cell.Tile != 0 || cell.Bonus != 0) return false;
    }
  }
  return true;
}

// The state is set mid-game first so each value OnCreate resets shows up, and so the score,
// countdowns and chute can be seen to survive it.
TEST_F(GraphicsStartTest, OnCreatePreparesTheWindowsResourcesAndLandsOnTheTitle) {
  FillBoard(4, 0);
  State.CurrentShape = 7, State.Rotation = 2, State.CurrentColour = 4;
  State.CursorX = 3, State.CursorY = 4, State.GameState = StatePlay;
  // Not OnCreate's business.
  State.PlayerScore = 55, State.ScoreText = "0000000055";
  State.ChuteCountdown = 9, State.GameOverCountdown = 100;
  State.Chute.InitialiseChute();
  State.Chute.AddItem(6);

  // OnCreate needs the window first; at 1024 by 768 the design factors come out as exactly 1.
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  OnCreate();

  EXPECT_EQ(Kit.ScaleX, 1.0f);
  EXPECT_EQ(Kit.ScaleY, 1.0f);
  EXPECT_NE(State.GameFont.FontImage, nullptr);
  EXPECT_EQ(State.GameFont.FontWidth, 50);
  EXPECT_EQ(State.GameFont.FontHeight, 1);
  EXPECT_EQ(State.ScoreFormatter.FillWithZeros, 1);
  EXPECT_TRUE(BoardIsEmpty());
  EXPECT_EQ(State.Pentominoes[17].Width, 3);
  EXPECT_EQ(State.CurrentShape, 0);
  EXPECT_EQ(State.Rotation, 0);
  EXPECT_EQ(State.CurrentColour, 1);
  EXPECT_EQ(State.CursorX, 0);
  EXPECT_EQ(State.CursorY, 0);
  EXPECT_EQ(State.GameState, StateTitle);

  EXPECT_EQ(State.PlayerScore, 55);
  EXPECT_EQ(State.ScoreText, "0000000055");
  EXPECT_EQ(State.ChuteCountdown, 9);
  EXPECT_EQ(State.GameOverCountdown, 100);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);
  EXPECT_EQ(State.Chute.ChuteArray[11]->Block, 6);
  // Loaded once per run elsewhere.
  EXPECT_EQ(State.TitleImage, nullptr);
  EXPECT_EQ(State.ChuteBackImage, nullptr);

  // Each image variable holds its file: the drawing record names it.
  headless::TakeDrawCalls();
  const std::array<std::string_view, 8> blockFiles = {"gray.png",  "red.png",   "blue.png",
                                                      "cyan.png",  "green.png", "purple.png",
                                                      "white.png", "yellow.png"};
  for (std::size_t i = 0; i < blockFiles.size(); ++i) {
    DrawImageFrame(State.BlockImages[i], 0, 0, 0);
  }
  EXPECT_EQ(State.BlockImages[8], nullptr);
  EXPECT_EQ(State.BlockImages[9], nullptr);
  const struct {
    const ImageHandle& image;
    std::string_view file;
    bool centred;
  } others[] = {
      {State.BackgroundImage, "background.png", false},
      {State.BackingImage, "backing.png", false},
      {State.LogoImage, "MorvuLogo.png", false},
      {State.HowToPlayImage, "howtoplay.png", false},
      {State.SoundIcon, "sound.png", true},
      {State.MusicIcon, "music.png", true},
      {State.RecycleIcon, "recycle.png", true},
  };
  // Every image is drawn with the same arguments, so a centred entry in the record can only come
  // from the image itself: the three icons are centred, the others are not.
  for (const auto& other : others) DrawImageFrame(other.image, 0, 0, 0);
  const auto calls = headless::TakeDrawCalls();
  // Asserted, not expected, so a short record stops the test before the loops index past its end.
  ASSERT_EQ(calls.size(), blockFiles.size() + std::size(others));
  for (std::size_t i = 0; i < blockFiles.size(); ++i) {
    EXPECT_EQ(calls[i].image, AssetPath(blockFiles[i])) << "block image " << i;
    EXPECT_FALSE(calls[i].centred);
  }
  for (std::size_t i = 0; i < std::size(others); ++i) {
    const auto& call = calls[blockFiles.size() + i];
    EXPECT_EQ(call.image, AssetPath(others[i].file));
    EXPECT_EQ(call.centred, others[i].centred) << others[i].file;
  }
}

TEST_F(GraphicsStartTest, OnCreateStopsAtAMissingLogoWithItsPath) {
  // Three bytes that cannot be read as an image, kept static so they stay valid after
  // registration.
  static const unsigned char notAPicture[] = {1, 2, 3};
  RegisterEmbeddedFile(AssetPath("MorvuLogo.png"), notAPicture, sizeof notAPicture);
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  try {
    OnCreate();
    ADD_FAILURE() << "OnCreate went on without the logo";
  } catch (const RunTimeError& error) {
    // A substring search, so text around the message still passes as long as the full asset path
    // is in it.
    EXPECT_NE(std::string(error.what())
                  .find("Could not load image: embedded::Quorvel.data/MorvuLogo.png"),
              std::string::npos)
        << error.what();
  }
  // The backing image is loaded before the logo and the how-to-play image after it, so the throw
  // leaves the first set and the second null.
  EXPECT_NE(State.BackingImage, nullptr);
  EXPECT_EQ(State.HowToPlayImage, nullptr);  // nothing after the logo ran
  RegisterGameAssets();
}

TEST_F(GraphicsStartTest, GraphicsStartHidesThePointerBlendsAndSeedsFromTheClock) {
  using Pieces = std::vector<std::pair<int32_t, int32_t>>;  // shape, colour
  // The piece in hand and the next ones an empty chute hands out, after a
  // graphics start at the given clock.
  const auto piecesAt = [](int64_t clockMs) {
    // Each run starts from a fresh platform and state, so only the clock differs between runs.
    headless::Reset();
    ResetProgramState();
    headless::AdvanceClock(clockMs);
    // The pointer is shown and blend mode 1 set first, so the checks below prove GraphicsStart
    // changed them to hidden and mode 3.
    ShowPointer();
    SetBlendMode(1);
    GraphicsStart();
    EXPECT_TRUE(headless::PointerHidden());
    EXPECT_EQ(CurrentDrawState().blendMode, 3);
    EXPECT_EQ(State.ChuteInterval, 320);
    Pieces pieces = {{State.CurrentShape, State.CurrentColour}};
    // Eight items from the chute, each with the NextColour it leaves, after the piece in hand.
    for (int i = 0; i < 8; ++i) pieces.emplace_back(State.Chute.GetNextItem(), State.NextColour);
    return pieces;
  };
  const Pieces first = piecesAt(1000);
  // The same clock gives the same pieces; for 1000 and 2500 the pieces differ, so the seed depends
  // on the clock.
  EXPECT_EQ(piecesAt(1000), first);
  EXPECT_NE(piecesAt(2500), first);
}

TEST_F(GraphicsStartTest, ResetGameEndsTheGameAndKeepsThePieceInHandAndTheEffects) {
  FillBoard(3, 2);
  State.GameState = StatePlay, State.ChuteInterval = 200, State.ChuteCountdown = 17;
  State.GameOverCountdown = 12, State.PlayerScore = 900, State.ScoreText = "0000000900";
  State.CursorX = 4, State.CursorY = 6;
  State.CurrentShape = 9, State.CurrentColour = 6, State.Rotation = 3;
  State.NextShape = 11, State.NextColour = 2;
  State.RecycleCooldown = 40, State.RecycleAlpha = 0.3f;
  State.GhostAlpha = 0.5f, State.GhostAlphaRising = true;
  State.MenuSelection = 2, Records.HighScoreSlot = 4, Records.TypedName = "ANNA";
  State.Chute.InitialiseChute();
  State.Chute.AddItem(12);
  State.FallingBlocks.FallingItems.resize(3);
  State.GameFont.ScoreFloatList.resize(2);
  headless::PressKey(VkSpace);

  ResetGame();

  EXPECT_EQ(State.GameState, StateTitle);
  EXPECT_EQ(State.ChuteInterval, 320);
  EXPECT_EQ(State.ChuteCountdown, 0);
  // The game-over countdown goes to -1, not 0, and the chute interval back to 320, the value
  // GraphicsStart also sets.
  EXPECT_EQ(State.GameOverCountdown, -1);
  EXPECT_EQ(State.PlayerScore, 0);
  // The score text is emptied, not refilled with zeros.
  EXPECT_EQ(State.ScoreText, "");
  EXPECT_EQ(State.CursorX, 0);
  EXPECT_EQ(State.CursorY, 0);
  EXPECT_TRUE(BoardIsEmpty());

  EXPECT_EQ(State.CurrentShape, 9);
  EXPECT_EQ(State.CurrentColour, 6);
  EXPECT_EQ(State.Rotation, 3);
  EXPECT_EQ(State.NextShape, 11);
  EXPECT_EQ(State.NextColour, 2);
  EXPECT_EQ(State.RecycleCooldown, 40);
  EXPECT_EQ(State.RecycleAlpha, 0.3f);
  EXPECT_EQ(State.GhostAlpha, 0.5f);
  EXPECT_TRUE(State.GhostAlphaRising);
  EXPECT_EQ(State.MenuSelection, 2);
  EXPECT_EQ(Records.HighScoreSlot, 4);
  EXPECT_EQ(Records.TypedName, "ANNA");
  // The chute keeps its item and the falling blocks and score floats keep their entries; ResetGame
  // empties none of these lists.
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);
  EXPECT_EQ(State.FallingBlocks.FallingItems.size(), 3u);
  EXPECT_EQ(State.GameFont.ScoreFloatList.size(), 2u);
  EXPECT_EQ(KeyPressed(VkSpace), 1);  // pending input is not flushed
}

}  // namespace
