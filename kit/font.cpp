// The bitmap font: characters mapped through the character set to frames of
// the glyph strip, drawn pen step by pen step from a point in window pixels,
// and the floating score texts that rise one pixel a call and fade out.
#include "kit/font.h"

#include <string>

#include "kit/kit_state.h"

namespace {

// Truncation toward zero, as every pen position is kept.
int32_t Truncate(float value) { return static_cast<int32_t>(value); }

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

uint8_t MorvuFontClass::InFont(std::string_view text) const {
  return FontString.find(text) != std::string::npos ? 1 : 0;
}

int32_t MorvuFontClass::SetFont(std::string_view charset, uint8_t lowerCase) {
  FontString = charset;
  LowerCase = lowerCase;
  return 0;
}

int32_t MorvuFontClass::LoadFont(std::string_view path, int32_t frameWidth, int32_t frameHeight,
                                 int32_t frameCount) {
  FontImage = LoadImageStrip(path, frameWidth, frameHeight, 0, frameCount, DefaultImageFlags);
  if (!FontImage) {
    CloseWindow();
    RaiseRunTimeError("Error loading font " + std::string(path));
  }
  CentreImageHandle(FontImage);
  FontWidth = frameWidth;
  FontHeight = frameHeight;
  return 0;
}

int32_t MorvuFontClass::ChangeFontSize(int32_t width, int32_t height) {
  FontWidth = width;
  FontHeight = height;
  return 0;
}

int32_t MorvuFontClass::DrawText(float x, float y, std::string_view text, int32_t centreX,
                                 int32_t centreY, float scaleX, float scaleY) {
  if (FontWidth == 0 || !FontImage) {
    CloseWindow();
    RaiseRunTimeError("No font loaded please use MorvuLoadFont first");
  }
  int32_t px = Truncate(x);
  int32_t py = Truncate(y);
  const auto length = static_cast<int32_t>(text.size());
  if (centreX == 1) {
    px = Truncate(static_cast<float>(px) -
                  static_cast<float>(FontWidth * length) * scaleX * 0.5f * Kit.ScaleX);
  }
  if (centreY == 1) {
    py = Truncate(static_cast<float>(py) -
                  static_cast<float>(FontHeight) * scaleY * 0.5f * Kit.ScaleY);
  }
  const float drawScaleX = scaleX * Kit.ScaleX;
  const float drawScaleY = scaleY * Kit.ScaleY;
  const float advance = static_cast<float>(FontWidth) * scaleX * Kit.ScaleX;
  SetDrawScale(drawScaleX, drawScaleY);

  // The pen makes one lead-in step before the text's characters: the empty
  // text sits at position 0 of every set, so it draws frame 0 (blank).
  for (int32_t step = 0; step <= length; ++step) {
    std::size_t frame = 0;
    if (step > 0) {
      char c = text[static_cast<std::size_t>(step - 1)];
      if (LowerCase == 0) c = ToUpper(c);
      frame = FontString.find(c);
    }
    SetDrawScale(drawScaleX, drawScaleY);
    if (frame != std::string::npos) {
      DrawImageFrame(FontImage, static_cast<float>(px), static_cast<float>(py),
                     static_cast<int>(frame));
    }
    px = Truncate(static_cast<float>(px) + advance);
  }
  return 0;
}

int32_t MorvuFontClass::CreateScoreFloat(float x, float y, std::string_view text, int32_t timer) {
  ScoreFloatClass scoreFloat;
  scoreFloat.X = Truncate(x);
  scoreFloat.Y = Truncate(y);
  scoreFloat.Timer = timer;
  scoreFloat.Value = text;
  ScoreFloatList.push_back(std::move(scoreFloat));
  return 0;
}

int32_t MorvuFontClass::RenderScoreFloats() {
  for (auto it = ScoreFloatList.begin(); it != ScoreFloatList.end();) {
    it->Y -= 1;
    // Above ten calls left the caller's alpha stays; the last nine fade.
    if (it->Timer <= 9) SetDrawAlpha(static_cast<float>(it->Timer) * 0.1f);
    DrawText(static_cast<float>(it->X), static_cast<float>(it->Y), it->Value, 1, 1, 0.5f, 0.5f);
    SetDrawAlpha(1.0f);
    it->Timer -= 1;
    it = it->Timer <= 0 ? ScoreFloatList.erase(it) : std::next(it);
  }
  return 0;
}
