// The chute: entering at the top, the slide one slot every ten frames, taking
// the lowest piece, and where the backdrops and the quarter-size cells go.
#include "game/chute.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"

namespace {

class ChuteTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenGraphics();
    State.ChuteBackImage = LoadImageAsset(AssetPath("ChuteBack.png"));
    State.Chute.InitialiseChute();
  }

  // One frame of the play screen's chute; the tops of the backdrops it drew.
  static std::vector<float> DisplayFrame() {
    State.Chute.DisplayChute(799, 720, 193, 70);
    std::vector<float> tops;
    for (const auto& call : CallsOf(headless::TakeDrawCalls(), "ChuteBack.png")) {
      EXPECT_EQ(call.x, 799.0f);
      tops.push_back(call.y);
    }
    return tops;
  }

  static void PutAtRest(int slot, int32_t block, int32_t colour) {
    State.Chute.ChuteArray[slot] = ChuteItem{1, block, colour, 0};
  }
};

float SlotTop(int slot) { return 650.0f - 70.0f * static_cast<float>(slot); }

TEST_F(ChuteTest, APieceSlidesOneSlotEveryTenFramesAndRestsInSlotZero) {
  State.Chute.AddItem(0);
  // It leaves slot 11 in its first frame, is drawn there once more, then 8 px
  // lower each frame until it sits on the next slot, and moves on.
  int frame = 0;
  for (int slot = 11; slot >= 1; --slot) {
    ASSERT_EQ(DisplayFrame(), std::vector<float>{SlotTop(slot)}) << "frame " << frame;
    ++frame;
    for (float drop : {8.0f, 16.0f, 24.0f, 32.0f, 40.0f, 48.0f, 56.0f, 64.0f, 70.0f}) {
      ASSERT_EQ(DisplayFrame(), std::vector<float>{SlotTop(slot) + drop}) << "frame " << frame;
      ++frame;
    }
  }
  EXPECT_EQ(frame, 110);
  ASSERT_EQ(State.Chute.ChuteArray[0]->Active, 1);
  EXPECT_EQ(State.Chute.ChuteArray[0]->YOffset, 0);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);

  // At rest it stays, centred on its backdrop, in its colour at quarter size.
  DrawImageFrame(State.BlockImages[State.Chute.ChuteArray[0]->Colour], 0, 0, 0);
  const std::string colourImage = headless::TakeDrawCalls().at(0).image;
  State.Chute.DisplayChute(799, 720, 193, 70);
  const auto calls = headless::TakeDrawCalls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].image, AssetPath("ChuteBack.png"));
  EXPECT_EQ(calls[0].y, 650.0f);
  EXPECT_EQ(calls[0].scaleX, 1.0f);
  const float xs[] = {847.5f, 866.5f, 885.5f, 904.5f, 923.5f};
  for (int i = 0; i < 5; ++i) {
    const auto& cell = calls[1 + i];
    EXPECT_EQ(cell.image, colourImage);
    EXPECT_EQ(cell.x, xs[i]);
    EXPECT_EQ(cell.y, 675.5f);
    EXPECT_EQ(cell.scaleX, 0.25f);
    EXPECT_EQ(cell.scaleY, 0.25f);
  }
  DrawImageFrame(State.BlockImages[1], 0, 0, 0);
  EXPECT_EQ(headless::TakeDrawCalls().at(0).scaleX, 1.0f);  // the scale is left at 1
}

TEST_F(ChuteTest, CellsAreCentredVerticallyByTheShapesHeight) {
  PutAtRest(3, 13, 2);  // the X: 3 by 3, its middle row on the middle of the backdrop
  State.Chute.DisplayChute(799, 720, 193, 70);
  const auto cells = CallsOf(headless::TakeDrawCalls(), "blue.png");
  ASSERT_EQ(cells.size(), 5u);
  // Column by column: (0,1), (1,0), (1,1), (1,2), (2,1) as (column, row).
  const float top = SlotTop(3) + 35 - 28.5f;
  const float left = 895 - 28.5f;
  const std::pair<float, float> expected[] = {{left, top + 19},
                                              {left + 19, top},
                                              {left + 19, top + 19},
                                              {left + 19, top + 38},
                                              {left + 38, top + 19}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cells[i].x, expected[i].first);
    EXPECT_EQ(cells[i].y, expected[i].second);
  }
}

