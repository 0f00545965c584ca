// The 10 by 10 board, the 18 pentomino shapes, and the playfield drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class ArenaClass {
 public:
  int32_t Tile = 0;  // 0 empty, 1..7 a colour
  int32_t Bonus = 0;
};

class PentominoClass {
 public:
  std::array<int32_t, 15> BlockData{};  // 3 rows of 5, row by row
  int32_t Width = 0;
  int32_t Height = 0;
};

void DefinePentomino(int32_t index, std::string_view pattern, int32_t width, int32_t height);
// Defines the 18 shapes of the game, indexes 0 to 17 in order.
void DefineAllPentominoes();
void DrawArena();
