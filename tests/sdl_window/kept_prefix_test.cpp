// The kept leading calls on a real window (Mesa's software OpenGL under Xvfb):
// each frame is drawn as the game draws it, through the kept texture, and
// then call by call on the same renderer, and the two must be the same pixel
// for pixel. Run by run_on_display.py, which gives it a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/asset_table.h"
#include "game/graphics_start.h"
#include "game/program_body.h"
#include "game/program_state.h"
#include "game/screens.h"
#include "platform/common/draw_state.h"
#include "platform/platform.h"
#include "platform/sdl/frame_queue.h"
#include "platform/sdl/sdl_backend.h"
#include "records/records_state.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
// The clear, the background, the two panels, the backing and 100 tiles.
constexpr std::size_t FullBoardLead = 105;

// The window's pixels at its output size, row by row.
struct Pixels {
  int width = 0;
  std::vector<uint32_t> argb;
};

SDL_Point OutputSize() {
  SDL_Point size{};
  EXPECT_EQ(SDL_GetRendererOutputSize(sdl::CurrentRenderer(), &size.x, &size.y), 0)
      << SDL_GetError();
  return size;
}

Pixels ReadWindow() {
  const SDL_Point size = OutputSize();
  Pixels pixels{size.x, std::vector<uint32_t>(static_cast<std::size_t>(size.x) * size.y)};
  EXPECT_EQ(SDL_RenderReadPixels(sdl::CurrentRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 pixels.argb.data(), size.x * 4),
            0)
      << SDL_GetError();
  return pixels;
}

// Empty when equal; else how many pixels differ and the first of them.
std::string Difference(const Pixels& kept, const Pixels& direct) {
  if (kept.width != direct.width || kept.argb.size() != direct.argb.size()) {
    return "the window changed size between the two";
  }
  std::size_t count = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < kept.argb.size(); ++i) {
    if (kept.argb[i] != direct.argb[i] && count++ == 0) first = i;
  }
  if (count == 0) return {};
  const auto width = static_cast<std::size_t>(kept.width);
  char text[160];
  std::snprintf(text, sizeof text, "%zu pixels differ, first at (%zu, %zu): kept %08x, direct %08x",
                count, first % width, first / width, kept.argb[first], direct.argb[first]);
  return text;
}

struct Drawn {
  bool drawn = false;
  sdl::PrefixUse use;
  std::vector<sdl::DrawCommand> calls;
};

// Every cell taken, in all seven colours.
void FillBoard() {
  for (int32_t c = 0; c < 10; ++c) {
    for (int32_t r = 0; r < 10; ++r) State.Arena[c][r].Tile = (c + 2 * r) % 7 + 1;
  }
}

// A play field that fills the window: a full board, twelve pieces in the
// chute (two still sliding), blocks tumbling and score texts rising.
void FillPlayField() {
  State.GameState = StatePlay;
  State.ChuteCountdown = 1 << 30;  // no piece comes in while the test runs
  State.RecycleAlpha = 0.5f;
  FillBoard();
  State.Chute.InitialiseChute();
  for (int32_t slot = 0; slot < 12; ++slot) {
    State.Chute.ChuteArray[slot] = ChuteItem{1, slot % 18, slot % 7 + 1, slot >= 10 ? 30 : 0};
  }
  for (int32_t n = 0; n < 60; ++n) {
    State.FallingBlocks.AddFallingItem(78 * (n % 10) + 3, 78 * (n / 10) + 3, n % 7 + 1);
  }
  State.GameFont.CreateScoreFloat(159, 159, "250", 60);
  State.GameFont.CreateScoreFloat(393, 471, "1000", 8);
}

void OpenGraphics() {
  WindowTitle = "Quorvel";
  OpenWindow(Width, Height, 0, 60, 0, -1, -1);
  ASSERT_NE(sdl::CurrentRenderer(), nullptr);
  OnCreate();
  SetBlendMode(3);
}

