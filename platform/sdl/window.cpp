// The window and its frames: opening and closing the SDL window with its
// OpenGL renderer, clearing, paced presenting, and the mouse pointer.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/common/frame_pacer.h"
#include "platform/common/input_state.h"
#include "platform/platform.h"
#include "platform/sdl/frame_queue.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Plain values that outlive every static object: images held by program-wide
// variables ask for them while the program ends.
constinit SDL_Renderer* currentRenderer = nullptr;
constinit uint64_t rendererGeneration = 1;

struct WindowModule {
  SDL_Window* window = nullptr;
  int width = 0;
  int height = 0;
  FramePacer pacer;
  // QUORVEL_FRAME_LOG names a file that gets one line per presented frame:
  // the wall-clock time in microseconds. Tests and benchmarks count frames by it.
  bool frameLogChecked = false;
  std::unique_ptr<std::FILE, FileCloser> frameLog;
  // SDL_RenderFlush hands the frame's calls to OpenGL, and a software OpenGL
  // rasterizes them only when it must: without glFlush that would wait for
  // the present, after the frame's wait, and show the frame late by as long
  // as it takes to draw. Null but for the OpenGL renderer.
  void (*glFlush)() = nullptr;
};

WindowModule& Module() {
  static WindowModule module;
  return module;
}

void LogFrame(WindowModule& module) {
  if (!module.frameLogChecked) {
    module.frameLogChecked = true;
    if (const char* path = std::getenv("QUORVEL_FRAME_LOG"); path != nullptr && *path != '\0') {
      module.frameLog.reset(std::fopen(path, "a"));
    }
  }
  if (!module.frameLog) return;
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  std::fprintf(module.frameLog.get(), "%lld\n", static_cast<long long>(now));
  std::fflush(module.frameLog.get());
}

// A window that cannot be opened ends the program: the game cannot go on
// without one, and says why instead of crashing later.
[[noreturn]] void FailToOpen(int width, int height, const char* reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: cannot open a %d by %d window: %s\n",
               WindowTitle.empty() ? "Error" : WindowTitle.c_str(), width, height, reason);
  sdl::ShutDown();
  std::exit(1);
}

}  // namespace

namespace sdl {

SDL_Renderer* CurrentRenderer() { return currentRenderer; }

uint64_t RendererGeneration() { return rendererGeneration; }

}  // namespace sdl

int OpenWindow(int width, int height, int /*depth*/, int rate, int /*flags*/, int x, int y) {
  CloseWindow();
  if (!sdl::VideoStarted()) FailToOpen(width, height, sdl::VideoFailure());

  // The renderer reads these when it is made.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Asking for a driver by name turns batching off unless it is asked for too.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

  WindowModule& module = Module();
  const int left = x == -1 ? SDL_WINDOWPOS_CENTERED : x;
  const int top = y == -1 ? SDL_WINDOWPOS_CENTERED : y;
  module.window = SDL_CreateWindow(WindowTitle.c_str(), left, top, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (module.window == nullptr) FailToOpen(width, height, SDL_GetError());
  currentRenderer = SDL_CreateRenderer(module.window, -1, 0);
  if (currentRenderer == nullptr) FailToOpen(width, height, SDL_GetError());
  ++rendererGeneration;
  module.width = width;
  module.height = height;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(currentRenderer, &info) == 0 && SDL_strcmp(info.name, "opengl") == 0) {
    module.glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  }

  SDL_StartTextInput();
  // Input events of the old window must not reach the new one's input state.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  Input().Clear();
  sdl::ForgetShownFrame();
  module.pacer.Reset(rate > 0 ? rate : 60, MillisecondClock());
  return 1;
}

void CloseWindow() {
  WindowModule& module = Module();
  sdl::DiscardFrames();
  if (currentRenderer != nullptr) {
    // Destroys the renderer's textures too; images notice by the generation.
    SDL_DestroyRenderer(currentRenderer);
    currentRenderer = nullptr;
    ++rendererGeneration;
  }
  if (module.window != nullptr) {
    SDL_DestroyWindow(module.window);
    module.window = nullptr;
  }
  module.width = 0;
  module.height = 0;
  module.glFlush = nullptr;
}

int WindowWidth() { return Module().width; }

int WindowHeight() { return Module().height; }

void PresentFrame(int /*sync*/) {
  sdl::PumpEvents();
  sdl::StartWaitingVoices();
  WindowModule& module = Module();
  // The frame is drawn before the wait, so that it is shown at its time. One
  // equal to the frame on screen is not drawn or shown again: it is there.
  const bool drawn = currentRenderer != nullptr && sdl::DrawQueuedFrame(currentRenderer);
  if (drawn) {
    SDL_RenderFlush(currentRenderer);
    if (module.glFlush != nullptr) module.glFlush();
  }
  const int64_t wait = module.pacer.NextWait(MillisecondClock());
  if (wait > 0) SleepMillis(static_cast<int>(wait));
  if (currentRenderer == nullptr) return;
  if (drawn) SDL_RenderPresent(currentRenderer);
  LogFrame(module);
}

void ClearScreen() {
  if (currentRenderer == nullptr) return;
  sdl::DrawCommand clear;
  clear.kind = sdl::DrawCommand::Kind::Clear;
  clear.colour = SDL_Color{0, 0, 0, 255};
  sdl::QueueCommand(std::move(clear));
}

void HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

void ShowPointer() { SDL_ShowCursor(SDL_ENABLE); }
