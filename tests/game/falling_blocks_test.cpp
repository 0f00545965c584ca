// Square removal (order, points, pitch, chute interval) and the motion and
// lifetime of the falling blocks.
#include "game/falling_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

// Each test starts with the interval at 320, so the drop of one per removed square is checked
// against a known value.
class FallingBlocksTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenGraphics();
    State.ChuteInterval = 320;
  }
};

struct Area {
  int32_t left, top, width, height;
};

// Each cell gets colour (c + 2r) % 7 + 1, so column 3, row 2 is 1. Side neighbours never share a
// colour, so squares are found without matching colours.
void Fill(const Area& area) {
  for (int32_t c = area.left; c < area.left + area.width; ++c) {
    for (int32_t r = area.top; r < area.top + area.height; ++r) {
      State.Arena[c][r].Tile = (c + 2 * r) % 7 + 1;
    }
  }
}

int FilledCount() {
  int count = 0;
  for (const auto& column : State.Arena) {
    for (const auto& cell : column) count += cell.Tile != 0;
  }
  return count;
}

struct Float {
  std::string text;
  int32_t x, y;
};

// Every score text must carry a timer of 60.
std::vector<Float> Floats() {
  std::vector<Float> floats;
  for (const auto& f : State.GameFont.ScoreFloatList) {
    EXPECT_EQ(f.Timer, 60);
    floats.push_back({f.Value, f.X, f.Y});
  }
  return floats;
}

void ExpectFloats(const std::vector<Float>& expected) {
  const auto actual = Floats();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << "square " << i;
    EXPECT_EQ(actual[i].x, expected[i].x) << "square " << i;
    EXPECT_EQ(actual[i].y, expected[i].y) << "square " << i;
  }
}

TEST_F(FallingBlocksTest, AFullBoardGivesFourSquaresOfFiveWithAGrowingMultiplier) {
  Fill({0, 0, 10, 10});
  const auto before = State.Arena;
  RemoveSquares();

  // Each square scores side × side × 10 times its place in the removal order: 250 × (1 + 2 + 3 +
  // 4) = 2500. The interval falls by one per square, from 320 to 316.
  EXPECT_EQ(State.PlayerScore, 2500);
  EXPECT_EQ(State.ChuteInterval, 316);
  EXPECT_EQ(FilledCount(), 0);
  // A text sits on the cell at left + (side - 1) / 2 on a 78-pixel pitch from 3. Column 2 gives 3
  // + 2 × 78 = 159, and column 7 gives 549.
  ExpectFloats({{"250", 159, 159}, {"500", 549, 159}, {"750", 159, 549}, {"1000", 549, 549}});

  // One falling block per cell, square by square and row by row within a
  // square, starting on the 78-pixel pitch.
  const auto& items = State.FallingBlocks.FallingItems;
  ASSERT_EQ(items.size(), 100u);
  std::size_t n = 0;
  for (auto [left, top] : {std::pair{0, 0}, {5, 0}, {0, 5}, {5, 5}}) {
    for (int32_t r = top; r < top + 5; ++r) {
      for (int32_t c = left; c < left + 5; ++c, ++n) {
        EXPECT_EQ(items[n].X, 78.0f * c + 3) << "cell " << c << "," << r;
        EXPECT_EQ(items[n].Y, 78.0f * r + 3) << "cell " << c << "," << r;
        EXPECT_EQ(items[n].Colour, before[c][r].Tile) << "cell " << c << "," << r;
      }
    }
  }
  // The falling blocks use the 78 pitch too, so the last one starts at 3 + 9 × 78 = 705.
  EXPECT_EQ(items.back().X, 705.0f);  // the cell the board draws at (687, 687)
  EXPECT_EQ(items.back().Y, 705.0f);
}

