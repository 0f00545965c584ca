// Headless window and frames on a virtual clock: PresentFrame waits by moving
// the clock on through the frame pacer, then calls the test's frame hook.
#include "platform/common/input_state.h"
#include "platform/headless/headless_state.h"

// A second open first closes the open window, and every open is counted. The virtual clock is not
// reset.
int OpenWindow(int width, int height, int /*depth*/, int rate, int /*flags*/, int /*x*/,
               int /*y*/) {
  HeadlessState& state = Headless();
  if (state.windowOpen) CloseWindow();
  state.windowOpen = true;
  ++state.windowOpenCount;
  state.windowWidth = width;
  state.windowHeight = height;
  state.windowTitle = WindowTitle;
  state.closeRequested = false;
  // Pacing starts over at the new rate from the clock's current time.
  state.pacer.Reset(rate, state.clockMs);
  Input().Clear();
  return 1;
}

// The title and the open count are kept for tests to inspect after closing.
void CloseWindow() {
  HeadlessState& state = Headless();
  state.windowOpen = false;
  state.windowWidth = 0;
  state.windowHeight = 0;
}

int WindowWidth() { return Headless().windowWidth; }
int WindowHeight() { return Headless().windowHeight; }

void PresentFrame(int /*sync*/) {
  HeadlessState& state = Headless();
  // The clock moves on by the pacer's wait instead of sleeping. The frame count rises before the
  // hook runs, so the hook sees 1 after the first frame.
  state.clockMs += state.pacer.NextWait(state.clockMs);
  ++state.framesPresented;
  // Copied so a hook may replace itself.
  if (state.frameHook) {
    const auto hook = state.frameHook;
    hook(state.framesPresented);
  }
}

void HidePointer() { Headless().pointerHidden = true; }
void ShowPointer() { Headless().pointerHidden = false; }

int64_t MillisecondClock() { return Headless().clockMs; }

// Zero or negative waits are ignored, so the clock never runs backwards.
void SleepMillis(int milliseconds) {
  if (milliseconds > 0) Headless().clockMs += milliseconds;
}

namespace headless {

int64_t ClockMs() { return Headless().clockMs; }

void AdvanceClock(int64_t milliseconds) {
  if (milliseconds > 0) Headless().clockMs += milliseconds;
}

int64_t FramesPresented() { return Headless().framesPresented; }

// An empty function removes the hook.
void SetFrameHook(std::function<void(int64_t)> hook) { Headless().frameHook = std::move(hook); }

bool WindowIsOpen() { return Headless().windowOpen; }
int WindowOpenCount() { return Headless().windowOpenCount; }
std::string OpenedWindowTitle() { return Headless().windowTitle; }
bool PointerHidden() { return Headless().pointerHidden; }
// Only recorded; nothing here closes the window or ends the run.
void RequestClose() { Headless().closeRequested = true; }
bool CloseRequested() { return Headless().closeRequested; }

}  // namespace headless
