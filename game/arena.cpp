// The board's drawing and the table of the 18 pentomino shapes.
#include "game/arena.h"

#include <algorithm>
#include <string>

#include "game/program_state.h"

void DefinePentomino(int32_t index, std::string_view pattern, int32_t width, int32_t height) {
  PentominoClass& shape = State.Pentominoes[index];
  shape = PentominoClass{};
  // Width and height are taken as given, not worked out from the pattern.
  shape.Width = width;
  shape.Height = height;
  const std::size_t length = std::min(pattern.size(), shape.BlockData.size());
  for (std::size_t i = 0; i < length; ++i) shape.BlockData[i] = pattern[i] == '1' ? 1 : 0;
}

void DefineAllPentominoes() {
  // Three rows of five, row by row; each pattern fills its width by height box.
  DefinePentomino(0, "111110000000000", 5, 1);   // I
  DefinePentomino(1, "100001110001000", 3, 3);   // F
  DefinePentomino(2, "010001110010000", 3, 3);   // F, mirrored
  DefinePentomino(3, "111100001000000", 4, 2);   // L
  DefinePentomino(4, "000101111000000", 4, 2);   // L, mirrored
  DefinePentomino(5, "111000110000000", 3, 2);   // P
  DefinePentomino(6, "011001110000000", 3, 2);   // P, mirrored
  DefinePentomino(7, "111000011000000", 4, 2);   // N
  DefinePentomino(8, "001101110000000", 4, 2);   // N, mirrored
  DefinePentomino(9, "100001110010000", 3, 3);   // T
  DefinePentomino(10, "110000100011000", 2, 3);  // U
  DefinePentomino(11, "111000010000100", 3, 3);  // V
  DefinePentomino(12, "110000110000100", 3, 3);  // W
  DefinePentomino(13, "010001110001000", 3, 3);  // X
  DefinePentomino(14, "111100010000000", 4, 2);  // Y
  DefinePentomino(15, "001001111000000", 4, 2);  // Y, mirrored
  DefinePentomino(16, "100001110000100", 3, 3);  // Z
  DefinePentomino(17, "001001110010000", 3, 3);  // Z, mirrored
}

void DrawArena() {
  const float scaleX = Kit.ScaleX;
  const float scaleY = Kit.ScaleY;
  SetDrawScale(scaleX, scaleY);
  DrawImageFrame(State.BackgroundImage, 0, 0, 0);

  // Darkened panels under the board and the chute.
  SetDrawColour(0, 0, 0);
  SetDrawAlpha(0.25f);
  FillRect(3, 3, 760, 760);
  FillRect(799, 47, 194, 674);
  SetDrawColour(255, 255, 255);
  SetDrawAlpha(1.0f);
  DrawImageFrame(State.BackingImage, 0, 0, 0);

  for (int32_t row = 0; row < 10; ++row) {
    for (int32_t column = 0; column < 10; ++column) {
      const int32_t tile = State.Arena[column][row].Tile;
      if (tile <= 0) continue;
      const bool hasImage = tile < static_cast<int32_t>(State.BlockImages.size()) &&
                            State.BlockImages[tile] != nullptr;
      if (!hasImage) {
        PrintLine("ERROR: Image :" + std::to_string(tile) + " called when it shouldnt have been");
        continue;
      }
      // Points in design space, scaled explicitly; the draw scale sizes the image.
      DrawImageFrame(State.BlockImages[tile], static_cast<float>(column * 76 + 3) * scaleX,
                     static_cast<float>(row * 76 + 3) * scaleY, 0);
    }
  }
}
