// Square removal and scoring after a placement, and the blocks that tumble
// out of the window afterwards.
#include "game/falling_blocks.h"

#include <string>

#include "game/program_state.h"

namespace {

bool SquareIsFull(int32_t left, int32_t top, int32_t side) {
  for (int32_t c = left; c < left + side; ++c) {
    for (int32_t r = top; r < top + side; ++r) {
      if (State.Arena[c][r].Tile <= 0) return false;
    }
  }
  return true;
}

}  // namespace

void RemoveSquares() {
  // Each further square of the same call is worth more.
  int32_t multiplier = 1;
  for (const int32_t side : {5, 4, 3}) {
    for (int32_t top = 0; top <= 10 - side; ++top) {
      for (int32_t left = 0; left <= 10 - side; ++left) {
        if (!SquareIsFull(left, top, side)) continue;

        const int32_t points = side * side * multiplier * 10;
        State.PlayerScore += points;
        // The effects sit on a 78-pixel pitch, not the board's 76; the text
        // starts at the corner of the square's middle cell.
        const int32_t middle = 78 * ((side - 1) / 2);
        State.GameFont.CreateScoreFloat(static_cast<float>(middle + 78 * left + 3) * Kit.ScaleX,
                                        static_cast<float>(middle + 78 * top + 3) * Kit.ScaleY,
                                        std::to_string(points), 60);
        ++multiplier;
        State.ChuteInterval -= 1;
        if (State.ChuteInterval <= 59) State.ChuteInterval = 60;

        for (int32_t r = top; r < top + side; ++r) {
          for (int32_t c = left; c < left + side; ++c) {
            ArenaClass& cell = State.Arena[c][r];
            // Window pixels, not scaled by the design factors.
            State.FallingBlocks.AddFallingItem(78 * c + 3, 78 * r + 3, cell.Tile);
            cell.Tile = 0;
          }
        }
      }
    }
  }
}

void FallingItemType::AddFallingItem(int32_t x, int32_t y, int32_t colour) {
  FallingPieceType piece;
  piece.Colour = colour;
  piece.X = static_cast<float>(x);
  piece.Y = static_cast<float>(y);
  // Five draws, in this order, each from 0 up to but not including 2.
  const float r1 = RandomFloat(2.0f, 0.0f);
  const float r2 = RandomFloat(2.0f, 0.0f);
  const float r3 = RandomFloat(2.0f, 0.0f);
  const float r4 = RandomFloat(2.0f, 0.0f);
  const float r5 = RandomFloat(2.0f, 0.0f);
  piece.XVelocity = r1 - r2;
  piece.YVelocity = r3;
  piece.Rotation = 0;
  piece.RotateAngle = r4 - r5;
  FallingItems.push_back(piece);
}

void FallingItemType::RenderFallingItems() {
  const float bottom = static_cast<float>(WindowHeight() + 100);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < FallingItems.size(); ++i) {
    FallingPieceType& piece = FallingItems[i];
    piece.X = piece.X - piece.XVelocity;
    piece.Y = piece.Y + piece.YVelocity;
    piece.Rotation = piece.Rotation - piece.RotateAngle;
    piece.YVelocity = piece.YVelocity + 0.1f;
    SetDrawRotation(piece.Rotation);
    DrawImageFrame(State.BlockImages[piece.Colour], piece.X, piece.Y, 0);
    // Drawn one last time in the frame it passes the line, then dropped.
    if (piece.Y > bottom) continue;
    if (kept != i) FallingItems[kept] = piece;
    ++kept;
  }
  FallingItems.resize(kept);
  SetDrawRotation(0);
}
