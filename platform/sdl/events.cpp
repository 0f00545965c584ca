// The event pump: SDL keyboard, text and mouse events into the shared input
// state, keys named by their Windows virtual-key codes; close requests noted.
#include <SDL.h>

#include "platform/common/input_state.h"
#include "platform/common/utf8.h"
#include "platform/platform.h"
#include "platform/sdl/frame_queue.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constinit int closeRequests = 0;

// The virtual-key code of an SDL key, 0 for a key the game cannot name.
int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE:
      return VkBackspace;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VkEnter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 18;
    case SDLK_PAUSE:
      return 19;
    case SDLK_CAPSLOCK:
      return 20;
    case SDLK_ESCAPE:
      return VkEscape;
    case SDLK_SPACE:
      return VkSpace;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return VkLeft;
    case SDLK_UP:
      return VkUp;
    case SDLK_RIGHT:
      return VkRight;
    case SDLK_DOWN:
      return VkDown;
    case SDLK_INSERT:
      return 45;
    case SDLK_DELETE:
      return 46;
    case SDLK_KP_0:
      return 96;
    default:
      return 0;
  }
}

// The control keys that type a character; printable text comes as text events.
int TypedCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// SDL numbers the buttons left, middle, right; the game left, right, middle.
int MouseButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

void TakeKey(const SDL_KeyboardEvent& event) {
  InputState& input = Input();
  const int key = VirtualKeyOf(event.keysym.sym);
  if (event.type == SDL_KEYUP) {
    if (key != 0) input.KeyUp(key);
    return;
  }
  if (key != 0) input.KeyDown(key, event.repeat != 0);
  // A held key types again with each repeat, as it does in a text field.
  if (const int code = TypedCodeOf(event.keysym.sym); code != 0) input.TypeChar(code);
}

// Every typed character reaches the game, which decides what it accepts. Its
// characters are 16 bits wide, so a point past U+FFFF has no code; control
// characters come from their keys.
void TakeText(const char* text) {
  for (const char32_t point : DecodeUtf8(text)) {
    if (point >= 32 && point != 127 && point <= 0xFFFF) Input().TypeChar(static_cast<int>(point));
  }
}

}  // namespace

namespace sdl {

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        ++closeRequests;  // the game goes on: it ends only from its menu
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) ++closeRequests;
        // Shown, exposed, restored, moved...: the window may have lost what it showed.
        ForgetShownFrame();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        ForgetRenderTargets();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        TakeKey(event.key);
        break;
      case SDL_TEXTINPUT:
        TakeText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (const int button = MouseButtonOf(event.button.button); button != 0) {
          Input().MouseDown(button);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (const int button = MouseButtonOf(event.button.button); button != 0) {
          Input().MouseUp(button);
        }
        break;
      default:
        break;
    }
  }
}

int CloseRequests() { return closeRequests; }

}  // namespace sdl

int KeyPressed(int key) {
  sdl::PumpEvents();
  return Input().TakePresses(key);
}

int KeyHeld(int key) {
  sdl::PumpEvents();
  return Input().Held(key) ? 1 : 0;
}

int NextTypedChar() {
  sdl::PumpEvents();
  return Input().NextTyped();
}

int MouseButtonHeld(int button) {
  sdl::PumpEvents();
  return Input().MouseHeld(button) ? 1 : 0;
}

void FlushInput(int /*all*/) {
  sdl::PumpEvents();
  Input().Flush();
}
