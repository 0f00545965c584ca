// What the sdl backend's files share: the renderer of the open window, the
// event pump that feeds the input state, and the start and end of SDL.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// The renderer of the open window; null while no window is open.
SDL_Renderer* CurrentRenderer();
// Changes whenever a renderer is made or destroyed. A texture belongs to the
// renderer that made it and dies with it, so an image whose texture carries an
// older generation makes a new one instead of touching the old.
uint64_t RendererGeneration();

// Takes in the window's pending events: keys, typed text, mouse buttons, and
// close requests (noted and ignored).
void PumpEvents();
// How many times the window was asked to close. Nothing in the game reads it.
int CloseRequests();

// Whether SDL's video started; the reason when it did not.
bool VideoStarted();
const char* VideoFailure();

// The audio device and its mixer. A device that cannot be opened leaves the
// mixer silent: sounds still load and starts never play.
void StartAudio();
void StopAudio();
// A new voice waits for its level before it is mixed; those still waiting
// when the frame is shown were given none and play at the full level.
void StartWaitingVoices();

// Closes the window and the audio device and leaves SDL, before the process ends.
void ShutDown();

}  // namespace sdl
