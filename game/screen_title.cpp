// The title screen: the picture, the logo and a prompt; the left mouse button
// or any typed character opens the menu, without a flush.
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/platform.h"

void TitleFrame() {
  // In the frame that loads the picture (or fails to), the logo stays away too.
  const bool pictureShown = State.TitleImage != nullptr;
  DrawTitleImage();
  if (pictureShown) DrawLogo();

  State.GameFont.DrawText(static_cast<float>(WindowWidth() / 2),
                          static_cast<float>(WindowHeight() - 30), "PRESS A KEY TO CONTINUE", 1, 1,
                          0.5f, 0.5f);

  if (MouseButtonHeld(1) == 1) State.GameState = StateMenu;
  // One waiting character is taken every frame, whatever the mouse did.
  if (NextTypedChar() != 0) State.GameState = StateMenu;
}
