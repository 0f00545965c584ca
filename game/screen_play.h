// Pieces of the play screen's rules that stand on their own.
#pragma once

#include <cstdint>

// The chute countdown after a recycle: a tenth of the interval comes off,
// worked in double precision with the single-precision tenth and truncated
// toward zero (interval 320: 100 becomes 67, 33 becomes 0, 5 becomes -27).
int64_t CountdownAfterRecycle(int64_t countdown, int64_t interval);
