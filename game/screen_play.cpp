// The play screen: the play keys, the score text, the recycle cooldown, the
// chute timer and game over, and the drawing of the whole play field.
#include "game/screen_play.h"

#include <algorithm>

#include "game/arena.h"
#include "game/falling_blocks.h"
#include "game/graphics_start.h"
#include "game/placing.h"
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"

namespace {

constexpr int32_t RecycleCooldownFrames = 120;
constexpr int64_t GameOverFrames = 640;
constexpr int32_t ChuteOverflowCount = 9;

// The tenth used by the recycle and the icon fade, as a 32-bit float.
constexpr float Tenth = 0.1f;

void TakeNextPiece() {
  State.CurrentShape = State.Chute.GetNextItem();
  State.CurrentColour = State.NextColour;
}

void PlaceAtCursor() {
  ClampCursor();
  if (PlacePentomino(State.CursorX, State.CursorY, State.Rotation) == 0) return;
  TakeNextPiece();
  State.Audio.PlayAudio(State.PlaceSound, NoChannel);
  RemoveSquares();
  State.PlayerScore += 5;
}

void ChangePiece() {
  State.CurrentShape = State.CurrentShape + 1 > 17 ? 0 : State.CurrentShape + 1;
  const auto roll = static_cast<int32_t>(RandomFloat(7.0f, 0.0f));
  State.CurrentColour = std::min(1 + roll, 7);
}

// Turns never test whether the turned piece fits; the sound plays on every one.
void TurnAnticlockwise() {
  State.Rotation -= 1;
  if (State.Rotation == -1) State.Rotation = 3;
  State.Audio.PlayAudio(State.TurnSound, NoChannel);
}

void TurnClockwise() {
  State.Rotation += 1;
  if (State.Rotation == 4) State.Rotation = 0;
  State.Audio.PlayAudio(State.TurnSound, NoChannel);
}

void Recycle() {
  if (State.RecycleCooldown > 0) return;  // the press is used up all the same
  State.Chute.AddItem(State.CurrentShape);
  TakeNextPiece();
  State.RecycleCooldown = RecycleCooldownFrames;
  State.RecycleAlpha = 0;
  State.ChuteCountdown = CountdownAfterRecycle(State.ChuteCountdown, State.ChuteInterval);
}

// Each key acts once however many presses it counted since the last frame.
void ReadPlayKeys() {
  if (KeyPressed(VkLeft) != 0) State.CursorX -= 1;
  if (KeyPressed(VkRight) != 0) State.CursorX += 1;
  if (KeyPressed(VkUp) != 0) State.CursorY -= 1;
  if (KeyPressed(VkDown) != 0) State.CursorY += 1;
  if (KeyPressed(VkSpace) != 0) PlaceAtCursor();
  if (KeyPressed(VkV) != 0) ChangePiece();
  if (KeyPressed(VkZ) != 0) TurnAnticlockwise();
  if (KeyPressed(VkX) != 0) TurnClockwise();
  if (KeyPressed(VkR) != 0) Recycle();
}

void RunRecycleCooldown() {
  if (State.RecycleCooldown > 0) {
    State.RecycleCooldown -= 1;
  } else if (State.RecycleAlpha < 1.0f) {
    // 0.9 stored after nine steps is just above 0.9f, so the tenth step lands on 1.
    State.RecycleAlpha = State.RecycleAlpha > 0.9f ? 1.0f : State.RecycleAlpha + Tenth;
  }
}

// Game over is tested only right after the timer has added a piece, so a
// recycle that overfills the chute does not end the game by itself.
void RunChuteTimer() {
  State.ChuteCountdown -= 1;
  if (State.ChuteCountdown >= 0) return;
  State.ChuteCountdown = State.ChuteInterval;
  State.Chute.AddItem(-1);
  if (State.Chute.ChuteItemCount() > ChuteOverflowCount && State.GameOverCountdown == -1) {
    State.GameOverCountdown = GameOverFrames;
  }
}

void DrawPlayField() {
  DrawArena();
  DrawPentomino();
  State.Chute.DisplayChute(799, 720, 193, 70);
  SetDrawAlpha(State.RecycleAlpha);
  DrawImageFrame(State.RecycleIcon, 895, 720, 0);
  SetDrawAlpha(1);
  State.FallingBlocks.RenderFallingItems();
  State.GameFont.RenderScoreFloats();
  State.GameFont.DrawText(885 * Kit.ScaleX, 750 * Kit.ScaleY, State.ScoreText, 1, 1, 0.5f,
                          0.5f);
}

void RunGameOver() {
  if (State.GameOverCountdown <= 0) return;
  State.GameFont.DrawText(static_cast<float>(WindowWidth() / 2),
                          static_cast<float>(WindowHeight() / 2), "GAME OVER", 1, 1, 1.0f, 1.0f);
  State.GameOverCountdown -= 1;
  if (State.GameOverCountdown != 0) return;
  if (State.HighScores.CheckScore(State.PlayerScore) == 1) {
    FlushInput(1);
    State.GameState = StateNameEntry;
  } else {
    FlushInput(1);
    ResetGame();
  }
}

}  // namespace

int64_t CountdownAfterRecycle(int64_t countdown, int64_t interval) {
  const double tenth = static_cast<double>(Tenth);
  return static_cast<int64_t>(static_cast<double>(countdown) -
                              static_cast<double>(interval) * tenth);
}

void PlayFrame() {
  if (State.GameOverCountdown == -1) ReadPlayKeys();
  State.ScoreText = State.ScoreFormatter.NewScore(State.PlayerScore);
  RunRecycleCooldown();
  RunChuteTimer();
  DrawPlayField();
  RunGameOver();
}
