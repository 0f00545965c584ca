// The drawing state that stays in force across calls and frames.
#pragma once

struct DrawState {
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float rotation = 0.0f;  // degrees, clockwise on screen
  int red = 255;
  int green = 255;
  int blue = 255;
  float alpha = 1.0f;  // clamped to 0..1 when set
  int blendMode = 3;
};

DrawState& CurrentDrawState();

// An alpha as it is kept: below 0 (or NaN) is 0, above 1 is 1.
float ClampAlpha(float alpha);
