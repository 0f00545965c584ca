// The floor of this platform for the measurements: an empty SDL2 window on
// the same OpenGL renderer as the game that only clears and presents, paced to
// 60 frames a second (16, 17, 17 ms). QUORVEL_FRAME_LOG works as in the game.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int64_t Microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  std::FILE* log = nullptr;
  if (const char* path = std::getenv("QUORVEL_FRAME_LOG")) log = std::fopen(path, "a");

  uint64_t base = SDL_GetTicks64();
  uint64_t frame = 0;
  for (;;) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The target moves on by 1000 / 60 ms in whole milliseconds; a late frame
    // restarts it from now.
    ++frame;
    const uint64_t target = base + frame * 1000 / 60;
    const uint64_t now = SDL_GetTicks64();
    if (now < target) {
      SDL_Delay(static_cast<Uint32>(target - now));
    } else {
      base = now;
      frame = 0;
    }
    SDL_RenderPresent(renderer);
    if (log != nullptr) {
      std::fprintf(log, "%lld\n", static_cast<long long>(Microseconds()));
      std::fflush(log);
    }
  }
}
