// Every program-wide variable of the game, with its value at start. The one
// instance is `State`. The few that the kit and the records use of their own
// accord live in their own layers (`Kit`: the volumes and the design scale;
// `Records`: the high-score slot and the typed name). The window flag stays
// here: the records read and write it in "Options.dat" only as a parameter of
// LoadOptions and SaveOptions. `ResetProgramState` puts all of them back to
// their start (tests begin from there).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/arena.h"
#include "game/chute.h"
#include "game/falling_blocks.h"
#include "kit/audio.h"
#include "kit/font.h"
#include "kit/kit_state.h"
#include "kit/score_text.h"
#include "platform/platform.h"
#include "records/high_scores.h"
#include "records/records_state.h"

enum GameStates : int32_t {
  StateTitle = 0,
  StatePlay = 1,
  StateNameEntry = 2,
  StateMenu = 3,
  StateOptions = 4,
  StateCredits = 5,
  StateHighScores = 6,
  StateHowToPlay = 7,
};

struct ProgramState {
  // Screens and flow.
  int32_t GameState = StateTitle;
  uint8_t RestartGraphics = 0;

  // Settings ("Options.dat", with the two volumes in `Kit`); loaded and saved
  // through the records' options file, used by the game alone.
  uint8_t WindowFlag = 0;

  // Score and timers (all timers count frames).
  int32_t PlayerScore = 0;
  std::string ScoreText;
  int64_t ChuteInterval = 0;
  int64_t ChuteCountdown = 0;
  int64_t GameOverCountdown = -1;
  int32_t RecycleCooldown = 0;
  float RecycleAlpha = 1.0f;
  float GhostAlpha = 1.0f;
  bool GhostAlphaRising = false;

  // The piece in hand.
  int32_t CursorX = 0;
  int32_t CursorY = 0;
  int32_t CurrentShape = 0;
  int32_t CurrentColour = 0;
  int32_t Rotation = 0;
  int32_t NextShape = 0;
  int32_t NextColour = 0;

  // Menus.
  int32_t MenuSelection = 0;
  int32_t KeyRepeatDelay = 0;
  int32_t OptionsSelection = 0;

  // High-score entry (the slot and the typed name are in `Records`).
  int32_t LastTypedChar = 0;  // the name-entry screen's character of this frame
  int32_t HighScoreRow = 0;   // the high-score screen's row counter

  // Sound ids.
  int32_t MusicSound = 0;
  int32_t PlaceSound = 0;
  int32_t TurnSound = 0;

  // Shared objects, each created once per run.
  ScoreClass ScoreFormatter;
  std::array<std::array<ArenaClass, 10>, 10> Arena{};  // [column][row]
  std::array<ImageHandle, 10> BlockImages{};
  MorvuFontClass GameFont;
  FallingItemType FallingBlocks;
  std::array<PentominoClass, 18> Pentominoes{};
  ImageHandle ChuteBackImage;
  ChuteType Chute;
  AudioType Audio;
  HighScoreType HighScores;

  // Images loaded at every graphics start (the title image on first use).
  ImageHandle TitleImage;
  ImageHandle LogoImage;
  ImageHandle BackgroundImage;
  ImageHandle BackingImage;
  ImageHandle HowToPlayImage;
  ImageHandle SoundIcon;
  ImageHandle MusicIcon;
  ImageHandle RecycleIcon;
};

inline ProgramState State;

inline void ResetProgramState() {
  State = ProgramState{};
  ResetKitState();
  ResetRecordsState();
}
