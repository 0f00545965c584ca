// Arranging play and name-entry situations for the scenarios, and reading
// back what they drew, sounded and wrote.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/program_state.h"
#include "platform/headless/headless.h"

namespace play {

// The play screen with an empty board and chute and a known piece in hand.
inline void StartPlay(int32_t shape, int32_t colour) {
  State.GameState = StatePlay;
  State.Chute.InitialiseChute();
  for (auto& column : State.Arena)
    for (ArenaClass& cell : column) cell = ArenaClass{};
  State.CurrentShape = shape;
  State.CurrentColour = colour;
  State.Rotation = 0;
  State.CursorX = 0;
  State.CursorY = 0;
}

// Pieces at rest in the bottom slots, so the next timer piece overflows the chute.
inline void FillChute(int count) {
  for (int i = 0; i < count; ++i) State.Chute.ChuteArray[i] = ChuteItem{1, 0, 1, 0};
}

inline int FilledCells() {
  int filled = 0;
  for (const auto& column : State.Arena)
    for (const ArenaClass& cell : column) filled += cell.Tile != 0;
  return filled;
}

inline int VoicesOf(std::string_view file) {
  int count = 0;
  for (const headless::Voice& voice : headless::Voices()) count += voice.path.ends_with(file);
  return count;
}

// "GAME OVER" centred on the window at full size puts its G (frame 39) at (337, 383).
inline bool DrewGameOver(const std::vector<headless::DrawCall>& calls) {
  for (const headless::DrawCall& call : calls) {
    if (call.kind == headless::DrawCall::Kind::Image && call.image.ends_with("font_162.png") &&
        call.frame == 39 && call.x == 337 && call.y == 383 && call.scaleX == 1) {
      return true;
    }
  }
  return false;
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Entry {
  std::string name;
  int32_t score;
};

// The ten records of a high-score file: length byte, name, little-endian score.
inline std::vector<Entry> ParseScores(const std::string& bytes) {
  std::vector<Entry> entries;
  std::size_t at = 0;
  for (int i = 0; i < 10 && at < bytes.size(); ++i) {
    const auto length = static_cast<uint8_t>(bytes[at++]);
    if (at + length + 4 > bytes.size()) break;
    Entry entry{bytes.substr(at, length), 0};
    at += length;
    uint32_t score = 0;
    for (int b = 0; b < 4; ++b) score |= uint32_t{static_cast<uint8_t>(bytes[at++])} << (8 * b);
    entry.score = static_cast<int32_t>(score);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace play
