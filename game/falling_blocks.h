// Square removal and scoring, and the blocks that tumble away afterwards.
#pragma once

#include <cstdint>
#include <vector>

class FallingPieceType {
 public:
  int32_t Colour = 0;
  float X = 0;
  float Y = 0;
  float XVelocity = 0;
  float YVelocity = 0;
  float Rotation = 0;
  float RotateAngle = 0;
};

class FallingItemType {
 public:
  std::vector<FallingPieceType> FallingItems;

  void AddFallingItem(int32_t x, int32_t y, int32_t colour);
  void RenderFallingItems();
};

void RemoveSquares();
