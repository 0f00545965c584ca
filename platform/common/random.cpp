// The seedable generator shared by both backends: uniform integers with both
// ends included, and floats from the lower end up to, never at, the upper one.
#include <cmath>
#include <random>
#include <utility>

#include "platform/platform.h"

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(1);
  return generator;
}

}  // namespace

void SeedRandom(int64_t seed) { Generator().seed(uint64_t(seed)); }

int RandomInt(int low, int high) {
  if (low > high) std::swap(low, high);
  const uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
  // Rejection keeps every value equally likely (no modulo bias).
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw;
  do draw = Generator()();
  while (draw >= limit);
  return int(int64_t(low) + int64_t(draw % span));
}

float RandomFloat(float from, float to) {
  float low = std::fmin(from, to);
  float high = std::fmax(from, to);
  if (!(low < high)) return low;
  // 53 random bits in [0, 1), scaled in double so a wide range cannot overflow.
  const double unit = double(Generator()() >> 11) * 0x1.0p-53;
  const float value = float(double(low) + (double(high) - double(low)) * unit);
  // Rounding to float can land on the upper end; the largest float below it
  // is the nearest value that is in range.
  return value < high ? value : std::nextafter(high, low);
}
