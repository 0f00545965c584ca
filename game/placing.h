// The piece in hand at the cursor: rotation mapping, clamping, placing and the
// pulsing gray piece drawn under the cursor.
#pragma once

#include <cstdint>

struct BoardCell {
  int32_t column;
  int32_t row;
};

// The board cell that pattern cell (row r, column c) covers with the anchor at (x, y).
BoardCell MapPatternCell(int32_t x, int32_t y, int32_t rotation, int32_t r, int32_t c);
void ClampCursor();
int32_t PlacePentomino(int32_t x, int32_t y, int32_t rotation);
void DrawPentomino();
