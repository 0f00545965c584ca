// The name-entry screen: a new high score's name typed one character a frame,
// stored and written on Enter; Esc ends the program at once.
#include <string>

#include "game/graphics_start.h"
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t NameLimit = 18;

void DrawNameEntry() {
  SetDrawScale(1, 1);
  SetDrawColour(255, 255, 255);
  DrawTitleImage();
  DrawBand();
  SetDrawAlpha(1);
  SetDrawColour(255, 255, 255);

  const float x = static_cast<float>(WindowWidth() / 2);
  const int middle = WindowHeight() / 2;
  auto line = [&](int y, std::string_view text) {
    State.GameFont.DrawText(x, static_cast<float>(y), text, 1, 1, 0.5f, 0.5f);
  };
  line(middle - 150, "High score");
  line(middle - 40, "Well done you have a high score");
  line(middle, "Please enter your name");
  line(middle + 40, Records.TypedName);
}

void StoreName() {
  State.HighScores.Name[Records.HighScoreSlot] = Records.TypedName;
  Records.HighScoreSlot = -1;
  State.HighScores.SaveScores("Hiscores.txt");
  ResetGame();
  State.Chute.InitialiseChute();
  FlushInput(1);
  State.GameState = StateHighScores;
}

void TakeTypedChar() {
  int code = NextTypedChar();
  State.LastTypedChar = code;
  if (code == 0) return;
  if (code >= 'a' && code <= 'z') code -= 32;
  if (code >= 32 && code <= 96) {
    const std::string character(1, static_cast<char>(code));
    // Characters the font cannot draw, and any past the limit, are dropped.
    if (State.GameFont.InFont(character) == 1 && Records.TypedName.size() < NameLimit) {
      Records.TypedName += character;
    }
  }
  if (code == VkBackspace && !Records.TypedName.empty()) Records.TypedName.pop_back();
  if (code == VkEnter) StoreName();
  PrintLine(std::to_string(code));
}

}  // namespace

void NameEntryFrame() {
  // The name is drawn before this frame's character, which shows from the next.
  DrawNameEntry();
  TakeTypedChar();
  // The table is not written: the file keeps what it held before this game.
  if (KeyHeld(VkEscape) == 1) EndProgram(0);
}
