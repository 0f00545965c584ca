// One frame's drawing of the play field on the headless backend: a full
// board, the piece under the cursor, a full chute and 100 falling blocks.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/arena.h"
#include "game/asset_table.h"
#include "game/chute.h"
#include "game/falling_blocks.h"
#include "game/graphics_start.h"
#include "game/placing.h"
#include "game/program_state.h"
#include "platform/headless/headless.h"

namespace {

void PreparePlayField() {
  headless::Reset();
  ResetProgramState();
  RegisterGameAssets();
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  OnCreate();
  SetBlendMode(3);
  State.ChuteBackImage = LoadImageAsset(AssetPath("ChuteBack.png"));
  for (int32_t c = 0; c < 10; ++c) {
    for (int32_t r = 0; r < 10; ++r) State.Arena[c][r].Tile = (c + r) % 7 + 1;
  }
  // Twelve pieces at rest: nothing slides, so every frame is the same.
  State.Chute.InitialiseChute();
  for (int32_t slot = 0; slot < 12; ++slot) {
    State.Chute.ChuteArray[slot] = ChuteItem{1, slot % 18, slot % 7 + 1, 0};
  }
  for (int32_t n = 0; n < 100; ++n) {
    State.FallingBlocks.AddFallingItem(78 * (n % 10) + 3, 78 * (n / 10) + 3, n % 7 + 1);
  }
  headless::TakeDrawCalls();
  headless::TakeOutput();
}

void BM_PlayFieldFrame(benchmark::State& state) {
  PreparePlayField();
  // The blocks fall out after a few dozen frames; each frame starts them anew.
  const std::vector<FallingPieceType> blocks = State.FallingBlocks.FallingItems;
  std::size_t calls = 0;
  for (auto _ : state) {
    State.FallingBlocks.FallingItems = blocks;
    DrawArena();
    DrawPentomino();
    State.Chute.DisplayChute(799, 720, 193, 70);
    SetDrawAlpha(1);
    State.FallingBlocks.RenderFallingItems();
    calls = headless::TakeDrawCalls().size();
    benchmark::DoNotOptimize(calls);
  }
  state.counters["draw_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_PlayFieldFrame);

}  // namespace

BENCHMARK_MAIN();
