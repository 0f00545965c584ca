// What a test sees of a run-time error on the headless backend.
#pragma once

#include <string>

#include "platform/headless/headless.h"

// The message of the run-time error that `action` raises, or "(none)".
template <typename Action>
std::string RunTimeErrorOf(Action&& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.what();
  }
  return "(none)";
}
