// The input state both backends feed from their events.
#include "platform/common/input_state.h"

namespace {
bool IsKey(int key) { return key >= 0 && key < InputState::KeyCount; }
bool IsButton(int button) { return button >= 0 && button < 8; }
}  // namespace

void InputState::KeyDown(int key, bool autoRepeat) {
  // Auto-repeat neither counts nor makes a flushed key held again.
  if (!IsKey(key) || autoRepeat) return;
  ++presses_[key];
  held_[key] = true;
  suppressed_[key] = false;
}

void InputState::KeyUp(int key) {
  if (!IsKey(key)) return;
  held_[key] = false;
  suppressed_[key] = false;
}

void InputState::TypeChar(int code) {
  // 0 is what an empty queue reads as, so it is no character.
  if (code == 0 || typed_.size() >= TypedQueueLimit) return;
  typed_.push_back(code);
}

void InputState::MouseDown(int button) {
  if (IsButton(button)) mouse_[button] = true;
}

void InputState::MouseUp(int button) {
  if (IsButton(button)) mouse_[button] = false;
}

int InputState::TakePresses(int key) {
  if (!IsKey(key)) return 0;
  const int count = presses_[key];
  presses_[key] = 0;
  return count;
}

bool InputState::Held(int key) const { return IsKey(key) && held_[key] && !suppressed_[key]; }

int InputState::NextTyped() {
  if (typed_.empty()) return 0;
  const int code = typed_.front();
  typed_.pop_front();
  return code;
}

bool InputState::MouseHeld(int button) const { return IsButton(button) && mouse_[button]; }

void InputState::Flush() {
  presses_.fill(0);
  for (int key = 0; key < KeyCount; ++key) suppressed_[key] = held_[key];
  typed_.clear();
}

void InputState::Clear() {
  presses_.fill(0);
  held_.fill(false);
  suppressed_.fill(false);
  mouse_.fill(false);
  typed_.clear();
}

InputState& Input() {
  static InputState state;
  return state;
}
