// The headless backend's own state, shared by its files (tests use headless.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/frame_pacer.h"
#include "platform/headless/headless.h"

// An image of the headless backend: where it came from and its frame layout;
// the pixels are decoded to check the file and then dropped.
struct ImageData {
  std::string path;
  int width = 0;   // of one frame
  int height = 0;  // of one frame
  int frameCount = 1;
  bool centred = false;
};

struct HeadlessState {
  // Window.
  bool windowOpen = false;
  int windowOpenCount = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::string windowTitle;
  bool pointerHidden = false;
  bool closeRequested = false;

  // Time.
  int64_t clockMs = 0;
  int64_t framesPresented = 0;
  FramePacer pacer;
  std::function<void(int64_t)> frameHook;

  // Record and output.
  std::vector<headless::DrawCall> drawCalls;
  bool recordDrawing = true;
  std::string output;

  // Audio.
  bool soundDevice = true;
  std::vector<headless::Voice> voices;
  bool keepVoiceHistory = true;
  ChannelHandle lastChannel = NoChannel;  // the latest channel given or taken
};

HeadlessState& Headless();
