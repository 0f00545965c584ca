// Drawing on the headless backend: the record of calls with the state in
// force, alpha clamping, and how many frames an image strip holds.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_support.h"

namespace {

class DrawingTest : public ::testing::Test {
 protected:
  // Each test starts with an empty draw record and the default drawing state.
  void SetUp() override { headless::Reset(); }
};

TEST_F(DrawingTest, AlphaIsClampedWhenSet) {
  const struct {
    float set, kept;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
  for (const auto& c : cases) {
    SetDrawAlpha(c.set);
    FillRect(0, 0, 1, 1);
    // TakeDrawCalls empties the record, so .at(0) is always this case's own rectangle. Alpha is
    // clamped to the range 0 to 1 when it is set.
    EXPECT_EQ(headless::TakeDrawCalls().at(0).alpha, c.kept) << "set " << c.set;
  }
}

// State set once applies to every later call, across PresentFrame and ClearScreen; nothing is
// reset per frame.
TEST_F(DrawingTest, StateStaysInForceAcrossCallsAndFrames) {
  const std::string path = RegisterTestBytes("draw/block.png", SolidPng(76, 76));
  const ImageHandle image = LoadImageAsset(path);
  ASSERT_TRUE(image);
  SetDrawScale(0.5f, 0.25f);
  SetDrawRotation(90.0f);
  SetDrawColour(10, 20, 30);
  SetDrawAlpha(0.75f);
  SetBlendMode(3);
  FillRect(1, 2, 3, 4);
  PresentFrame(-1);
  ClearScreen();
  DrawImageFrame(image, 5, 6, 0);

  const std::vector<headless::DrawCall> calls = headless::TakeDrawCalls();
  // PresentFrame adds no entry to the record, which is why the rectangle, clear and image make
  // exactly three calls.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, headless::DrawCall::Kind::Rect);
  EXPECT_EQ(calls[1].kind, headless::DrawCall::Kind::Clear);
  EXPECT_EQ(calls[2].kind, headless::DrawCall::Kind::Image);
  for (const auto& call : calls) {
    EXPECT_EQ(call.scaleX, 0.5f);
    EXPECT_EQ(call.scaleY, 0.25f);
    EXPECT_EQ(call.rotation, 90.0f);
    EXPECT_EQ(call.red, 10);
    EXPECT_EQ(call.green, 20);
    EXPECT_EQ(call.blue, 30);
    EXPECT_EQ(call.alpha, 0.75f);
    EXPECT_EQ(call.blendMode, 3);
  }
  EXPECT_EQ(calls[0].x, 1);
  EXPECT_EQ(calls[0].height, 4);
  EXPECT_EQ(calls[2].image, path);
  EXPECT_EQ(calls[2].x, 5);
  EXPECT_EQ(calls[2].y, 6);
  // The frame's own size, unscaled: scale changes sizes, never points.
  EXPECT_EQ(calls[2].width, 76);
  EXPECT_EQ(calls[2].height, 76);
  // An image handle is not centred unless CentreImageHandle is called, as the next test shows.
  EXPECT_FALSE(calls[2].centred);
}

TEST_F(DrawingTest, ACentredHandleIsRecordedWithTheImage) {
  const ImageHandle image = LoadImageAsset(RegisterTestBytes("draw/icon.png", SolidPng(32, 32)));
  ASSERT_TRUE(image);
  CentreImageHandle(image);
  DrawImageFrame(image, 100, 200, 0);
  ASSERT_EQ(headless::DrawCalls().size(), 1u);
  EXPECT_TRUE(headless::DrawCalls()[0].centred);
}

TEST_F(DrawingTest, StripHoldsTheFramesAskedForOrIsNone) {
  // 4 by 2 frames of 32 by 32, with a spare column of 10 pixels that holds no frame.
  const std::string path = RegisterTestBytes("draw/strip.png", SolidPng(138, 64));
  const struct {
    int width, height, first, count;
    bool loads;
  } cases[] = {
      {32, 32, 0, 8, true},   {32, 32, 2, 6, true},  {32, 32, 7, 1, true},   {32, 32, 0, 9, false},
      {32, 32, 3, 6, false},  {32, 32, 8, 1, false}, {64, 64, 0, 2, true},   {64, 64, 0, 3, false},
      {200, 32, 0, 1, false}, {0, 32, 0, 1, false},  {32, 32, -1, 2, false}, {32, 32, 0, 0, false},
  };
  for (const auto& c : cases) {
    const ImageHandle strip = LoadImageStrip(path, c.width, c.height, c.first, c.count);
    EXPECT_EQ(bool(strip), c.loads)
        << c.width << "x" << c.height << " from " << c.first << " count " << c.count;
    if (strip) {
      // A loaded strip reports the number of frames asked for. Its width and height are one
      // frame's size, not the whole image's.
      EXPECT_EQ(ImageFrameCount(strip), c.count);
      EXPECT_EQ(ImageWidth(strip), c.width);
      EXPECT_EQ(ImageHeight(strip), c.height);
    }
  }
}

TEST_F(DrawingTest, OnlyTheStripsOwnFramesAreDrawn) {
  const ImageHandle strip =
      LoadImageStrip(RegisterTestBytes("draw/frames.png", SolidPng(64, 16)), 16, 16, 0, 4);
  ASSERT_TRUE(strip);
  // Frames -1 and 4 lie outside the four-frame strip and are dropped, as is the null image, so
  // only frames 0 and 3 are recorded.
  for (int frame : {-1, 0, 3, 4}) DrawImageFrame(strip, 0, 0, frame);
  DrawImageFrame(nullptr, 0, 0, 0);
  const std::vector<headless::DrawCall> calls = headless::TakeDrawCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].frame, 0);
  EXPECT_EQ(calls[1].frame, 3);
  // The recorded width is the frame's 16, not the strip's 64.
  EXPECT_EQ(calls[1].width, 16);
}