// The frame queued so far, drawn as the game draws it and then every call on
// its own on the same renderer; the two must give the same window, which is
// returned.
Drawn DrawQueuedBothWays(Pixels& window) {
  Drawn result;
  result.calls = sdl::QueuedFrame();
  result.drawn = sdl::DrawQueuedFrame(sdl::CurrentRenderer());
  result.use = sdl::LastPrefixUse();
  if (!result.drawn) return result;
  const Pixels kept = ReadWindow();

  sdl::KeepLeadingCalls(false);
  sdl::ForgetShownFrame();
  for (const sdl::DrawCommand& call : result.calls) sdl::QueueCommand(call);
  sdl::DrawQueuedFrame(sdl::CurrentRenderer());
  sdl::KeepLeadingCalls(true);
  window = ReadWindow();
  EXPECT_EQ(Difference(kept, window), "");
  return result;
}

// One frame of the current screen, drawn both ways.
Drawn DrawFrame() {
  ClearScreen();
  RunScreenStep();
  Pixels window;
  const Drawn result = DrawQueuedBothWays(window);
  // A window of one colour would match whatever was kept.
  if (result.drawn) {
    EXPECT_GT(std::set<uint32_t>(window.argb.begin(), window.argb.end()).size(), 100u);
  }
  return result;
}

void ExpectUse(const Drawn& frame, std::size_t copied, std::size_t drawn) {
  EXPECT_TRUE(frame.drawn);
  EXPECT_EQ(frame.use.copied, copied);
  EXPECT_EQ(frame.use.drawn, drawn);
}

// Two frames: the first has none before it, the second keeps the board.
void DrawSteadyFrames() {
  ExpectUse(DrawFrame(), 0, 0);
  ExpectUse(DrawFrame(), FullBoardLead, FullBoardLead);
}

void PushEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
  sdl::PumpEvents();
}

// The game's play field on a window of its own for each test.
class KeptPrefixOnWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGameAssets();
    StartPlatform();
  }

  static void TearDownTestSuite() { sdl::ShutDown(); }

  void SetUp() override {
    ResetProgramState();
    CurrentDrawState() = DrawState{};  // as the game starts, whatever a test before set
    OpenGraphics();
    // Loaded once per run, as the game does: a reopened window makes its
    // texture anew.
    State.ChuteBackImage = LoadImageAsset(AssetPath("ChuteBack.png"));
    FillPlayField();
  }

  void TearDown() override { CloseWindow(); }
};

TEST_F(KeptPrefixOnWindow, PlayFramesCopyTheBoardDrawnOnce) {
  DrawSteadyFrames();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ExpectUse(DrawFrame(), FullBoardLead, 0);
  }
}

// With the ghost piece held at one alpha the frames share the chute too,
// whose blocks lie on half pixels: the lead ends at the first of them, after
// the ghost piece and the first slot's backing.
TEST_F(KeptPrefixOnWindow, AStillGhostKeepsTheLeadUpToTheChuteBlocks) {
  constexpr std::size_t StillLead = FullBoardLead + 6;
  const auto stillFrame = [] {
    State.GhostAlpha = 0.5f;
    State.GhostAlphaRising = true;
    return DrawFrame();
  };
  ExpectUse(stillFrame(), 0, 0);
  ExpectUse(stillFrame(), StillLead, StillLead);
  ExpectUse(stillFrame(), StillLead, 0);
}

TEST_F(KeptPrefixOnWindow, AnotherScreenKeepsItsOwnLead) {
  DrawSteadyFrames();
  // Name entry: the picture, the band and three lines stay while the typed
  // name grows; the lines are glyphs scaled and filtered into the texture.
  State.GameState = StateNameEntry;
  Records.HighScoreSlot = 0;
  ExpectUse(DrawFrame(), 0, 0);  // loads the picture: shares only the clear
  ExpectUse(DrawFrame(), 0, 0);
  EXPECT_FALSE(DrawFrame().drawn) << "a frame equal to the one on screen was drawn again";
  std::size_t kept = 0;
  for (const char* name : {"A", "AB", "ABC"}) {
    SCOPED_TRACE(name);
    Records.TypedName = name;
    const Drawn typed = DrawFrame();
    EXPECT_GT(typed.use.copied, 2u);
    EXPECT_LT(typed.use.copied, typed.calls.size());
    EXPECT_EQ(typed.use.drawn, kept == 0 ? typed.use.copied : 0);
    kept = typed.use.copied;
  }
  // Back in play the board is kept anew.
  State.GameState = StatePlay;
  ExpectUse(DrawFrame(), 0, 0);
  ExpectUse(DrawFrame(), FullBoardLead, FullBoardLead);
}

