// Keyboard and mouse state shared by both backends: counted presses without
// auto-repeat, held keys, the typed-character queue of 256, mouse buttons.
// Backends feed it events; the platform's input calls read it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

class InputState {
 public:
  static constexpr int KeyCount = 256;
  static constexpr std::size_t TypedQueueLimit = 256;

  void KeyDown(int key, bool autoRepeat);
  void KeyUp(int key);
  void TypeChar(int code);  // dropped when the queue is full
  void MouseDown(int button);
  void MouseUp(int button);

  int TakePresses(int key);
  bool Held(int key) const;
  int NextTyped();
  bool MouseHeld(int button) const;
  void Flush();   // presses, typed characters, held keys
  void Clear();   // everything, mouse included (a window opened)

 private:
  std::array<int, KeyCount> presses_{};
  std::array<bool, KeyCount> held_{};
  // A key that was down at a flush reads as not held until pressed again.
  std::array<bool, KeyCount> suppressed_{};
  std::array<bool, 8> mouse_{};
  std::deque<int> typed_;
};

// The one input state of the running program.
InputState& Input();
