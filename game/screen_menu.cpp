// The main menu: six items, a highlight moved by held Up and Down at the
// pace of KeyRepeatDelay, and Space or Enter to open the highlighted item.
#include <array>
#include <string_view>

#include "game/program_body.h"
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"

namespace {

constexpr std::array<std::string_view, 6> kItems = {
    "START GAME", "HI SCORES", "HOW TO PLAY", "CREDITS", "OPTIONS", "QUIT",
};
// The screens items 0 to 4 open; item 5 quits.
constexpr std::array<int32_t, 5> kTargets = {StatePlay, StateHighScores, StateHowToPlay,
                                             StateCredits, StateOptions};

void DrawItem(int32_t index, float scale) {
  State.GameFont.DrawText(static_cast<float>(WindowWidth() / 2),
                          static_cast<float>(WindowHeight() / 2 + 50 * index), kItems[index], 1, 1,
                          scale, scale);
}

void DrawMenu() {
  DrawTitleImage();
  // The logo comes before the band here, so it is opaque.
  SetDrawColour(255, 255, 255);
  DrawLogo();
  DrawBand();

  SetDrawAlpha(0.75f);
  SetDrawColour(255, 255, 255);
  for (int32_t i = 0; i < static_cast<int32_t>(kItems.size()); ++i) {
    if (i != State.MenuSelection) DrawItem(i, 0.75f);
  }
  SetDrawAlpha(1);
  DrawItem(State.MenuSelection, 1);
}

// Up sets the delay before the countdown and Down after it, so both repeat
// every 7th frame; with both held Up wins.
void MoveHighlight() {
  if (KeyHeld(VkUp) == 1 && State.KeyRepeatDelay <= 0) {
    --State.MenuSelection;
    State.KeyRepeatDelay = 7;
  }
  if (KeyHeld(VkDown) == 1) {
    if (State.KeyRepeatDelay > 0) {
      --State.KeyRepeatDelay;
    } else {
      ++State.MenuSelection;
      State.KeyRepeatDelay = 6;
    }
  } else if (State.KeyRepeatDelay > 0) {
    --State.KeyRepeatDelay;
  }
  if (State.MenuSelection < 0) State.MenuSelection += 6;
  if (State.MenuSelection > 5) State.MenuSelection -= 6;
}

// No repeat gate: a Space or Enter still held from the title acts at once.
void Activate() {
  if (KeyHeld(VkSpace) != 1 && KeyHeld(VkEnter) != 1) return;
  if (State.MenuSelection == 5) QuitGame();  // nothing is saved
  State.GameState = kTargets[State.MenuSelection];
  // A new game starts with an empty chute; the rest was reset when the last one ended.
  if (State.GameState == StatePlay) State.Chute.InitialiseChute();
  FlushInput(1);
}

}  // namespace

void MenuFrame() {
  DrawMenu();
  MoveHighlight();
  Activate();
}
