// Headless start, errors, exit and output: errors and exit become exceptions a
// test can catch, and output is captured instead of printed.
#include <cstdio>
#include <iostream>
#include <utility>

#include "platform/common/draw_state.h"
#include "platform/common/input_state.h"
#include "platform/headless/headless_state.h"

HeadlessState& Headless() {
  static HeadlessState state;
  return state;
}

namespace {
void FlushStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
}
}  // namespace

void StartPlatform() {}

void RaiseRunTimeError(std::string_view message) {
  FlushStandardOutput();
  throw RunTimeError(std::string(message));
}

void EndProgram(int status) {
  FlushStandardOutput();
  throw ProgramExit{status};
}

void PrintLine(std::string_view text) {
  std::string& output = Headless().output;
  output.append(text);
  output.push_back('\n');
}

namespace headless {

void Reset() {
  HeadlessState& state = Headless();
  state = HeadlessState{};
  state.pacer.Reset(60, 0);
  Input().Clear();
  CurrentDrawState() = DrawState{};
  SeedRandom(1);
}

std::string TakeOutput() { return std::exchange(Headless().output, {}); }

}  // namespace headless
