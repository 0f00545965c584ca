// The program body: start-up once per run, the graphics loop that reopens the
// window on a restart request, and the frame loop with its Esc handling.
#include "game/program_body.h"

#include "game/asset_table.h"
#include "game/graphics_start.h"
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"
#include "records/options_file.h"

void StartUp() {
  RegisterGameAssets();
  StartPlatform();
  WindowTitle = "Quorvel";

  // The shared objects already exist as members of State; only the chute
  // backdrop is loaded here, once per run, and not tested.
  State.ChuteBackImage = LoadImageAsset(AssetPath("ChuteBack.png"));

  State.HighScores.LoadScores("Hiscores.txt");
  LoadOptions(Kit.EffectsVolume, Kit.MusicVolume, State.WindowFlag);

  State.MusicSound = State.Audio.LoadAudio(AssetPath("music.ogg"), 2);
  State.Audio.PlayAudio(State.MusicSound, NoChannel);
  State.PlaceSound = State.Audio.LoadAudio(AssetPath("place.ogg"), 1);
  State.TurnSound = State.Audio.LoadAudio(AssetPath("turn.ogg"), 1);
}

void GraphicsStart() {
  // The flag never changes the window; it is only carried in the options file.
  if (State.WindowFlag == 1) State.WindowFlag = 0;
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  HidePointer();
  OnCreate();
  SetBlendMode(3);
  State.ChuteInterval = 320;
  SeedRandom(MillisecondClock());

  const int32_t shape = State.Chute.GetNextItem();
  State.RestartGraphics = 0;
  State.CurrentShape = shape <= 17 ? shape : 0;
  State.CurrentColour = State.NextColour;
}

void RunScreenStep() {
  switch (State.GameState) {
    case StateTitle: TitleFrame(); break;
    case StatePlay: PlayFrame(); break;
    case StateNameEntry: NameEntryFrame(); break;
    case StateMenu: MenuFrame(); break;
    case StateOptions: OptionsFrame(); break;
    case StateCredits: CreditsFrame(); break;
    case StateHighScores: HighScoresFrame(); break;
    case StateHowToPlay: HowToPlayFrame(); break;
    default: break;  // no screen: the frame stays cleared
  }
}

// Esc is held, not pressed: it acts on the state the screen step left.
static void HandleEscape() {
  if (KeyHeld(VkEscape) != 1) return;
  switch (State.GameState) {
    case StateTitle:
      State.MenuSelection = 5;  // "QUIT"
      break;
    case StatePlay:
      State.GameState = StateTitle;
      ResetGame();  // abandoned: the score is not offered to the table
      break;
    case StateOptions:
    case StateCredits:
    case StateHighScores:
    case StateHowToPlay:
      State.GameState = StateTitle;
      break;
    default:
      break;  // the menu ignores it; name entry tests it itself
  }
}

bool RunFrame() {
  State.Audio.PlayAudio(State.MusicSound, NoChannel);
  ClearScreen();
  RunScreenStep();
  HandleEscape();
  PresentFrame(-1);
  SleepMillis(1);
  return State.RestartGraphics == 1;
}

void RunGame() {
  StartUp();
  for (;;) {
    GraphicsStart();
    while (!RunFrame()) {
    }
  }
}

void QuitGame() {
  CloseWindow();
  ShowPointer();
  EndProgram(0);
}
