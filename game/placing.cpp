// The piece in hand: where each rotation puts the pattern's cells, the cursor
// bounds, placing on the board and the pulsing gray piece under the cursor.
#include "game/placing.h"

#include <algorithm>

#include "game/program_state.h"

namespace {

void RequireValidRotation(int32_t rotation) {
  if (rotation < 0 || rotation > 3) RaiseRunTimeError("SHOULD NOT HAPPEN");
}

bool OnBoard(const BoardCell& cell) {
  return cell.column >= 0 && cell.column < 10 && cell.row >= 0 && cell.row < 10;
}

// Calls visit(cell) for every block of the current shape at the anchor, pattern
// column by column and row by row within a column; stops when visit returns false.
template <typename Visit>
bool ForEachPieceCell(int32_t x, int32_t y, int32_t rotation, Visit visit) {
  const PentominoClass& shape = State.Pentominoes[State.CurrentShape];
  for (int32_t c = 0; c < 5; ++c) {
    for (int32_t r = 0; r < 3; ++r) {
      if (shape.BlockData[r * 5 + c] != 1) continue;
      if (!visit(MapPatternCell(x, y, rotation, r, c))) return false;
    }
  }
  return true;
}

}  // namespace

BoardCell MapPatternCell(int32_t x, int32_t y, int32_t rotation, int32_t r, int32_t c) {
  switch (rotation) {
    case 0:
      return {x + r, y - c};  // a quarter turn anticlockwise
    case 1:
      return {x + c, y + r};  // as written
    case 2:
      return {x - r, y + c};  // a quarter turn clockwise
    case 3:
      return {x - c, y - r};  // a half turn
  }
  RaiseRunTimeError("SHOULD NOT HAPPEN");
}

void ClampCursor() {
  RequireValidRotation(State.Rotation);
  const PentominoClass& shape = State.Pentominoes[State.CurrentShape];
  const int32_t w = shape.Width;
  const int32_t h = shape.Height;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  switch (State.Rotation) {
    case 0:
      minX = 0, maxX = 10 - h, minY = w - 1, maxY = 9;
      break;
    case 1:
      minX = 0, maxX = 10 - w, minY = 0, maxY = 10 - h;
      break;
    case 2:
      minX = h - 1, maxX = 9, minY = 0, maxY = 10 - w;
      break;
    case 3:
      minX = w - 1, maxX = 9, minY = h - 1, maxY = 9;
      break;
  }
  // Below its range a coordinate takes the lower bound, above it the upper.
  State.CursorX = std::min(std::max(State.CursorX, minX), maxX);
  State.CursorY = std::min(std::max(State.CursorY, minY), maxY);
}

int32_t PlacePentomino(int32_t x, int32_t y, int32_t rotation) {
  RequireValidRotation(rotation);
  // A cell off the board counts as taken: the callers clamp first, so this only
  // keeps a wrong anchor from writing outside the grid.
  const bool fits = ForEachPieceCell(x, y, rotation, [](const BoardCell& cell) {
    return OnBoard(cell) && State.Arena[cell.column][cell.row].Tile == 0;
  });
  if (!fits) return 0;
  ForEachPieceCell(x, y, rotation, [](const BoardCell& cell) {
    State.Arena[cell.column][cell.row].Tile = State.CurrentColour;
    return true;
  });
  return 1;
}

void DrawPentomino() {
  ClampCursor();
  SetDrawScale(Kit.ScaleX, Kit.ScaleY);

  // The pulse steps by the float 0.1 and turns at 0.1 and 0.9: a cycle of 20
  // calls that dips just below 0 once (drawn invisible).
  const float a = State.GhostAlpha;
  SetDrawAlpha(a);
  if (!State.GhostAlphaRising) {
    State.GhostAlpha = a - 0.1f;
    if (a <= 0.1f) State.GhostAlphaRising = true;
  } else {
    State.GhostAlpha = a + 0.1f;
    if (a >= 0.9f) State.GhostAlphaRising = false;
  }

  // Always the gray block: the colour shows once the piece is placed.
  ForEachPieceCell(State.CursorX, State.CursorY, State.Rotation, [](const BoardCell& cell) {
    DrawImageFrame(State.BlockImages[0], static_cast<float>(cell.column * 76 + 3) * Kit.ScaleX,
                   static_cast<float>(cell.row * 76 + 3) * Kit.ScaleY, 0);
    return true;
  });
  SetDrawAlpha(1.0f);
}