TEST_F(DrawingTest, RecordingCanBeTurnedOffForLongRuns) {
  // With recording off, draws leave no trace; turning it back on records again from that point.
  headless::SetDrawRecording(false);
  FillRect(0, 0, 1, 1);
  ClearScreen();
  EXPECT_TRUE(headless::DrawCalls().empty());
  headless::SetDrawRecording(true);
  ClearScreen();
  EXPECT_EQ(headless::DrawCalls().size(), 1u);
}

TEST_F(DrawingTest, MissingOrUndecodableImagesAreNone) {
  // Five text bytes under an image name must fail to decode, both as a single image and as a
  // strip.
  const std::string notPng = RegisterTestBytes("draw/text.png", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(LoadImageAsset(notPng));
  // The embedded prefix with a name that was never registered.
  EXPECT_FALSE(LoadImageAsset(std::string(EmbeddedPrefix) + "draw/missing.png"));
  EXPECT_FALSE(LoadImageAsset("no-such-file.png"));
  EXPECT_FALSE(LoadImageStrip(notPng, 1, 1, 0, 1));
}

TEST_F(DrawingTest, TheRealImagesLoadAtTheirSizes) {
  RegisterRealAssets();
  const struct {
    const char* name;
    int width, height;
  } images[] = {
      {"background.png", 1024, 768}, {"backing.png", 1024, 768},   {"blue.png", 76, 76},
      {"cyan.png", 76, 76},          {"gray.png", 76, 76},         {"green.png", 76, 76},
      {"purple.png", 76, 76},        {"red.png", 76, 76},          {"title.png", 1024, 768},
      {"white.png", 76, 76},         {"yellow.png", 76, 76},       {"ChuteBack.png", 193, 70},
      {"MorvuLogo.png", 100, 100},   {"howtoplay.png", 1024, 500}, {"sound.png", 32, 32},
      {"music.png", 32, 32},         {"recycle.png", 46, 45},
  };
  for (const auto& image : images) {
    const ImageHandle loaded = LoadImageAsset(RealAsset(image.name));
    ASSERT_TRUE(loaded) << image.name;
    EXPECT_EQ(ImageWidth(loaded), image.width) << image.name;
    EXPECT_EQ(ImageHeight(loaded), image.height) << image.name;
  }
  // The font image holds exactly 64 frames of 64 by 64, so asking for 65 fails.
  EXPECT_TRUE(LoadImageStrip(RealAsset("font_162.png"), 64, 64, 0, 64));
  EXPECT_FALSE(LoadImageStrip(RealAsset("font_162.png"), 64, 64, 0, 65));
}

}  // namespace
