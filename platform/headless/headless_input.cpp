// Headless input: tests script key and mouse events into the shared input
// state, and the game's input calls read it as they would under a window.
#include "platform/common/input_state.h"
#include "platform/headless/headless_state.h"

namespace {

// The character a key types, or 0: letters type lower case, digits
// themselves; arrows, Shift and the like type nothing.
int TypedCodeOf(int key) {
  if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
  if (key >= '0' && key <= '9') return key;
  switch (key) {
    case VkSpace:
    case VkEnter:
    case VkBackspace:
    case VkEscape:
      return key;
    default:
      return 0;
  }
}

}  // namespace

int KeyPressed(int key) { return Input().TakePresses(key); }
int KeyHeld(int key) { return Input().Held(key) ? 1 : 0; }
int NextTypedChar() { return Input().NextTyped(); }
int MouseButtonHeld(int button) { return Input().MouseHeld(button) ? 1 : 0; }
void FlushInput(int /*all*/) { Input().Flush(); }

namespace headless {

void PressKey(int key) {
  Input().KeyDown(key, false);
  Input().TypeChar(TypedCodeOf(key));
}

void ReleaseKey(int key) { Input().KeyUp(key); }

void RepeatKey(int key) {
  Input().KeyDown(key, true);
  Input().TypeChar(TypedCodeOf(key));
}

void TypeChar(int code) { Input().TypeChar(code); }

void SetMouseButton(int button, bool down) {
  if (down)
    Input().MouseDown(button);
  else
    Input().MouseUp(button);
}

}  // namespace headless
