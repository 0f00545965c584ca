// The bitmap font's pen steps (lead-in frame, truncations, centring, scale
// through the design factors), the floating score texts' rise and fade, and
// the pixels of the glyph strip.
#include "kit/font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "platform/common/draw_state.h"
#include "platform/common/png_decode.h"
#include "tools/embedded_assets.h"

namespace {

// Each test gets an open 1024 by 768 window, design factors of 1 and a font loaded and sized as
// the game loads it.
class FontTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenWindow(1024, 768, 0, 60, 0, -1, -1);
    Kit.ScaleX = Kit.ScaleY = 1.0f;
    // As every graphics start prepares the game's font.
    font.LoadFont(TestAssetPath("font_162.png"), 64, 64, 64);
    font.SetFont(DefaultCharacterSet, 0);
    font.ChangeFontSize(50, 1);
    headless::TakeDrawCalls();
  }

  static std::vector<headless::DrawCall> Images() {
    std::vector<headless::DrawCall> images;
    for (const auto& call : headless::TakeDrawCalls()) {
      if (call.kind == headless::DrawCall::Kind::Image) images.push_back(call);
    }
    return images;
  }

  MorvuFontClass font;
};

TEST_F(FontTest, DrawTextStepsThePenFromTheLeadInFrame) {
  struct Case {
    const char* text;
    float x, y;
    int32_t centreX, centreY;
    float scaleX, scaleY, designScale;
    uint8_t lowerCase;
    std::vector<int> frames;
    std::vector<float> xs;
    float y0, size;
  };
  // In every case the first frame is 0, the lead-in, drawn at the start point; the pen then moves
  // one advance, font size 50 times scale times design factor, before each character. Centred,
  // GAME OVER starts at 512 - 9 * 50 / 2 = 287, and the height of 1 lifts y by half a pixel, 384 -
  // 0.5 truncated to 383.
  const Case cases[] = {
      {"GAME OVER",
       512,
       384,
       1,
       1,
       1,
       1,
       1,
       0,
       {0, 39, 33, 45, 37, 0, 47, 54, 37, 50},
       {287, 337, 387, 437, 487, 537, 587, 637, 687, 737},
       383,
       64},
      {"ABC", 256, 568, 0, 0, 0.5f, 0.5f, 1, 0, {0, 33, 34, 35}, {256, 281, 306, 331}, 568, 32},
      {"abc", 256, 568, 0, 0, 0.5f, 0.5f, 1, 0, {0, 33, 34, 35}, {256, 281, 306, 331}, 568, 32},
      {"abc", 256, 568, 0, 0, 0.5f, 0.5f, 1, 1, {0}, {256}, 568, 32},
      // Outside the set: a gap of one advance; the backquote is frame 2.
      {"\"`& A", 0, 0, 0, 0, 1, 1, 1, 0, {0, 2, 0, 33}, {0, 100, 200, 250}, 0, 64},
      // 0 - 0.25 truncates toward zero: the text stays at y 0.
      {"A", 100, 0, 0, 1, 0.5f, 0.5f, 1, 0, {0, 33}, {100, 125}, 0, 32},
      // Points are truncated before the first step.
      {"A", 10.9f, 20.9f, 0, 0, 1, 1, 1, 0, {0, 33}, {10, 60}, 20, 64},
      // A 1280 by 960 window: start 449.5 -> 449, then each advance of 62.5
      // is truncated from the pen, not from the start.
      {"AB", 512, 384, 1, 1, 1, 1, 1.25f, 0, {0, 33, 34}, {449, 511, 573}, 383, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The design factor scales the advance and glyph size but not the given point, as the 1280 by
    // 960 case shows.
    Kit.ScaleX = Kit.ScaleY = c.designScale;
    // With LowerCase 0 the text is upper-cased first; with 1 the lower-case letters are kept, lie
    // outside the set, and leave only gaps.
    font.LowerCase = c.lowerCase;
    EXPECT_EQ(font.DrawText(c.x, c.y, c.text, c.centreX, c.centreY, c.scaleX, c.scaleY), 0);
    const auto images = Images();
    ASSERT_EQ(images.size(), c.frames.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(images[i].frame, c.frames[i]) << i;
      EXPECT_EQ(images[i].x, c.xs[i]) << i;
      EXPECT_EQ(images[i].y, c.y0) << i;
      // The drawn size is 64 times scale times design factor, so 32 at half scale and 80 at 1.25.
      EXPECT_EQ(images[i].width * images[i].scaleX, c.size) << i;
      EXPECT_EQ(images[i].height * images[i].scaleY, c.size) << i;
      EXPECT_TRUE(images[i].centred);
    }
  }
}

TEST_F(FontTest, AnEmptyTextDrawsTheLeadInAndLeavesItsScale) {
  Kit.ScaleX = Kit.ScaleY = 2.0f;
  font.DrawText(30, 40, "", 1, 0, 0.5f, 0.25f);
  const auto images = Images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].frame, 0);
  EXPECT_EQ(images[0].x, 30);
  // The draw state keeps the text's scale times the design factor: 0.5 * 2 = 1 and 0.25 * 2 = 0.5.
  EXPECT_EQ(CurrentDrawState().scaleX, 1.0f);
  EXPECT_EQ(CurrentDrawState().scaleY, 0.5f);
}

