// Placeholder frame steps until these screens are built: they draw nothing.
#include "game/screens.h"

void CreditsFrame() {}
void HighScoresFrame() {}
void HowToPlayFrame() {}
void DrawTitleImage() {}
void DrawBand() {}
void DrawLogo() {}
void LeaveForMenuOnTypedKey() {}
