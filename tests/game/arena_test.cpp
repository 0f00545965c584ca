// The shape table, DefinePentomino, and where DrawArena puts the playfield.
#include "game/arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "game_fixture.h"

namespace {

// Only renames GameTest, so these tests share its fixture under their own suite name.
class ArenaTest : public GameTest {};

using Cells = std::set<std::pair<int, int>>;  // (row, column)

// Reads BlockData as three rows of five, so index 8 is row 1, column 3. Only an entry of exactly 1
// counts as a cell.
Cells CellsOf(const PentominoClass& shape) {
  Cells cells;
  for (int i = 0; i < 15; ++i) {
    if (shape.BlockData[i] == 1) cells.insert({i / 5, i % 5});
  }
  return cells;
}

// Shifts the cells so the smallest row and column become 0: {(1, 2), (2, 3)} gives {(0, 0), (1,
// 1)}. 99 is above any row or column these shapes or their turns reach.
Cells MovedToOrigin(const Cells& cells) {
  int top = 99, left = 99;
  for (auto [r, c] : cells) top = std::min(top, r), left = std::min(left, c);
  Cells moved;
  for (auto [r, c] : cells) moved.insert({r - top, c - left});
  return moved;
}

// The same cells under whichever quarter turn sorts first: equal for two
// shapes exactly when one is a turn of the other.
Cells UpToTurns(Cells cells) {
  Cells best = MovedToOrigin(cells);
  for (int turn = 0; turn < 3; ++turn) {
    Cells turned;
    // Mapping (r, c) to (c, -r) is a quarter turn, and MovedToOrigin removes the negative columns
    // it makes. There is no flip, so a shape and its mirror image stay different.
    for (auto [r, c] : cells) turned.insert({c, -r});
    cells = turned;
    // std::min compares sets lexicographically, so best ends as the smallest of the four shifted
    // turns, whatever orientation the shape started in.
    best = std::min(best, MovedToOrigin(cells));
  }
  return best;
}

// Flood fill over side neighbours from the first cell, so diagonal contact does not join cells.
// cells must not be empty, since its first element is read.
bool Connected(const Cells& cells) {
  Cells reached = {*cells.begin()};
  std::vector<std::pair<int, int>> todo = {*cells.begin()};
  while (!todo.empty()) {
    auto [r, c] = todo.back();
    todo.pop_back();
    for (auto next : {std::pair{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}}) {
      // insert(...).second is true only the first time a cell is reached, so each cell is queued
      // at most once and the walk ends.
      if (cells.count(next) && reached.insert(next).second) todo.push_back(next);
    }
  }
  return reached.size() == cells.size();
}

TEST_F(ArenaTest, TheTableHoldsEachOneSidedPentominoOnceFillingItsBox) {
  DefineAllPentominoes();
  std::set<Cells> distinct;
  for (int i = 0; i < 18; ++i) {
    const PentominoClass& shape = State.Pentominoes[i];
    const Cells cells = CellsOf(shape);
    ASSERT_EQ(cells.size(), 5u) << "shape " << i;
    EXPECT_TRUE(Connected(cells)) << "shape " << i;
    int rows = 0, columns = 0;
    for (auto [r, c] : cells) rows = std::max(rows, r + 1), columns = std::max(columns, c + 1);
    // Top-left corner and its box filled to the edges: the cursor bounds rely on it.
    EXPECT_EQ(MovedToOrigin(cells), cells) << "shape " << i;
    EXPECT_EQ(shape.Width, columns) << "shape " << i;
    EXPECT_EQ(shape.Height, rows) << "shape " << i;
    distinct.insert(UpToTurns(cells));
  }
  // UpToTurns merges turns but not flips, so the six pentominoes that differ from their mirror
  // image count twice: 12 free shapes give 18.
  EXPECT_EQ(distinct.size(), 18u);  // all 18 one-sided pentominoes

  // Each mirrored entry is the one before it flipped top to bottom.
  for (int i : {2, 4, 6, 8, 15, 17}) {
    const PentominoClass& mirrored = State.Pentominoes[i];
    const PentominoClass& plain = State.Pentominoes[i - 1];
    ASSERT_EQ(mirrored.Height, plain.Height);
    for (int r = 0; r < plain.Height; ++r) {
      for (int c = 0; c < 5; ++c) {
        // For entries 3 and 4, both of height 2, row 0 of entry 4 must equal row 1 of entry 3,
        // which is 00010.
        EXPECT_EQ(mirrored.BlockData[r * 5 + c], plain.BlockData[(plain.Height - 1 - r) * 5 + c])
            << "shape " << i << " row " << r << " column " << c;
      }
    }
  }
  // The shapes that the other tests and the chute example name.
  EXPECT_EQ(CellsOf(State.Pentominoes[0]), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  EXPECT_EQ(CellsOf(State.Pentominoes[3]), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}));
}

