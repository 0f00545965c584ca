// The program-wide values of a high score being entered: the table's slot that
// CheckScore opened for it (-1: none) and the name typed into it so far.
#pragma once

#include <cstdint>
#include <string>

struct RecordsState {
  int32_t HighScoreSlot = -1;
  std::string TypedName;
};

inline RecordsState Records;

inline void ResetRecordsState() { Records = RecordsState{}; }
