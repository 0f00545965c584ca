// The ten-entry high-score table and its binary file "Hiscores.txt".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class HighScoreType {
 public:
  // Scratch for IntToStr and StrToInt: text under four bytes keeps bytes from the call before.
  std::array<uint8_t, 4> CompressBank{};
  std::array<std::string, 10> Name;
  std::array<int32_t, 10> Score{};

  // Returns 1 when score reaches the lowest entry; an equal score places above the entries it
  // ties.
  uint8_t CheckScore(int32_t score);
  void LoadScores(std::string_view fileName);
  void SaveScores(std::string_view fileName);
  std::string IntToStr(int32_t value);
  int32_t StrToInt(std::string_view text);
};