TEST_F(FontTest, InFontLooksUpWithoutUpperCasing) {
  // InFont looks the text up as given, so a is absent though DrawText would draw it as A.
  EXPECT_EQ(font.InFont("A"), 1);
  EXPECT_EQ(font.InFont("a"), 0);
  EXPECT_EQ(font.InFont("\""), 0);
  EXPECT_EQ(font.InFont("&"), 0);
  EXPECT_EQ(font.InFont("`"), 1);
}

TEST_F(FontTest, AMissingStripOrFontClosesTheWindowAndStops) {
  const std::string missing = TestAssetPath("no_font.png");
  EXPECT_EQ(RunTimeErrorOf([&] { font.LoadFont(missing, 64, 64, 64); }),
            "Error loading font " + missing);
  EXPECT_FALSE(headless::WindowIsOpen());

  // The failed load closed the window, so it is opened again before each further failure.
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  const std::string strip = TestAssetPath("font_162.png");
  // The same strip with 65 frames asked for instead of 64 also fails, with the same message.
  EXPECT_EQ(RunTimeErrorOf([&] { font.LoadFont(strip, 64, 64, 65); }),
            "Error loading font " + strip);

  // A font never loaded stops DrawText with its own message, closes the window and draws nothing.
  MorvuFontClass unloaded;
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  EXPECT_EQ(RunTimeErrorOf([&] { unloaded.DrawText(0, 0, "A", 0, 0, 1, 1); }),
            "No font loaded please use MorvuLoadFont first");
  EXPECT_FALSE(headless::WindowIsOpen());
  EXPECT_TRUE(Images().empty());
}

TEST_F(FontTest, AFloatingTextRisesFor60CallsAndFadesInTheLastNine) {
  // Timer 60 gives 60 renders; each moves the text up one pixel and lowers the timer by one, and
  // the text is removed after its last.
  font.CreateScoreFloat(159, 159, "250", 60);
  for (int call = 1; call <= 60; ++call) {
    SCOPED_TRACE(call);
    SetDrawAlpha(1.0f);  // as the play screen does before each call
    font.RenderScoreFloats();
    const auto images = Images();
    ASSERT_EQ(images.size(), 4u);
    // Drawn from (159, 159 - call), centred at half size: py one higher still.
    EXPECT_EQ(images[0].y, 158 - call);
    // While the timer before the call is 9 or less the alpha is that timer times 0.1: call 52
    // starts at 61 - 52 = 9 and draws at 0.9.
    const float alpha = call <= 51 ? 1.0f : static_cast<float>(61 - call) * 0.1f;
    EXPECT_FLOAT_EQ(images[0].alpha, alpha);
    if (call == 1) {
      const std::vector<int> frames = {0, 18, 21, 16};
      // Four frames, lead-in and three digits, advanced 25 at half size; centred across 75, the
      // start is 159 - 37.5, truncated to 121.
      const std::vector<float> xs = {121, 146, 171, 196};
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(images[i].frame, frames[i]);
        EXPECT_EQ(images[i].x, xs[i]);
        EXPECT_EQ(images[i].y, 157);
      }
      EXPECT_EQ(font.ScoreFloatList.front().Timer, 59);
    }
    EXPECT_EQ(CurrentDrawState().alpha, 1.0f);
  }
  EXPECT_TRUE(font.ScoreFloatList.empty());
  font.RenderScoreFloats();
  EXPECT_TRUE(Images().empty());
}

