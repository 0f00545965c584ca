// The bitmap font's pen steps (lead-in frame, truncations, centring, scale
// through the design factors) and the floating score texts' rise and fade.
#include "kit/font.h"

#include <vector>

#include "kit_fixture.h"
#include "platform/common/draw_state.h"

namespace {

class FontTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenWindow(1024, 768, 0, 60, 0, -1, -1);
    State.ScaleX = State.ScaleY = 1.0f;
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
    State.ScaleX = State.ScaleY = c.designScale;
    font.LowerCase = c.lowerCase;
    EXPECT_EQ(font.DrawText(c.x, c.y, c.text, c.centreX, c.centreY, c.scaleX, c.scaleY), 0);
    const auto images = Images();
    ASSERT_EQ(images.size(), c.frames.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_EQ(images[i].frame, c.frames[i]) << i;
      EXPECT_EQ(images[i].x, c.xs[i]) << i;
      EXPECT_EQ(images[i].y, c.y0) << i;
      EXPECT_EQ(images[i].width * images[i].scaleX, c.size) << i;
      EXPECT_EQ(images[i].height * images[i].scaleY, c.size) << i;
      EXPECT_TRUE(images[i].centred);
    }
  }
}

TEST_F(FontTest, AnEmptyTextDrawsTheLeadInAndLeavesItsScale) {
  State.ScaleX = State.ScaleY = 2.0f;
  font.DrawText(30, 40, "", 1, 0, 0.5f, 0.25f);
  const auto images = Images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].frame, 0);
  EXPECT_EQ(images[0].x, 30);
  EXPECT_EQ(CurrentDrawState().scaleX, 1.0f);
  EXPECT_EQ(CurrentDrawState().scaleY, 0.5f);
}

TEST_F(FontTest, InFontLooksUpWithoutUpperCasing) {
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

  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  const std::string strip = TestAssetPath("font_162.png");
  EXPECT_EQ(RunTimeErrorOf([&] { font.LoadFont(strip, 64, 64, 65); }),
            "Error loading font " + strip);

  MorvuFontClass unloaded;
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  EXPECT_EQ(RunTimeErrorOf([&] { unloaded.DrawText(0, 0, "A", 0, 0, 1, 1); }),
            "No font loaded please use MorvuLoadFont first");
  EXPECT_FALSE(headless::WindowIsOpen());
  EXPECT_TRUE(Images().empty());
}

TEST_F(FontTest, AFloatingTextRisesFor60CallsAndFadesInTheLastNine) {
  font.CreateScoreFloat(159, 159, "250", 60);
  for (int call = 1; call <= 60; ++call) {
    SCOPED_TRACE(call);
    SetDrawAlpha(1.0f);  // as the play screen does before each call
    font.RenderScoreFloats();
    const auto images = Images();
    ASSERT_EQ(images.size(), 4u);
    // Drawn from (159, 159 - call), centred at half size: py one higher still.
    EXPECT_EQ(images[0].y, 158 - call);
    const float alpha = call <= 51 ? 1.0f : static_cast<float>(61 - call) * 0.1f;
    EXPECT_FLOAT_EQ(images[0].alpha, alpha);
    if (call == 1) {
      const std::vector<int> frames = {0, 18, 21, 16};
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

TEST_F(FontTest, AFadingTextDoesNotDimTheNextOne) {
  font.CreateScoreFloat(100.9f, 200.9f, "5", 5);  // truncated to (100, 200)
  font.CreateScoreFloat(300, 300, "9", 30);
  EXPECT_EQ(font.ScoreFloatList.front().X, 100);
  EXPECT_EQ(font.ScoreFloatList.front().Y, 200);
  font.RenderScoreFloats();
  const auto images = Images();
  ASSERT_EQ(images.size(), 4u);
  EXPECT_FLOAT_EQ(images[0].alpha, 0.5f);
  EXPECT_EQ(images[0].x, 87);  // 100 - 12.5, truncated
  EXPECT_EQ(images[0].y, 198);
  EXPECT_FLOAT_EQ(images[2].alpha, 1.0f);
  EXPECT_EQ(images[2].y, 298);
}

}  // namespace
