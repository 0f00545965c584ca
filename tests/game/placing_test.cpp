// The rotation mapping, the cursor bounds, placing, and the pulsing piece
// drawn under the cursor.
#include "game/placing.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/arena.h"
#include "game_fixture.h"

namespace {

using Cells = std::set<std::pair<int32_t, int32_t>>;  // [column, row]

// Opens the window and runs OnCreate before each test, so DrawPentomino has its gray block image
// and the record starts empty.
class PlacingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenGraphics();
  }
};

// Scans the 10 by 10 board and returns each (column, row) whose Tile is not 0; bonuses are
// ignored.
Cells FilledCells() {
  Cells cells;
  for (int32_t c = 0; c < 10; ++c) {
    for (int32_t r = 0; r < 10; ++r) {
      if (State.Arena[c][r].Tile != 0) cells.insert({c, r});
    }
  }
  return cells;
}

TEST_F(PlacingTest, ClampingAndTheCellsEachRotationCovers) {
  struct Case {
    int32_t shape, rotation;
    std::pair<int32_t, int32_t> cursor, clamped;
    Cells covered;
  };
  // The rotations map pattern row r, column c about the anchor (x, y) to: 0 gives (x + r, y - c),
  // 1 gives (x + c, y + r), 2 gives (x - r, y + c), 3 gives (x - c, y - r). For shape 3 at
  // rotation 0 and cursor (12, 20) the cells need x + 1 <= 9, y <= 9 and y - 3 >= 0, so the cursor
  // clamps to (8, 9).
  const Case cases[] = {
      {0, 0, {0, 0}, {0, 4}, {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
      {0, 1, {7, 9}, {5, 9}, {{5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}}},
      {13, 1, {-1, 12}, {0, 7}, {{1, 7}, {0, 8}, {1, 8}, {2, 8}, {1, 9}}},
      {0, 3, {3, 3}, {4, 3}, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
      // Shape 3 (rows 11110 and 00010) about the anchor (5, 5).
      {3, 1, {5, 5}, {5, 5}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {8, 6}}},
      {3, 2, {5, 5}, {5, 5}, {{5, 5}, {5, 6}, {5, 7}, {5, 8}, {4, 8}}},
      {3, 3, {5, 5}, {5, 5}, {{5, 5}, {4, 5}, {3, 5}, {2, 5}, {2, 4}}},
      {3, 0, {5, 5}, {5, 5}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}, {6, 2}}},
      // Its width 4 and height 2 against the far edges, one rotation each.
      {3, 0, {12, 20}, {8, 9}, {{8, 9}, {8, 8}, {8, 7}, {8, 6}, {9, 6}}},
      {3, 1, {12, 20}, {6, 8}, {{6, 8}, {7, 8}, {8, 8}, {9, 8}, {9, 9}}},
      {3, 2, {0, 9}, {1, 6}, {{1, 6}, {1, 7}, {1, 8}, {1, 9}, {0, 9}}},
      {3, 3, {20, -5}, {9, 1}, {{9, 1}, {8, 1}, {7, 1}, {6, 1}, {6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << c.shape << " rotation " << c.rotation
                                      << " cursor " << c.cursor.first << "," << c.cursor.second);
    ResetGame();
    State.CurrentShape = c.shape;
    State.CurrentColour = 5;
    State.Rotation = c.rotation;
    State.CursorX = c.cursor.first;
    State.CursorY = c.cursor.second;
    ClampCursor();
    EXPECT_EQ(std::pair(State.CursorX, State.CursorY), c.clamped);

    // Placing at the clamped anchor returns 1 and writes the current colour, 5, into each cell.
    EXPECT_EQ(PlacePentomino(State.CursorX, State.CursorY, State.Rotation), 1);
    EXPECT_EQ(FilledCells(), c.covered);
    for (auto [column, row] : c.covered) EXPECT_EQ(State.Arena[column][row].Tile, 5);

    // The piece under the cursor clamps the same way and covers the same cells, in gray.
    State.CursorX = c.cursor.first;
    State.CursorY = c.cursor.second;
    // The cursor was set back to the unclamped point, so DrawPentomino must clamp on its own to
    // match.
    headless::TakeDrawCalls();
    DrawPentomino();
    Cells drawn;
    for (const auto& call : headless::TakeDrawCalls()) {
      EXPECT_EQ(call.image, AssetPath("gray.png"));
      // Each block is drawn at 3 + 76 times its cell, so cell (5, 9) is at (383, 687); the
      // remainder checks below reject any point off that grid.
      drawn.insert({static_cast<int32_t>(call.x - 3) / 76, static_cast<int32_t>(call.y - 3) / 76});
      EXPECT_EQ(static_cast<int32_t>(call.x - 3) % 76, 0);
      EXPECT_EQ(static_cast<int32_t>(call.y - 3) % 76, 0);
    }
    EXPECT_EQ(drawn, c.covered);
  }
}

// For every shape, rotation and anchor from -5 to 14, ClampCursor must leave the anchor unmoved
// exactly when every filled cell of the pattern lands on the board.
TEST_F(PlacingTest, TheClampRangesAreExactlyTheAnchorsThatKeepThePieceOnTheBoard) {
  for (int32_t shape = 0; shape < 18; ++shape) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      for (int32_t x = -5; x < 15; ++x) {
        for (int32_t y = -5; y < 15; ++y) {
          bool onBoard = true;
          const PentominoClass& pattern = State.Pentominoes[shape];
          // The pattern holds 3 rows of 5; entry i is row i / 5, column i % 5, and only entries
          // equal to 1 are cells.
          for (int32_t i = 0; i < 15; ++i) {
            if (pattern.BlockData[i] != 1) continue;
            const BoardCell cell = MapPatternCell(x, y, rotation, i / 5, i % 5);
            onBoard &= cell.column >= 0 && cell.column < 10 && cell.row >= 0 && cell.row < 10;
          }
          State.CurrentShape = shape, State.Rotation = rotation;
          State.CursorX = x, State.CursorY = y;
          ClampCursor();
          const bool unchanged = State.CursorX == x && State.CursorY == y;
          ASSERT_EQ(unchanged, onBoard)
              << "shape " << shape << " rotation " << rotation << " anchor " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(PlacingTest, APlacementOverATakenCellChangesNothing) {
  State.CurrentShape = 0;
  State.CurrentColour = 4;
  State.Arena[7][3].Tile = 2;  // the last of the five cells the piece would take
  // Shape 0 at rotation 1 from (3, 3) would take (3, 3) to (7, 3); the taken last cell refuses the
  // whole piece, so the first four are not written either.
  EXPECT_EQ(PlacePentomino(3, 3, 1), 0);
  EXPECT_EQ(FilledCells(), (Cells{{7, 3}}));
  EXPECT_EQ(State.Arena[7][3].Tile, 2);
}

TEST_F(PlacingTest, AnAnchorOffTheBoardIsRefusedWithoutWritingOutsideIt) {
  State.CurrentShape = 0;
  State.CurrentColour = 4;
  // At rotation 1 from column 7 the piece would reach column 11, and at rotation 0 from row 0 it
  // would reach row -4; both return 0 instead of being clamped.
  EXPECT_EQ(PlacePentomino(7, 0, 1), 0);
  EXPECT_EQ(PlacePentomino(0, 0, 0), 0);
  EXPECT_TRUE(FilledCells().empty());
}

TEST_F(PlacingTest, ARotationOutsideZeroToThreeStopsTheProgram) {
  State.CurrentShape = 0;
  for (int32_t rotation : {-1, 4}) {
    State.Rotation = rotation;
    State.CursorX = -3, State.CursorY = 20;
    EXPECT_THROW(ClampCursor(), RunTimeError);
    EXPECT_EQ(State.CursorX, -3);  // raised before the cursor moved
    EXPECT_EQ(State.CursorY, 20);
    try {
      PlacePentomino(2, 2, rotation);
      ADD_FAILURE() << "rotation " << rotation << " was placed";
    } catch (const RunTimeError& error) {
      EXPECT_NE(std::string(error.what()).find("SHOULD NOT HAPPEN"), std::string::npos);
    }
    EXPECT_TRUE(FilledCells().empty());
  }
}

TEST_F(PlacingTest, ThePieceUnderTheCursorPulsesThroughATwentyCallCycle) {
  // The float steps of 0.1 from 1.0 down past 0 and back, as 32-bit values.
  const std::vector<float> falling = {1.0f,         0.899999976f, 0.799999952f, 0.699999928f,
                                      0.599999905f, 0.499999911f, 0.399999917f, 0.299999923f,
                                      0.199999928f, 0.099999927f};
  // Ten falling values, the one just below zero, then the rising ones from 0.0999... up to
  // 0.8999...; 1.0 is not repeated because the next cycle opens with it, giving 20.
  std::vector<float> cycle = falling;
  cycle.push_back(-7.4505806e-08f);
  for (std::size_t i = falling.size() - 1; i >= 1; --i) cycle.push_back(falling[i]);
  ASSERT_EQ(cycle.size(), 20u);

  // Two whole cycles and the start of a third: the turns repeat exactly.
  State.CurrentColour = 5;
  for (std::size_t call = 0; call < 41; ++call) {
    const float expected = cycle[call % 20];
    // Checked before each draw: the alpha drawn is the value held before the call steps it,
    // clamped at 0 for the value just below zero.
    ASSERT_EQ(State.GhostAlpha, expected) << "call " << call + 1;
    DrawPentomino();
    const auto calls = headless::TakeDrawCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].alpha, std::max(0.0f, expected)) << "call " << call + 1;
  }
  // It leaves the alpha at 1 for what is drawn next.
  DrawImageFrame(State.BlockImages[1], 0, 0, 0);
  EXPECT_EQ(headless::TakeDrawCalls().at(0).alpha, 1.0f);
}

}  // namespace
