// The pieces the menu-side screens share (title picture, band, logo, leaving
// on a typed key) and the credits, high-score and how-to-play screens.
#include <string>

#include "game/graphics_start.h"
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"

// Loaded once per run, by whichever screen needs it first; the frame that
// loads it draws nothing of it.
void DrawTitleImage() {
  if (!State.TitleImage) {
    State.TitleImage = LoadImageAsset(AssetPath("title.png"));
    return;
  }
  SetDrawScale(Kit.ScaleX, Kit.ScaleY);
  DrawImageFrame(State.TitleImage, 0, 0, 0);
}

// A half-dark strip across the middle; leaves alpha 0.5, scale 1 and white.
void DrawBand() {
  const int w = WindowWidth();
  const int h = WindowHeight();
  SetDrawAlpha(0.5f);
  SetDrawScale(1, 1);
  SetDrawColour(0, 0, 0);
  FillRect(0, static_cast<float>(h * 0.25), static_cast<float>(w), 500);
  SetDrawColour(255, 255, 255);
}

// At the scale, colour and alpha in force.
void DrawLogo() {
  DrawImageFrame(State.LogoImage, 10 * Kit.ScaleX,
                 static_cast<float>(WindowHeight()) - 110 * Kit.ScaleY, 0);
}

void LeaveForMenuOnTypedKey() {
  if (NextTypedChar() != 0) {
    State.GameState = StateMenu;
    FlushInput(1);
  }
}

namespace {

// Title picture, band and a half-transparent logo, then opaque for the rest.
void DrawInfoBackdrop() {
  DrawTitleImage();
  DrawBand();
  DrawLogo();
  SetDrawAlpha(1);
}

void DrawCentred(int y, std::string_view text, float scale) {
  State.GameFont.DrawText(static_cast<float>(WindowWidth() / 2), static_cast<float>(y), text, 1, 1,
                          scale, scale);
}

struct Line {
  int yFromMiddle;
  std::string_view text;
};

}  // namespace

void HowToPlayFrame() {
  const int h = WindowHeight();
  DrawInfoBackdrop();
  DrawImageFrame(State.HowToPlayImage, 0, static_cast<float>(h * 0.25), 0);

  static constexpr Line kLines[] = {
      {-150, "How to play"},
      {-120, "To play Quorvel simply rotate and"},
      {-90, "move the blocks into position then"},
      {-60, "place them. If you create a square"},
      {-30, "of 3x3, or more it will be removed"},
      {0, "clearing the way for you to place"},
      {30, "more blocks."},
      {100, "Controls"},
  };
  for (const Line& line : kLines) DrawCentred(h / 2 + line.yFromMiddle, line.text, 0.5f);
  DrawCentred(h - 30, "Press a key to continue", 0.5f);

  // The hint for the play screen's recycle icon.
  State.GameFont.DrawText(10, static_cast<float>(h / 2 + 130), "Recycle when", 0, 1, 0.4f, 0.4f);
  State.GameFont.DrawText(10, static_cast<float>(h / 2 + 155), "logo visible", 0, 1, 0.4f, 0.4f);
  SetDrawScale(1, 1);
  DrawImageFrame(State.RecycleIcon, 120, static_cast<float>(h / 2 + 190), 0);

  LeaveForMenuOnTypedKey();
}

void CreditsFrame() {
  const int h = WindowHeight();
  DrawInfoBackdrop();

  struct ScaledLine {
    int yFromMiddle;
    std::string_view text;
    float scale;
  };
  static constexpr ScaledLine kLines[] = {
      {-150, "Credits", 0.5f},    {-100, "Quorvel", 1.0f},
      {0, "Programmed by", 0.5f}, {30, "Jorin 'Morvu' Brenk", 0.5f},
      {100, "Graphics by", 0.5f}, {130, "Jorin 'Morvu' Brenk", 0.5f},
      {200, "Music by", 0.5f},    {230, "Halvik", 0.5f},
  };
  for (const ScaledLine& line : kLines)
    DrawCentred(h / 2 + line.yFromMiddle, line.text, line.scale);
  DrawCentred(h - 30, "Press a key to continue", 0.5f);

  LeaveForMenuOnTypedKey();
}

void HighScoresFrame() {
  const int w = WindowWidth();
  const int h = WindowHeight();
  DrawInfoBackdrop();
  DrawCentred(h / 2 - 150, "Hi scores", 0.5f);

  // Row 0, the lowest score, at the bottom; the best at the top.
  for (State.HighScoreRow = 0; State.HighScoreRow <= 9; ++State.HighScoreRow) {
    const int i = State.HighScoreRow;
    const auto y = static_cast<float>(h - 200 - 30 * i);
    State.GameFont.DrawText(static_cast<float>(w * 0.25), y, State.HighScores.Name[i], 0, 0, 0.5f,
                            0.5f);
    State.GameFont.DrawText(static_cast<float>(w * 0.75), y,
                            std::to_string(State.HighScores.Score[i]), 0, 0, 0.5f, 0.5f);
  }
  DrawCentred(h - 30, "Press a key to continue", 0.5f);

  LeaveForMenuOnTypedKey();
}
