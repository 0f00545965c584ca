// The common start of the game tests: a fresh headless platform and program
// state with the compiled assets registered, and the graphics start up to
// OnCreate for tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/asset_table.h"
#include "game/graphics_start.h"
#include "game/program_state.h"
#include "platform/headless/headless.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ResetProgramState();
    RegisterGameAssets();
  }

  // The window and OnCreate as the graphics start runs them, with the record
  // and the output of that start taken away.
  static void OpenGraphics() {
    OpenWindow(1024, 768, 0, 60, 0, -1, -1);
    OnCreate();
    SetBlendMode(3);
    headless::TakeDrawCalls();
    headless::TakeOutput();
  }

  // The drawing calls of one image file, in order.
  static std::vector<headless::DrawCall> CallsOf(const std::vector<headless::DrawCall>& calls,
                                                 std::string_view fileName) {
    const std::string path = AssetPath(fileName);
    std::vector<headless::DrawCall> found;
    for (const auto& call : calls) {
      if (call.kind == headless::DrawCall::Kind::Image && call.image == path) found.push_back(call);
    }
    return found;
  }
};
