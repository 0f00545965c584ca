// The program body: start-up, the graphics loop, the frame loop and quitting.
#pragma once

[[noreturn]] void RunGame();
void StartUp();
void GraphicsStart();
// One frame of the frame loop; true when it asks for a graphics restart.
bool RunFrame();
void RunScreenStep();
[[noreturn]] void QuitGame();
