// The score as text: decimal digits padded with leading zeros.
#pragma once

#include <cstdint>
#include <string>

class ScoreClass {
 public:
  uint8_t FillWithZeros = 0;
  int32_t ScoreLength = 10;

  int32_t AddZeros(uint8_t flag);
  int32_t ChangeLength(int32_t length);
  std::string NewScore(int32_t score) const;
};
