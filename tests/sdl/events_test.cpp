// The sdl backend's event pump, fed through SDL's own event queue with no
// window: typed text reaches the typed-character queue whole, and an event
// that may have lost the window's contents has the next frame drawn again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/frame_queue.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Fixture that starts only SDL's event subsystem for the suite, so events can be pushed and pumped
// without a window; each test first calls FlushInput(1).
class EventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override { FlushInput(1); }

  // SDL_PushEvent returns 1 once the event is queued. A failed ASSERT here returns only from Push,
  // and the test then goes on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};

// Reads until NextTypedChar gives 0, which ends the loop, so every case leaves the typed-character
// queue empty for the next.
std::vector<int> DrainTyped() {
  std::vector<int> codes;
  while (int code = NextTypedChar()) codes.push_back(code);
  return codes;
}

TEST_F(EventsTest, TypedTextReachesTheQueueAsCodePointsUpTo16Bits) {
  const struct {
    const char* what;
    const char* text;
    std::vector<int> codes;
  } cases[] = {
      {"ASCII", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
      {"two bytes", "\xC3\xA9\xC5\x81", {0xE9, 0x141}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes have no 16-bit code", "x\xF0\x9F\x98\x80y", {'x', 'y'}},
      {"a broken sequence",
       "\xE2\x82"
       "b\xC3",
       {'b'}},
      {"control characters come from keys",
       "\t\x7F"
       "c",
       {'c'}},
  };
  for (const auto& c : cases) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The zeroed event keeps its last byte as the terminator, so the text stays null-terminated
    // even if a case is too long.
    std::strncpy(event.text.text, c.text, sizeof(event.text.text) - 1);
    Push(event);
    EXPECT_EQ(DrainTyped(), c.codes) << c.what;
  }
}

TEST_F(EventsTest, AnEventThatMayLoseTheWindowsContentsHasTheNextFrameDrawn) {
  // A software renderer on a 16 by 16 surface in memory gives DrawQueuedFrame a target with no
  // window.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  // Draws one frame that is the same every time; true when it was drawn.
  const auto drawStillFrame = [renderer] {
    sdl::DrawCommand clear;
    clear.kind = sdl::DrawCommand::Kind::Clear;
    clear.colour = SDL_Color{0, 0, 0, 255};
    sdl::QueueCommand(clear);
    return sdl::DrawQueuedFrame(renderer);
  };
  const auto windowEvent = [](SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
  };
  const auto plainEvent = [](SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
  };
  const struct {
    const char* what;
    SDL_Event event;
    bool drawn;
  } cases[] = {
      {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), true},
      {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), true},
      {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), true},
      {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), true},
      {"render targets reset", plainEvent(SDL_RENDER_TARGETS_RESET), true},
      {"render device reset", plainEvent(SDL_RENDER_DEVICE_RESET), true},
      {"a key leaves the screen as it is", plainEvent(SDL_KEYUP), false},
  };
  // Puts the still frame on screen first, so each identical frame after it is skipped unless an
  // event asks for a redraw.
  drawStillFrame();
  for (const auto& c : cases) {
    // Checked before each event, so a redraw forced by the case before does not carry over. For
    // example, after "exposed" is drawn again, the next identical frame is skipped once more.
    ASSERT_FALSE(drawStillFrame()) << "a still screen is drawn again";
    Push(c.event);
    sdl::PumpEvents();
    EXPECT_EQ(drawStillFrame(), c.drawn) << c.what;
  }
  sdl::DiscardFrames();
  // The renderer is destroyed before the surface it draws on.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