// Frames of a clear, two rectangles that stay and one that moves: the lead
// is kept only where it covers the window, as the play screen's does, since
// copying the texture costs about as much as that.
TEST_F(KeptPrefixOnWindow, OnlyALeadThatCoversTheWindowIsKept) {
  struct Case {
    float width, height;  // of each of the two
    std::size_t copied;
  };
  for (const Case& test :
       {Case{Width / 2, Height, 3}, Case{Width / 2, Height - 1, 0}, Case{100, 100, 0}}) {
    SCOPED_TRACE(test.height);
    CloseWindow();
    OpenGraphics();
    SetDrawScale(1, 1);
    for (int frame = 0; frame < 3; ++frame) {
      ClearScreen();
      SetDrawColour(40, 90, 160);
      SetDrawAlpha(0.5f);
      FillRect(0, 0, test.width, test.height);
      FillRect(test.width, 0, test.width, test.height);
      SetDrawAlpha(1.0f);
      FillRect(static_cast<float>(20 * frame), 300, 50, 50);
      Pixels window;
      EXPECT_EQ(DrawQueuedBothWays(window).use.copied, frame == 0 ? 0 : test.copied);
    }
  }
}

// Calls at fractional positions in a lead, over a background that covers the
// window and before a call that moves every frame. A pixel centre lying
// exactly on an edge across the rows goes to the other side of it in the
// target than on the window: such a call ends the kept lead, as a turned image
// does, and every call kept must give the window's pixels through the texture.
struct FractionalLead {
  const char* name;
  void (*draw)();    // at the drawing state it sets
  std::size_t kept;  // of its calls, those that the lead keeps
};

void PrintTo(const FractionalLead& lead, std::ostream* out) { *out << lead.name; }

class FractionalLeadTest : public KeptPrefixOnWindow,
                           public ::testing::WithParamInterface<FractionalLead> {};

TEST_P(FractionalLeadTest, DrawsAsCallByCall) {
  const FractionalLead& lead = GetParam();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ClearScreen();
    CurrentDrawState() = DrawState{};
    DrawImageFrame(State.BackgroundImage, 0, 0, 0);
    lead.draw();
    CurrentDrawState() = DrawState{};
    FillRect(static_cast<float>(20 * frame), 10, 10, 10);
    Pixels window;
    const Drawn drawn = DrawQueuedBothWays(window);
    // The clear and the background are kept too.
    EXPECT_EQ(drawn.use.copied, frame == 0 ? 0 : 2 + lead.kept);
  }
}

const ImageHandle& Block() { return State.BlockImages[2]; }

// A pentomino as the chute draws one: blocks at a quarter of their size, 19
// pixels apart, from (x, y).
void ChutePiece(float x, float y) {
  SetDrawScale(0.25f, 0.25f);
  for (const auto& [c, r] : {std::pair{0, 0}, {1, 0}, {1, 1}, {2, 1}, {1, 2}}) {
    DrawImageFrame(Block(), x + 19.0f * static_cast<float>(c), y + 19.0f * static_cast<float>(r),
                   0);
  }
}

