// What the kit tests share: a fresh headless platform and kit state, the
// compiled assets registered once, and the message of a run-time error.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kit/kit_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/embedded_assets.h"
#include "tests/support/run_time_error.h"

inline std::string TestAssetPath(std::string_view fileName) {
  return std::string(EmbeddedPrefix) + "Quorvel.data/" + std::string(fileName);
}

inline void RegisterAssetsOnce() {
  static const bool registered = [] {
    for (const EmbeddedAsset& asset : CompiledAssets()) {
      RegisterEmbeddedFile("Quorvel.data/" + std::string(asset.name), asset.bytes, asset.size);
    }
    return true;
  }();
  (void)registered;
}


class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ResetKitState();
    RegisterAssetsOnce();
  }
};
