// A 32-bit float as the diagnostic lines write it: "%#.9g" of its double
// value, so 1 reads 1.00000000 and 0.9f reads 0.899999976.
#pragma once

#include <cstdio>
#include <string>

inline std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%#.9g", static_cast<double>(value));
  return text;
}
