// The score as the play screen shows it: decimal, padded with leading zeros
// up to ScoreLength when FillWithZeros is set, never cut.
#include "kit/score_text.h"

int32_t ScoreClass::AddZeros(uint8_t flag) {
  FillWithZeros = flag;
  return 0;
}

int32_t ScoreClass::ChangeLength(int32_t length) {
  ScoreLength = length;
  return 0;
}

std::string ScoreClass::NewScore(int32_t score) const {
  std::string text = std::to_string(score);
  const auto length = static_cast<int32_t>(text.size());
  // The sign of a negative score counts towards the length and stays in
  // front of the zeros (the game never shows one).
  if (FillWithZeros == 1 && length < ScoreLength) {
    text.insert(score < 0 ? 1 : 0, static_cast<std::size_t>(ScoreLength - length), '0');
  }
  return text;
}