TEST_F(FallingBlocksTest, SquaresAreFoundLargestSideFirstThenRowThenColumn) {
  struct Case {
    const char* name;
    std::vector<Area> filled;
    std::vector<Float> floats;
    int remaining;
  };
  // Sides of 2 do not score: the 42 cells of the first case hold 2 by 2 blocks and none are
  // removed. A later square's points are multiplied by its place, so a 3 by 3 found second gives
  // 90 × 2 = 180.
  const Case cases[] = {
      {"no full square", {{0, 0, 2, 10}, {0, 0, 10, 2}, {4, 4, 3, 2}}, {}, 42},
      {"a 5 by 5 scores once", {{2, 1, 5, 5}}, {{"250", 315, 237}}, 0},
      {"6 by 5: only its left 5 by 5", {{1, 0, 6, 5}}, {{"250", 237, 159}}, 5},
      {"a 4 by 4", {{1, 2, 4, 4}}, {{"160", 159, 237}}, 0},
      {"5 by 5 before an earlier 3 by 3",
       {{0, 0, 3, 3}, {5, 5, 5, 5}},
       {{"250", 549, 549}, {"180", 81, 81}},
       0},
      {"two 3 by 3: the upper first",
       {{6, 0, 3, 3}, {0, 5, 3, 3}},
       {{"90", 549, 81}, {"180", 81, 471}},
       0},
      {"two 3 by 3 on one row: the left first",
       {{6, 2, 3, 3}, {1, 2, 3, 3}},
       {{"90", 159, 237}, {"180", 549, 237}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGame();
    State.GameFont.ScoreFloatList.clear();
    State.FallingBlocks.FallingItems.clear();
    for (const Area& area : c.filled) Fill(area);
    const int before = FilledCount();
    RemoveSquares();
    ExpectFloats(c.floats);
    int points = 0;
    for (const Float& f : c.floats) points += std::stoi(f.text);
    EXPECT_EQ(State.PlayerScore, points);
    // The interval falls by one per square from the fixture's 320.
    EXPECT_EQ(State.ChuteInterval, 320 - static_cast<int64_t>(c.floats.size()));
    EXPECT_EQ(FilledCount(), c.remaining);
    // Each removed cell becomes exactly one falling block.
    EXPECT_EQ(State.FallingBlocks.FallingItems.size(),
              static_cast<std::size_t>(before - c.remaining));
  }
}

TEST_F(FallingBlocksTest, TextsFollowTheDesignFactorsButBlocksStayInWindowPixels) {
  Kit.ScaleX = 0.5f;
  Kit.ScaleY = 2.0f;
  Fill({1, 2, 4, 4});
  RemoveSquares();
  ExpectFloats({{"160", 79, 474}});  // (159 × 0.5, 237 × 2), truncated
  // Only the texts scale. The block for column 1, row 2 starts at the unscaled (3 + 78, 3 + 2 ×
  // 78).
  EXPECT_EQ(State.FallingBlocks.FallingItems.front().X, 81.0f);
  EXPECT_EQ(State.FallingBlocks.FallingItems.front().Y, 159.0f);
}

TEST_F(FallingBlocksTest, TheChuteIntervalNeverDropsBelowSixty) {
  // One square lowers the interval by one but not below 60, so both 60 and 61 end at 60.
  for (auto [before, after] : {std::pair<int64_t, int64_t>{60, 60}, {61, 60}, {62, 61}}) {
    ResetGame();
    State.ChuteInterval = before;
    Fill({0, 0, 3, 3});
    RemoveSquares();
    EXPECT_EQ(State.ChuteInterval, after) << "from " << before;
  }
}

TEST_F(FallingBlocksTest, ABlockTakesItsFiveRandomDrawsInOrder) {
  SeedRandom(1234);
  float r[5];
  // Reseeding replays the five draws the call below makes, so its fields can be matched exactly.
  for (float& value : r) value = RandomFloat(2.0f, 0.0f);
  SeedRandom(1234);
  State.FallingBlocks.AddFallingItem(81, 159, 4);
  const FallingPieceType& piece = State.FallingBlocks.FallingItems.at(0);
  EXPECT_EQ(piece.Colour, 4);
  EXPECT_EQ(piece.X, 81.0f);
  EXPECT_EQ(piece.Y, 159.0f);
  // The first draw minus the second gives the X speed, and the third draw alone gives the Y speed.
  // The fourth minus the fifth gives the turn.
  EXPECT_EQ(piece.XVelocity, r[0] - r[1]);
  EXPECT_EQ(piece.YVelocity, r[2]);
  EXPECT_EQ(piece.Rotation, 0.0f);
  EXPECT_EQ(piece.RotateAngle, r[3] - r[4]);
}

TEST_F(FallingBlocksTest, ABlockMovesBeforeItIsDrawnAndTurnsAboutItsCorner) {
  State.FallingBlocks.FallingItems.push_back({3, 100.0f, 200.0f, 1.5f, 0.75f, 10.0f, -2.0f});
  State.FallingBlocks.RenderFallingItems();
  const auto calls = headless::TakeDrawCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].image, AssetPath("cyan.png"));
  // The block moves before it is drawn: X is 100 - 1.5, Y is 200 + 0.75, and the rotation is 10 -
  // (-2).
  EXPECT_EQ(calls[0].x, 98.5f);
  EXPECT_EQ(calls[0].y, 200.75f);
  EXPECT_EQ(calls[0].rotation, 12.0f);
  EXPECT_FALSE(calls[0].centred);
  // Gravity of 0.1 is added after the move, so this frame still used 0.75.
  EXPECT_EQ(State.FallingBlocks.FallingItems[0].YVelocity, 0.75f + 0.1f);

  // The rotation is put back to 0 after the walk.
  DrawImageFrame(State.BlockImages[1], 0, 0, 0);
  EXPECT_EQ(headless::TakeDrawCalls().at(0).rotation, 0.0f);
}

TEST_F(FallingBlocksTest, ABlockLeavesOnlyOnceBelowTheWindowBottomPlusOneHundred) {
  // A block is dropped only once its Y is past this line. The sides are never checked.
  const float line = static_cast<float>(WindowHeight() + 100);
  auto& items = State.FallingBlocks.FallingItems;
  items.push_back({1, 50.0f, line, 0, 0, 0, 0});            // exactly on the line: stays
  items.push_back({2, 60.0f, line - 0.5f, 0, 1.0f, 0, 0});  // passes it now
  items.push_back({3, -500.0f, 10.0f, 0, 0, 0, 0});         // out at the side: stays
  State.FallingBlocks.RenderFallingItems();
  // The second block reaches line + 0.5 and is drawn before it is dropped.
  EXPECT_EQ(headless::TakeDrawCalls().size(), 3u);  // the leaving block is drawn a last time
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Colour, 1);
  EXPECT_EQ(items[1].Colour, 3);

  State.FallingBlocks.RenderFallingItems();  // the first now falls 0.1 past the line
  EXPECT_EQ(headless::TakeDrawCalls().size(), 2u);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Colour, 3);
}

TEST_F(FallingBlocksTest, AnEmptyListOnlyPutsTheRotationBack) {
  // Even with no blocks, the walk ends by setting the rotation back to 0.
  SetDrawRotation(45);
  State.FallingBlocks.RenderFallingItems();
  EXPECT_TRUE(headless::TakeDrawCalls().empty());
  DrawImageFrame(State.BlockImages[1], 0, 0, 0);
  EXPECT_EQ(headless::TakeDrawCalls().at(0).rotation, 0.0f);
}

}  // namespace