TEST_F(ChuteTest, ARestingStackDropsTogetherWhileASlidingPieceFinishesFirst) {
  PutAtRest(0, 1, 1);
  PutAtRest(1, 2, 2);
  PutAtRest(2, 3, 3);
  State.Chute.ChuteArray[4] = ChuteItem{1, 4, 4, 30};  // still sliding into slot 4
  EXPECT_EQ(State.Chute.GetNextItem(), 1);

  EXPECT_EQ(DisplayFrame(), (std::vector<float>{SlotTop(1), SlotTop(2), SlotTop(4) - 22}));
  const auto& slots = State.Chute.ChuteArray;
  EXPECT_EQ(slots[0]->Block, 2);
  EXPECT_EQ(slots[0]->YOffset, 70);
  EXPECT_EQ(slots[1]->Block, 3);
  EXPECT_EQ(slots[1]->YOffset, 70);
  EXPECT_EQ(slots[2]->Active, 0);
  EXPECT_EQ(slots[4]->YOffset, 22);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 3);
}

TEST_F(ChuteTest, AddItemReplacesAPieceWaitingInTheTopSlotWithAFreshColour) {
  for (int slot = 0; slot <= 10; ++slot) PutAtRest(slot, slot, 1);
  State.Chute.AddItem(4);
  DisplayFrame();
  EXPECT_EQ(State.Chute.ChuteArray[11]->Active, 1);  // slot 10 is taken: it waits

  SeedRandom(99);
  const int colour = RandomInt(1, 7);
  SeedRandom(99);
  State.Chute.AddItem(5);
  const ChuteItem& top = *State.Chute.ChuteArray[11];
  EXPECT_EQ(top.Block, 5);
  EXPECT_EQ(top.Colour, colour);
  EXPECT_EQ(top.YOffset, 0);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 12);

  // A random piece: the shape is drawn before the colour.
  SeedRandom(7);
  const int shape = RandomInt(0, 17);
  const int randomColour = RandomInt(1, 7);
  SeedRandom(7);
  State.Chute.AddItem(-1);
  EXPECT_EQ(State.Chute.ChuteArray[11]->Block, shape);
  EXPECT_EQ(State.Chute.ChuteArray[11]->Colour, randomColour);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 12);
}

TEST_F(ChuteTest, AddItemAndGetNextItemInitialiseANewChuteFirst) {
  State.Chute = ChuteType{};
  State.Chute.AddItem(3);
  for (const auto& slot : State.Chute.ChuteArray) EXPECT_TRUE(slot.has_value());
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);

  // Empty: a random shape, then a random colour.
  State.Chute = ChuteType{};
  SeedRandom(5);
  const int shape = RandomInt(0, 17);
  const int colour = RandomInt(1, 7);
  SeedRandom(5);
  EXPECT_EQ(State.Chute.GetNextItem(), shape);
  EXPECT_EQ(State.NextShape, shape);
  EXPECT_EQ(State.NextColour, colour);
  EXPECT_TRUE(State.Chute.ChuteArray[11].has_value());
  EXPECT_EQ(State.Chute.ChuteItemCount(), 0);
}

TEST_F(ChuteTest, GetNextItemTakesTheLowestPieceEvenWhileItSlides) {
  State.Chute.ChuteArray[6] = ChuteItem{1, 9, 4, 30};
  PutAtRest(8, 2, 2);
  EXPECT_EQ(State.Chute.GetNextItem(), 9);
  EXPECT_EQ(State.NextShape, 9);
  EXPECT_EQ(State.NextColour, 4);
  EXPECT_EQ(State.Chute.ChuteArray[6]->Active, 0);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);
}

TEST_F(ChuteTest, ANegativeShapeIsNeverDrawnButSlidesAndCounts) {
  PutAtRest(3, -1, 2);
  State.Chute.DisplayChute(799, 720, 193, 70);
  EXPECT_TRUE(headless::TakeDrawCalls().empty());
  EXPECT_EQ(State.Chute.ChuteArray[2]->Active, 1);
  EXPECT_EQ(State.Chute.ChuteArray[2]->Block, -1);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);
}

TEST_F(ChuteTest, ClearChuteEmptiesOnlyTheTopSlotAndKeepsItsOffset) {
  PutAtRest(0, 2, 2);
  State.Chute.ChuteArray[11] = ChuteItem{1, 5, 3, 40};
  State.Chute.ClearChute();
  const ChuteItem& top = *State.Chute.ChuteArray[11];
  EXPECT_EQ(top.Active, 0);
  EXPECT_EQ(top.Block, 0);
  EXPECT_EQ(top.Colour, 0);
  EXPECT_EQ(top.YOffset, 40);
  EXPECT_EQ(State.Chute.ChuteItemCount(), 1);
}

}  // namespace
