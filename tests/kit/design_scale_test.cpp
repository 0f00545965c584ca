// The design factors, their information block and their inverses, and the
// image loader that stops on a missing image.
#include "kit/design_scale.h"

#include "kit_fixture.h"

namespace {

using DesignScaleTest = KitTest;

// The dashed line printed above and below the information block.
const std::string Rule = "-------------------------------------------\n";

TEST_F(DesignScaleTest, FactorsFollowTheWindowAndThe5LineBlockPrintsThem) {
  struct Case {
    int width, height;
    float factor;
    const char* text;
  };
  // Each factor is window size over design size, 1280 / 1024 = 1.25; the text is printed to nine
  // significant digits, hence 0.750000000 beside 1.00000000.
  for (const Case& c : {Case{1024, 768, 1.0f, "1.00000000"}, Case{1280, 960, 1.25f, "1.25000000"},
                        Case{768, 576, 0.75f, "0.750000000"}}) {
    SCOPED_TRACE(c.width);
    OpenWindow(c.width, c.height, 0, 60, 0, -1, -1);
    // Drops the output of opening the window, so only the block is compared.
    headless::TakeOutput();
    EXPECT_EQ(SetDesignScale(1024, 768), 0);
    EXPECT_EQ(Kit.ScaleX, c.factor);
    EXPECT_EQ(Kit.ScaleY, c.factor);
    EXPECT_EQ(Kit.DesignWidth, 1024.0f);
    EXPECT_EQ(Kit.DesignHeight, 768.0f);
    EXPECT_EQ(headless::TakeOutput(),
              Rule + "SetDesignScale information\n" + "Width:" + std::to_string(c.width) +
                  " Height:" + std::to_string(c.height) + "\n" + "Pixel Width:" + c.text +
                  "  Pixel Height:" + c.text + "\n" + Rule);
  }
}

TEST_F(DesignScaleTest, InversesNeedAScaleAndFollowTheLatestOne) {
  OpenWindow(1280, 960, 0, 60, 0, -1, -1);
  const std::string message = "No scaling set, use SetDesignScale( float, float ) in OnCreate";
  EXPECT_EQ(RunTimeErrorOf([] { DesignScaleX(); }), message);
  EXPECT_EQ(RunTimeErrorOf([] { DesignScaleY(); }), message);

  SetDesignScale(640, 480);
  SetDesignScale(1024, 768);  // a graphics restart overwrites all four values
  // The inverse is design over window, 1024 / 1280 = 0.8, taken from the second call, not the
  // first.
  EXPECT_EQ(DesignScaleX(), 0.8f);
  EXPECT_EQ(DesignScaleY(), 0.8f);
  EXPECT_EQ(Kit.ScaleX, 1.25f);
}

TEST_F(DesignScaleTest, LoadImageOrFailStopsWithThePathAsGiven) {
  EXPECT_TRUE(LoadImageOrFail(TestAssetPath("MorvuLogo.png")));
  const std::string missing = TestAssetPath("no_such_image.png");
  // The message carries the path exactly as passed in.
  EXPECT_EQ(RunTimeErrorOf([&] { LoadImageOrFail(missing); }), "Could not load image: " + missing);
}

}  // namespace
