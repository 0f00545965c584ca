// The options screen: effects and music volume bars stepped with Left and
// Right, the restart entry, "Back", and a save on every Enter or Space.
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"
#include "records/options_file.h"

namespace {

// One tenth per step in single precision; the clamps at 0.1 and 0.9 make ten
// steps run exactly from one end to the other.
float StepDown(float volume) { return volume < 0.1f ? 0.0f : volume - 0.1f; }
float StepUp(float volume) { return volume > 0.9f ? 1.0f : volume + 0.1f; }

void DrawIcons() {
  const int w = WindowWidth();
  const int h = WindowHeight();
  const auto x = static_cast<float>(w / 3 - 50);
  const auto soundY = static_cast<float>(3 * (h / 6));
  const auto musicY = static_cast<float>(4 * (h / 6));
  switch (State.OptionsSelection) {
    case 0:
      SetDrawScale(3, 3);
      DrawImageFrame(State.SoundIcon, x, soundY, 0);
      SetDrawScale(1, 1);
      DrawImageFrame(State.MusicIcon, x, musicY, 0);
      break;
    case 1:
      SetDrawScale(3, 3);
      DrawImageFrame(State.MusicIcon, x, musicY, 0);
      SetDrawScale(1, 1);
      DrawImageFrame(State.SoundIcon, x, soundY, 0);
      break;
    default:  // the restart entry has no look of its own: it looks like "Back"
      SetDrawScale(1, 1);
      DrawImageFrame(State.MusicIcon, x, musicY, 0);
      DrawImageFrame(State.SoundIcon, x, soundY, 0);
      break;
  }
}

void DrawBars() {
  const int w = WindowWidth();
  const int h = WindowHeight();
  const auto x = static_cast<float>(w / 3);
  const int ys[2] = {3 * (h / 6), 4 * (h / 6)};
  const float volumes[2] = {Kit.EffectsVolume, Kit.MusicVolume};
  SetDrawScale(1, 1);
  for (int y : ys) FillRect(x, static_cast<float>(y - 20), 404, 40);
  SetDrawColour(0, 0, 0);
  for (int y : ys) FillRect(x + 1, static_cast<float>(y - 19), 402, 38);
  SetDrawColour(0, 255, 0);
  for (int i = 0; i < 2; ++i) FillRect(x + 2, static_cast<float>(ys[i] - 18), 400 * volumes[i], 36);
}

void DrawOptions() {
  const int w = WindowWidth();
  const int h = WindowHeight();
  DrawTitleImage();
  DrawBand();
  // Still at alpha 0.5 from the band, so the logo is half transparent here.
  SetDrawColour(255, 255, 255);
  DrawLogo();
  SetDrawAlpha(1);
  DrawIcons();
  const float backScale = State.OptionsSelection >= 2 ? 1.0f : 0.5f;
  State.GameFont.DrawText(static_cast<float>(w / 2), static_cast<float>(h - 30), "Back", 1, 1,
                          backScale, backScale);
  DrawBars();
  SetDrawColour(255, 255, 255);
  State.GameFont.DrawText(static_cast<float>(w / 2), static_cast<float>(h / 2 - 150), "Options", 1,
                          1, 0.5f, 0.5f);
}

bool Ready() { return State.KeyRepeatDelay <= 0; }

void StepSelectedVolume(float (*step)(float)) {
  if (State.OptionsSelection == 0) {
    Kit.EffectsVolume = step(Kit.EffectsVolume);
    State.Audio.PlayAudio(State.PlaceSound, NoChannel);  // a sample at the new level
  } else if (State.OptionsSelection == 1) {
    Kit.MusicVolume = step(Kit.MusicVolume);
    State.Audio.ChangeVolume(State.MusicSound, Kit.MusicVolume);
  }
  State.KeyRepeatDelay = 7;
}

// At most one of Up, Down, Left and Right acts in a frame, in that order of
// precedence, since each sets the delay; a held arrow also blocks the confirm.
void HandleKeys() {
  if (State.KeyRepeatDelay > 0) --State.KeyRepeatDelay;
  if (KeyHeld(VkUp) == 1 && Ready()) {
    State.OptionsSelection = State.OptionsSelection - 1 < 0 ? 3 : State.OptionsSelection - 1;
    State.KeyRepeatDelay = 7;
  }
  if (KeyHeld(VkDown) == 1 && Ready()) {
    State.OptionsSelection = State.OptionsSelection + 1 > 3 ? 0 : State.OptionsSelection + 1;
    State.KeyRepeatDelay = 7;
  }
  if (KeyHeld(VkLeft) == 1 && Ready()) StepSelectedVolume(StepDown);
  if (KeyHeld(VkRight) == 1 && Ready()) StepSelectedVolume(StepUp);
  if ((KeyHeld(VkEnter) == 1 || KeyHeld(VkSpace) == 1) && Ready()) {
    if (State.OptionsSelection == 2) {
      State.WindowFlag = State.WindowFlag == 1 ? 0 : 1;
      State.RestartGraphics = 1;
    } else if (State.OptionsSelection == 3) {
      State.GameState = StateMenu;
    }
    // After the entry's own action, so a toggled flag is saved.
    SaveOptions(Kit.EffectsVolume, Kit.MusicVolume, State.WindowFlag);
    FlushInput(1);
    State.KeyRepeatDelay = 7;
  }
}

}  // namespace

void OptionsFrame() {
  DrawOptions();
  HandleKeys();
}
