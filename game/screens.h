// The frame step of each screen state.
#pragma once

void TitleFrame();       // 0
void PlayFrame();        // 1
void NameEntryFrame();   // 2
void MenuFrame();        // 3
void OptionsFrame();     // 4
void CreditsFrame();     // 5
void HighScoresFrame();  // 6
void HowToPlayFrame();   // 7

// Pieces the information screens share.
void DrawTitleImage();  // loads it on first use instead of drawing
void DrawBand();
void DrawLogo();
void LeaveForMenuOnTypedKey();