TEST_F(FontTest, AFloatingTextKeepsTheCallersAlphaUntilItsLastNineCalls) {
  const struct {
    int32_t timer;
    float drawn;
  } cases[] = {{60, 0.4f}, {10, 0.4f}, {9, 0.9f}, {1, 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    font.ScoreFloatList.clear();
    font.CreateScoreFloat(200, 200, "50", c.timer);
    SetDrawAlpha(0.4f);
    font.RenderScoreFloats();
    const auto images = Images();
    ASSERT_EQ(images.size(), 3u);
    for (const auto& image : images) EXPECT_FLOAT_EQ(image.alpha, c.drawn);
    EXPECT_EQ(CurrentDrawState().alpha, 1.0f);
  }
}

TEST_F(FontTest, AFadingTextDoesNotDimTheNextOne) {
  font.CreateScoreFloat(100.9f, 200.9f, "5", 5);  // truncated to (100, 200)
  font.CreateScoreFloat(300, 300, "9", 30);
  EXPECT_EQ(font.ScoreFloatList.front().X, 100);
  EXPECT_EQ(font.ScoreFloatList.front().Y, 200);
  font.RenderScoreFloats();
  const auto images = Images();
  ASSERT_EQ(images.size(), 4u);
  // The first text, timer 5, fades to 0.5; the second, timer 30, still draws at 1, so the fade
  // does not carry over.
  EXPECT_FLOAT_EQ(images[0].alpha, 0.5f);
  EXPECT_EQ(images[0].x, 87);  // 100 - 12.5, truncated
  // 200 - 1 for the rise, less 0.25 for centring, truncated to 198.
  EXPECT_EQ(images[0].y, 198);
  EXPECT_FLOAT_EQ(images[2].alpha, 1.0f);
  EXPECT_EQ(images[2].y, 298);
}

// What is wrong with a glyph strip, frame by frame: it must be 8 by 8 frames
// of 64 by 64, the two spaces (frames 0 and 6) fully transparent, and every
// other frame must show ink that stays off the frame's outermost pixels, which
// linear filtering would blend into the neighbouring frame.
std::vector<std::string> StripFaults(const DecodedImage& strip) {
  constexpr int Frame = 64;
  // A strip of the wrong size returns a single fault before any pixel is read, so the indexing
  // below stays inside the buffer.
  if (strip.width != 8 * Frame || strip.height != 8 * Frame) return {"not 8 by 8 frames of 64"};
  std::vector<std::string> faults;
  for (int k = 0; k < 64; ++k) {
    bool ink = false, onBorder = false;
    for (int y = 0; y < Frame; ++y) {
      for (int x = 0; x < Frame; ++x) {
        // Frame k sits at frame column k % 8 and frame row k / 8; each pixel is 4 bytes with alpha
        // last, and any alpha above 0 counts as ink.
        const std::size_t pixel =
            std::size_t((k / 8 * Frame + y) * strip.width + k % 8 * Frame + x);
        if (strip.rgba[pixel * 4 + 3] == 0) continue;
        ink = true;
        onBorder |= x == 0 || y == 0 || x == Frame - 1 || y == Frame - 1;
      }
    }
    const std::string frame = "frame " + std::to_string(k);
    const bool blank = k == 0 || k == 6;
    if (blank && ink) faults.push_back(frame + " is not blank");
    if (!blank && !ink) faults.push_back(frame + " shows nothing");
    if (onBorder) faults.push_back(frame + " has ink on its border");
  }
  return faults;
}

TEST(GlyphStrip, TheSpacesAreBlankAndEveryGlyphStaysInsideItsFrame) {
  std::optional<DecodedImage> strip;
  for (const EmbeddedAsset& asset : CompiledAssets()) {
    if (asset.name == "font_162.png") strip = DecodePng({asset.bytes, asset.size});
  }
  ASSERT_TRUE(strip);
  ASSERT_EQ(StripFaults(*strip), std::vector<std::string>{});

  // The check sees ink where it does not belong.
  const auto inkAt = [&](int x, int y, uint8_t alpha) {
    DecodedImage changed = *strip;
    changed.rgba[std::size_t(y * changed.width + x) * 4 + 3] = alpha;
    return StripFaults(changed);
  };
  using Faults = std::vector<std::string>;
  EXPECT_EQ(inkAt(32, 32, 1), Faults{"frame 0 is not blank"});
  EXPECT_EQ(inkAt(6 * 64 + 40, 20, 255), Faults{"frame 6 is not blank"});
  EXPECT_EQ(inkAt(64, 30, 255), Faults{"frame 1 has ink on its border"});           // left edge
  EXPECT_EQ(inkAt(7 * 64 + 30, 63, 255), Faults{"frame 7 has ink on its border"});  // bottom
  // (511, 511) is the last pixel of frame 63; alpha 9 is enough.
  EXPECT_EQ(inkAt(511, 511, 9), Faults{"frame 63 has ink on its border"});
  DecodedImage blankA = *strip;  // frame 33, the A
  // Rows 256 to 319 and columns 64 to 127 are frame 4 * 8 + 1 = 33.
  for (int y = 64 * 4; y < 64 * 5; ++y)
    for (int x = 64; x < 128; ++x) blankA.rgba[std::size_t(y * blankA.width + x) * 4 + 3] = 0;
  EXPECT_EQ(StripFaults(blankA), Faults{"frame 33 shows nothing"});
}

}  // namespace