TEST_F(ArenaTest, EveryShapeHasItsPatternWidthAndHeight) {
  const struct {
    const char* pattern;
    int32_t width, height;
  } table[18] = {
      {"111110000000000", 5, 1},  // I
      {"100001110001000", 3, 3},  // F
      {"010001110010000", 3, 3},  // F, mirrored
      {"111100001000000", 4, 2},  // L
      {"000101111000000", 4, 2},  // L, mirrored
      {"111000110000000", 3, 2},  // P
      {"011001110000000", 3, 2},  // P, mirrored
      {"111000011000000", 4, 2},  // N
      {"001101110000000", 4, 2},  // N, mirrored
      {"100001110010000", 3, 3},  // T
      {"110000100011000", 2, 3},  // U
      {"111000010000100", 3, 3},  // V
      {"110000110000100", 3, 3},  // W
      {"010001110001000", 3, 3},  // X
      {"111100010000000", 4, 2},  // Y
      {"001001111000000", 4, 2},  // Y, mirrored
      {"100001110000100", 3, 3},  // Z
      {"001001110010000", 3, 3},  // Z, mirrored
  };
  DefineAllPentominoes();
  for (int i = 0; i < 18; ++i) {
    const PentominoClass& shape = State.Pentominoes[i];
    std::string pattern;
    for (int32_t cell : shape.BlockData) pattern += cell == 1 ? '1' : '0';
    EXPECT_EQ(pattern, table[i].pattern) << "shape " << i;
    EXPECT_EQ(shape.Width, table[i].width) << "shape " << i;
    EXPECT_EQ(shape.Height, table[i].height) << "shape " << i;
  }
}