// A rectangle, a block at three quarters alpha in the blend `mode`, turned by
// `angle` about its handle at (300.75, y), and another rectangle.
void TurnedBlockBetweenRects(float angle, int mode, float y) {
  FillRect(100, 100, 50, 50);
  SetDrawAlpha(0.75f);
  SetBlendMode(mode);
  SetDrawRotation(angle);
  DrawImageFrame(Block(), 300.75f, y, 0);
  CurrentDrawState() = DrawState{};
  FillRect(400, 100, 50, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Lead, FractionalLeadTest,
    ::testing::Values(
        FractionalLead{"RectRowsOnPixelCentres", [] { FillRect(100, 100.5f, 200, 50); }, 0},
        FractionalLead{"RectColumnsOnPixelCentres", [] { FillRect(100.5f, 100, 200, 50); }, 1},
        FractionalLead{"RectAtQuarterPixels",
                       [] {
                         SetDrawAlpha(0.5f);
                         FillRect(100.25f, 100.75f, 200.5f, 50.5f);
                       },
                       1},
        FractionalLead{"BlockRowsOnPixelCentres", [] { DrawImageFrame(Block(), 300, 200.5f, 0); },
                       0},
        FractionalLead{"BlockAtQuarterPixels", [] { DrawImageFrame(Block(), 300.25f, 200.75f, 0); },
                       1},
        FractionalLead{"ChutePieceOnPixelCentres", [] { ChutePiece(847.5f, 675.5f); }, 0},
        FractionalLead{"ChutePieceOnWholeRows", [] { ChutePiece(847.5f, 675); }, 5},
        FractionalLead{"ChutePieceAtQuarterPixels", [] { ChutePiece(847.25f, 600.25f); }, 5},
        // The lead ends at the first call that could round otherwise.
        FractionalLead{"EndsAtTheFirstOnPixelCentres",
                       [] {
                         FillRect(100, 100, 50, 50);
                         DrawImageFrame(Block(), 300, 200.5f, 0);
                         FillRect(400, 100, 50, 50);
                       },
                       1},
        // Turned images, lit and shaded, at quarter pixels: ended at the
        // block, though it has no corner on a row of centres.
        FractionalLead{"BlockTurned20", [] { TurnedBlockBetweenRects(20, 4, 300.25f); }, 1},
        FractionalLead{"BlockTurned90", [] { TurnedBlockBetweenRects(90, 4, 300.25f); }, 1},
        FractionalLead{"BlockTurned150", [] { TurnedBlockBetweenRects(150, 5, 300.25f); }, 1},
        FractionalLead{"BlockTurned270", [] { TurnedBlockBetweenRects(270, 5, 300.25f); }, 1},
        FractionalLead{"BlockTurnedOverOnPixelCentres",
                       [] { TurnedBlockBetweenRects(180, 3, 200.5f); }, 1},
        // Whole turns draw as not turned: kept, but for a corner on a row of
        // centres.
        FractionalLead{"BlockTurnedOnce", [] { TurnedBlockBetweenRects(360, 4, 300.25f); }, 3},
        FractionalLead{"BlockTurnedTwiceBack", [] { TurnedBlockBetweenRects(-720, 5, 300.25f); },
                       3},
        FractionalLead{"BlockTurnedOnceOnPixelCentres",
                       [] { TurnedBlockBetweenRects(360, 3, 200.5f); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoardChange {
  const char* name;
  int32_t column, row, tile;
  std::size_t leadAfter;  // kept calls once the board holds still again
};

class BoardChangeTest : public KeptPrefixOnWindow,
                        public ::testing::WithParamInterface<BoardChange> {};

// Tiles are drawn row by row: cell (c, r) is call 5 + 10 r + c. The kept calls
// up to the change stay; those after it are drawn again.
TEST_P(BoardChangeTest, IsKeptAnewUpToTheChange) {
  const BoardChange& change = GetParam();
  DrawSteadyFrames();
  State.Arena[change.column][change.row].Tile = change.tile;
  const std::size_t shared = 5 + 10 * static_cast<std::size_t>(change.row) + change.column;
  ExpectUse(DrawFrame(), shared, shared);
  ExpectUse(DrawFrame(), change.leadAfter, change.leadAfter - shared);
  ExpectUse(DrawFrame(), change.leadAfter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardChangeTest,
    ::testing::Values(BoardChange{"ColourChanged", 4, 6, 7, FullBoardLead},
                      BoardChange{"LastTileEmptied", 9, 9, 0, FullBoardLead - 1},
                      BoardChange{"FirstTileEmptied", 0, 0, 0, FullBoardLead - 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Loss {
  const char* name;
  void (*lose)();
  std::size_t copied, drawn;  // in the frame after the loss
};

class LossTest : public KeptPrefixOnWindow, public ::testing::WithParamInterface<Loss> {};

TEST_P(LossTest, KeepsTheLeadOnlyWhileTheTargetHoldsIt) {
  const Loss& loss = GetParam();
  DrawSteadyFrames();
  ExpectUse(DrawFrame(), FullBoardLead, 0);
  loss.lose();
  ExpectUse(DrawFrame(), loss.copied, loss.drawn);
  if (loss.copied == 0) ExpectUse(DrawFrame(), FullBoardLead, FullBoardLead);
  ExpectUse(DrawFrame(), FullBoardLead, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lost, LossTest,
    ::testing::Values(
        // The window lost what it showed; the render target did not.
        Loss{"WindowContent", [] { sdl::ForgetShownFrame(); }, FullBoardLead, 0},
        Loss{"RenderTargets", [] { PushEvent(SDL_RENDER_TARGETS_RESET); }, FullBoardLead,
             FullBoardLead},
        Loss{"Device", [] { PushEvent(SDL_RENDER_DEVICE_RESET); }, FullBoardLead, FullBoardLead},
        // A graphics restart: a new renderer, and no frame before its first.
        Loss{"Renderer",
             [] {
               CloseWindow();
               OpenGraphics();
               FillBoard();
               State.GameState = StatePlay;
             },
             0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a clear reaches every pixel of the renderer's output, as it does
// only once the window's drawable has the size that the renderer gives.
bool ClearFillsTheOutput() {
  constexpr uint32_t Colour = 0xff0c2238;
  SDL_Renderer* renderer = sdl::CurrentRenderer();
  SDL_SetRenderDrawColor(renderer, 0x0c, 0x22, 0x38, 0xff);
  SDL_RenderClear(renderer);
  const std::vector<uint32_t> pixels = ReadWindow().argb;
  return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == Colour; });
}

// Resizes the window as a window manager might, and waits (long: the machine
// may be loaded) until the renderer draws on the whole window at the new
// size. Frames are presented meanwhile, as the game presents each: the
// software OpenGL takes the window's new size for its drawable only then.
void ResizeWindow(SDL_Point size) {
  SDL_Renderer* renderer = sdl::CurrentRenderer();
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  ASSERT_NE(window, nullptr);
  const SDL_Point before = OutputSize();
  ASSERT_FALSE(before.x == size.x && before.y == size.y) << "the window has that size already";
  SDL_SetWindowSize(window, size.x, size.y);
  const auto resized = [&] {
    sdl::PumpEvents();
    SDL_RenderPresent(renderer);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const SDL_Point output = OutputSize();
    return width == size.x && height == size.y && output.x == size.x && output.y == size.y &&
           ClearFillsTheOutput();
  };
  for (const Uint64 deadline = SDL_GetTicks64() + 30000; !resized();) {
    ASSERT_LT(SDL_GetTicks64(), deadline) << "the window did not take its new size";
    SDL_Delay(10);
  }
  sdl::ForgetShownFrame();  // the window shows the clear
}

// Shrunk, grown past the game's drawing and back, with the board kept before
// each change: the texture of the old size and the calls drawn into it go, and
// the board is kept anew in one of the new size, pixel for pixel as drawn call
// by call.
TEST_F(KeptPrefixOnWindow, AResizedWindowKeepsTheBoardAnewAtItsNewSize) {
  DrawSteadyFrames();
  for (const SDL_Point size :
       {SDL_Point{896, 672}, SDL_Point{1120, 840}, SDL_Point{Width, Height}}) {
    SCOPED_TRACE(testing::Message() << size.x << " by " << size.y);
    ExpectUse(DrawFrame(), FullBoardLead, 0);
    ASSERT_FALSE(HasFailure()) << "not resized: the frames before went wrong";
    ASSERT_NO_FATAL_FAILURE(ResizeWindow(size));
    ExpectUse(DrawFrame(), FullBoardLead, FullBoardLead);
    ExpectUse(DrawFrame(), FullBoardLead, 0);
  }
}

}  // namespace
