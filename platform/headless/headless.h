// What tests see of the headless backend: the record of drawing calls, the
// scripted input, the virtual clock, the voices and the captured output. No
// window, no sound; nothing sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// Thrown by RaiseRunTimeError: the message, as the program would print it.
struct RunTimeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by EndProgram.
struct ProgramExit {
  int status;
};

// Thrown by a frame hook to stop a run of the program body.
struct StopRun {};

namespace headless {

struct DrawCall {
  enum class Kind { Image, Rect, Clear };
  Kind kind = Kind::Image;
  std::string image;  // the path the image was loaded from
  int frame = 0;
  float x = 0, y = 0;           // the point (image) or corner (rectangle)
  float width = 0, height = 0;  // rectangle size, or the frame's unscaled size
  float scaleX = 1, scaleY = 1;
  float rotation = 0;
  int red = 255, green = 255, blue = 255;
  float alpha = 1;  // as clamped
  int blendMode = 3;
  bool centred = false;  // the image's handle is at its centre
};

struct Voice {
  ChannelHandle channel = NoChannel;
  std::string path;
  float level = 1;
  int64_t startMs = 0;
  double seconds = 0;
  bool loops = false;
  bool audible = true;  // false when started without a sound device: it never plays
};

// A fresh platform: no window, clock at 0, input, record, voices, output and
// the typed queue cleared, the sound device present, random seed 1. The
// embedded registry and the current folder are kept.
void Reset();

// Drawing calls since the last TakeDrawCalls (ClearScreen records one too).
const std::vector<DrawCall>& DrawCalls();
std::vector<DrawCall> TakeDrawCalls();
// On by default; a long run that never takes the record turns it off so the
// record does not grow without end.
void SetDrawRecording(bool on);

// Input, as a player would make it between frames.
void PressKey(int key);    // key down: a counted press, held, and its typed character if any
void ReleaseKey(int key);  // key up
void RepeatKey(int key);   // an auto-repeat of a held key (types again, never counts)
void TypeChar(int code);   // a typed character alone
void SetMouseButton(int button, bool down);

// Time.
int64_t ClockMs();
void AdvanceClock(int64_t milliseconds);  // work that makes a frame late
int64_t FramesPresented();

// Called at the end of every PresentFrame with the number of frames presented
// so far (1 after the first); may script input or throw StopRun.
void SetFrameHook(std::function<void(int64_t)> hook);

// Audio: whether a sound device exists (without one starts are silent and no
// channel plays), and every voice started so far, in order.
void SetSoundDevice(bool present);
const std::vector<Voice>& Voices();
// On by default; a long run turns it off so that Voices() keeps only the
// voices still playing (the latest of each channel), and stays bounded.
void SetVoiceHistory(bool on);

// Window.
bool WindowIsOpen();
int WindowOpenCount();
std::string OpenedWindowTitle();
bool PointerHidden();
// Asks the window to close, as its close button would; noted, and ignored.
void RequestClose();
bool CloseRequested();

// Lines written by PrintLine since the last TakeOutput.
std::string TakeOutput();

}  // namespace headless