TEST_F(ArenaTest, DefinePentominoTakesOnlyOnesAndReplacesTheSlot) {
  DefinePentomino(13, "010001110001000", 3, 3);
  EXPECT_EQ(State.Pentominoes[13].BlockData,
            (std::array<int32_t, 15>{0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(State.Pentominoes[13].Width, 3);
  EXPECT_EQ(State.Pentominoes[13].Height, 3);

  // Anything but "1" is empty; the size is taken as given; a redefinition leaves
  // nothing of the first shape.
  DefinePentomino(13, "1 a0x1", 7, 1);
  // Only characters 0 and 5 of "1 a0x1" are 1, so only entries 0 and 5 are set. Every other entry
  // is 0, including the rest of the X and the positions past the six characters.
  EXPECT_EQ(State.Pentominoes[13].BlockData,
            (std::array<int32_t, 15>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The width is stored as given, even though a row has only five columns.
  EXPECT_EQ(State.Pentominoes[13].Width, 7);
  EXPECT_EQ(State.Pentominoes[13].Height, 1);
}

TEST_F(ArenaTest, AnEmptyBoardDrawsTheBackdropPanelsAndBackingOnly) {
  OpenGraphics();
  DrawArena();
  const auto calls = headless::TakeDrawCalls();
  // With no tile set there are four calls: the backdrop, two panels and the backing. The later
  // tests find their tiles from call 4 on.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].image, AssetPath("background.png"));
  EXPECT_EQ(calls[0].x, 0);
  EXPECT_EQ(calls[0].y, 0);

  using Kind = headless::DrawCall::Kind;
  // The board panel is 760 square, which is ten 76-pixel cells from (3, 3).
  const struct { float x, y, width, height; } panels[] = {{3, 3, 760, 760}, {799, 47, 194, 674}};
  for (int i = 0; i < 2; ++i) {
    const auto& panel = calls[1 + i];
    EXPECT_EQ(panel.kind, Kind::Rect);
    EXPECT_EQ(panel.x, panels[i].x);
    EXPECT_EQ(panel.y, panels[i].y);
    EXPECT_EQ(panel.width, panels[i].width);
    EXPECT_EQ(panel.height, panels[i].height);
    EXPECT_EQ(panel.red + panel.green + panel.blue, 0);
    EXPECT_EQ(panel.alpha, 0.25f);
  }
  EXPECT_EQ(calls[3].image, AssetPath("backing.png"));
  EXPECT_EQ(calls[3].red, 255);
  EXPECT_EQ(calls[3].blue, 255);
  EXPECT_EQ(calls[3].alpha, 1.0f);
}

TEST_F(ArenaTest, BlocksSitOnTheBoardCellsRowByRow) {
  OpenGraphics();
  // Arena is indexed [column][row]: [2][5] draws at (3 + 2 × 76, 3 + 5 × 76) = (155, 383).
  State.Arena[2][5].Tile = 3;
  State.Arena[9][9].Tile = 7;
  State.Arena[8][0].Tile = 1;
  DrawArena();
  const auto calls = headless::TakeDrawCalls();
  ASSERT_EQ(calls.size(), 7u);
  const struct {
    std::string_view file;
    float x, y;
  } expected[] = {{"red.png", 611, 3}, {"cyan.png", 155, 383}, {"yellow.png", 687, 687}};
  // Tiles are drawn row by row. Row 0's [8][0] comes first (red, colour 1), then row 5 (cyan, 3),
  // then row 9 (yellow, 7).
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[4 + i].image, AssetPath(expected[i].file));
    EXPECT_EQ(calls[4 + i].x, expected[i].x);
    EXPECT_EQ(calls[4 + i].y, expected[i].y);
  }
}

TEST_F(ArenaTest, BlockPointsFollowTheDesignFactorsAndSizesTheDrawScale) {
  OpenGraphics();
  Kit.ScaleX = 0.5f;
  Kit.ScaleY = 0.75f;
  State.Arena[2][5].Tile = 3;
  DrawArena();
  const auto calls = headless::TakeDrawCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].x, 0);  // the backdrop stays at the window's corner
  EXPECT_EQ(calls[0].scaleX, 0.5f);
  // Tile points scale with Kit: (155, 383) becomes (155 × 0.5, 383 × 0.75) = (77.5, 287.25).
  EXPECT_EQ(calls[4].x, 77.5f);
  EXPECT_EQ(calls[4].y, 287.25f);
  EXPECT_EQ(calls[4].scaleY, 0.75f);
}

TEST_F(ArenaTest, AColourWithoutAnImageIsReportedAndSkipped) {
  OpenGraphics();
  // Colour 6 at the first cell has no image, so it prints the message and draws nothing. Colour 2
  // after it still draws blue.png as call 4.
  State.BlockImages[6] = nullptr;
  State.Arena[0][0].Tile = 6;
  State.Arena[1][0].Tile = 2;
  DrawArena();
  const auto calls = headless::TakeDrawCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[4].image, AssetPath("blue.png"));
  EXPECT_EQ(headless::TakeOutput(), "ERROR: Image :6 called when it shouldnt have been\n");
}

}  // namespace
