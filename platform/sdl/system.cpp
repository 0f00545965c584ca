// Start and end of the sdl backend: SDL's modules, the clock, run-time errors,
// program exit and standard output.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constinit bool videoStarted = false;
constinit char videoFailure[256] = "SDL was not started";

// With no display SDL falls back to drivers that show nothing; a window there
// would run unseen, so they count only when asked for by name.
bool ShowsNothing(const char* driver) {
  return driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 ||
         SDL_strcmp(driver, "dummy") == 0;
}

bool DriverAskedFor() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked != nullptr && *asked != '\0';
}

void StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_strlcpy(videoFailure, SDL_GetError(), sizeof videoFailure);
    return;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver()) && !DriverAskedFor()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* display = SDL_getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      SDL_strlcpy(videoFailure, "no display (DISPLAY is not set)", sizeof videoFailure);
    } else {
      SDL_snprintf(videoFailure, sizeof videoFailure, "no display (cannot open display \"%s\")",
                   display);
    }
    return;
  }
  videoStarted = true;
}

}  // namespace

namespace sdl {

bool VideoStarted() { return videoStarted; }

const char* VideoFailure() { return videoFailure; }

void ShutDown() {
  StopAudio();
  CloseWindow();
  SDL_Quit();
  videoStarted = false;
}

}  // namespace sdl

void StartPlatform() {
  // SDL would turn SIGINT and SIGTERM into quit events, which the game ignores;
  // without its handlers they end the process as they end any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
    std::exit(1);
  }
  // Without video the program can still start; the window then says why it
  // cannot open.
  StartVideo();
  sdl::StartAudio();
}

int64_t MillisecondClock() { return static_cast<int64_t>(SDL_GetTicks64()); }

void SleepMillis(int milliseconds) {
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

void RaiseRunTimeError(std::string_view message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  sdl::ShutDown();
  std::exit(-1);
}

void EndProgram(int status) {
  std::fflush(stdout);
  sdl::ShutDown();
  std::exit(status);
}

void PrintLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  // Each line goes out at once: whoever reads the output may end the game
  // without letting it flush.
  std::fflush(stdout);
}
