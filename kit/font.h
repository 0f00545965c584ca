// Text drawn from the glyph strip, and the floating score texts that rise and
// fade where a square was scored.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "platform/platform.h"

// Position k holds code 32 + k, but the backquote stands in for the double
// quote and a second space for the ampersand.
inline constexpr std::string_view DefaultCharacterSet =
    " !`#$% '()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";

class ScoreFloatClass {
 public:
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Timer = 0;
  std::string Value;
};

class MorvuFontClass {
 public:
  std::string FontString{DefaultCharacterSet};
  ImageHandle FontImage;
  int32_t FontWidth = 0;
  int32_t FontHeight = 0;
  uint8_t LowerCase = 0;
  std::list<ScoreFloatClass> ScoreFloatList;

  uint8_t InFont(std::string_view text) const;
  int32_t SetFont(std::string_view charset, uint8_t lowerCase);
  int32_t LoadFont(std::string_view path, int32_t frameWidth, int32_t frameHeight, int32_t frameCount);
  int32_t ChangeFontSize(int32_t width, int32_t height);
  int32_t DrawText(float x, float y, std::string_view text, int32_t centreX, int32_t centreY,
                   float scaleX, float scaleY);
  int32_t CreateScoreFloat(float x, float y, std::string_view text, int32_t timer);
  int32_t RenderScoreFloats();
};
