// The sdl backend's event pump, fed through SDL's own event queue with no
// window: typed text reaches the typed-character queue whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

class EventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override { FlushInput(1); }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};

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
    std::strncpy(event.text.text, c.text, sizeof(event.text.text) - 1);
    Push(event);
    EXPECT_EQ(DrainTyped(), c.codes) << c.what;
  }
}

}  // namespace
