// Reading back one frame of the menu-side screens: the record of drawing
// calls turned into short lines, with each run of glyphs read back as the
// text it spells; and the small steps that reach a screen.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/program_state.h"
#include "kit/font.h"
#include "platform/headless/headless.h"
#include "tests/scenarios/scenario.h"

namespace screens {

inline std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

inline std::string FileOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

inline std::string Colour(int red, int green, int blue) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
  return text;
}

// Lines as the record gives them, e.g.
//   img title.png 0,0 s1,1 a1 #ffffff
//   rect 0,192 1024x500 a0.5 #000000
//   text "CREDITS" 424,233 s0.5 a1 #ffffff   (the start point of the pen)
// Glyphs of one text follow each other at one advance on one line; the
// first of them is the pen's lead-in and spells nothing.
inline std::vector<std::string> Describe(const std::vector<headless::DrawCall>& calls) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < calls.size()) {
    const headless::DrawCall& call = calls[i];
    if (call.kind == headless::DrawCall::Kind::Clear) {
      ++i;
      continue;
    }
    const std::string tail =
        " a" + Number(call.alpha) + " " + Colour(call.red, call.green, call.blue);
    if (call.kind == headless::DrawCall::Kind::Rect) {
      lines.push_back("rect " + Number(call.x) + "," + Number(call.y) + " " + Number(call.width) +
                      "x" + Number(call.height) + tail);
      ++i;
      continue;
    }
    if (!call.image.ends_with("font_162.png")) {
      lines.push_back("img " + FileOf(call.image) + " " + Number(call.x) + "," + Number(call.y) +
                      " s" + Number(call.scaleX) + "," + Number(call.scaleY) + tail);
      ++i;
      continue;
    }
    const float advance = std::trunc(50 * call.scaleX);
    std::string text;
    std::size_t next = i + 1;
    while (next < calls.size() && calls[next].image == call.image && calls[next].y == call.y &&
           calls[next].scaleX == call.scaleX && calls[next].x == calls[next - 1].x + advance) {
      text += DefaultCharacterSet[static_cast<std::size_t>(calls[next].frame)];
      ++next;
    }
    lines.push_back("text \"" + text + "\" " + Number(call.x) + "," + Number(call.y) + " s" +
                    Number(call.scaleX) + tail);
    i = next;
  }
  return lines;
}

// The expected line of a text drawn centred both ways on (x, y): the pen
// starts 25 × length × scale pixels left of x, and one pixel above y.
inline std::string Centred(std::string_view text, int x, int y, float scale,
                           std::string_view tail = "a1 #ffffff") {
  const auto startX =
      static_cast<int>(static_cast<float>(x) - 25.0f * static_cast<float>(text.size()) * scale);
  const auto startY = static_cast<int>(static_cast<float>(y) - 0.5f * scale);
  return "text \"" + std::string(text) + "\" " + std::to_string(startX) + "," +
         std::to_string(startY) + " s" + Number(scale) + " " + std::string(tail);
}

// A text not centred in x, and centred in y or not.
inline std::string LeftAligned(std::string_view text, int x, int y, float scale, bool centreY,
                               std::string_view tail = "a1 #ffffff") {
  const int startY = centreY ? static_cast<int>(static_cast<float>(y) - 0.5f * scale) : y;
  return "text \"" + std::string(text) + "\" " + std::to_string(x) + "," + std::to_string(startY) +
         " s" + Number(scale) + " " + std::string(tail);
}

// Records every frame's drawing; Frame(n) is what frame n drew.
class FrameRecord {
 public:
  explicit FrameRecord(Scenario& scenario) {
    scenario.Every([this](int64_t) { frames_.push_back(headless::TakeDrawCalls()); });
  }
  std::vector<std::string> Frame(int64_t n) const {
    return Describe(frames_.at(static_cast<std::size_t>(n - 1)));
  }

 private:
  std::vector<std::vector<headless::DrawCall>> frames_;
};

// The game state after each frame: States()[n] after frame n ([0] before the first).
class StateRecord {
 public:
  explicit StateRecord(Scenario& scenario) {
    scenario.At(0, [this] { states_.assign(1, State.GameState); });
    scenario.Every([this](int64_t) { states_.push_back(State.GameState); });
  }
  const std::vector<int32_t>& States() const { return states_; }

 private:
  std::vector<int32_t> states_;
};

// A typed key leaves the title in frame 1; Enter in frame 2 opens menu item
// `item`, so its screen runs from frame 3 on.
inline void OpenFromMenu(Scenario& scenario, int32_t item) {
  scenario.At(0, [item] {
    State.MenuSelection = item;
    headless::TypeChar('a');
  });
  scenario.At(1, [] { headless::PressKey(VkEnter); });
  scenario.At(2, [] { headless::ReleaseKey(VkEnter); });
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes as two-digit hex separated by blanks, e.g. "00 00 80 3f".
inline std::string Hex(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    if (!text.empty()) text += ' ';
    text += pair;
  }
  return text;
}

}  // namespace screens
