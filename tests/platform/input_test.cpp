// Input: counted presses without auto-repeat, the typed-character queue and
// its limit, flushing and held keys, and what each key types.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

// Each test starts from a reset platform, so no key, typed code or mouse button carries over from
// the one before.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

// Reads until NextTypedChar returns 0, which means the queue is empty, so a typed code of 0 would
// end the drain.
std::vector<int> DrainTyped() {
  std::vector<int> codes;
  while (int code = NextTypedChar()) codes.push_back(code);
  return codes;
}

// Three press and release pairs give a count of 3; asking returns the count and sets it to 0.
// VkLeft, pressed once and still down, counts 1.
TEST_F(InputTest, PressesAreCountedUntilAskedAndAskingClearsTheCount) {
  for (int i = 0; i < 3; ++i) {
    headless::PressKey(VkSpace);
    headless::ReleaseKey(VkSpace);
  }
  headless::PressKey(VkLeft);
  EXPECT_EQ(KeyPressed(VkSpace), 3);
  EXPECT_EQ(KeyPressed(VkSpace), 0);
  EXPECT_EQ(KeyPressed(VkLeft), 1);
  EXPECT_EQ(KeyPressed(VkRight), 0);
}

// One press and five repeats type six 'z' codes, yet the press count stays 1 and the key stays
// held.
TEST_F(InputTest, AutoRepeatTypesAgainButNeverCountsAsAPress) {
  headless::PressKey(VkZ);
  for (int i = 0; i < 5; ++i) headless::RepeatKey(VkZ);
  EXPECT_EQ(KeyPressed(VkZ), 1);
  EXPECT_EQ(KeyHeld(VkZ), 1);
  EXPECT_EQ(DrainTyped(), std::vector<int>(6, 'z'));
}

TEST_F(InputTest, HeldFollowsKeyDownAndUp) {
  EXPECT_EQ(KeyHeld(VkEscape), 0);
  headless::PressKey(VkEscape);
  EXPECT_EQ(KeyHeld(VkEscape), 1);
  EXPECT_EQ(KeyHeld(VkEscape), 1);  // asking does not clear it
  headless::ReleaseKey(VkEscape);
  EXPECT_EQ(KeyHeld(VkEscape), 0);
}

// Codes 1 to 256 are kept in order and 257 to 300 are dropped; once the queue is drained it takes
// a new code again.
TEST_F(InputTest, TypedQueueKeepsTheFirst256CodesInOrderAndDropsTheRest) {
  for (int i = 1; i <= 300; ++i) headless::TypeChar(i);
  const std::vector<int> typed = DrainTyped();
  ASSERT_EQ(typed.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(typed[i], i + 1);
  // Reading makes room again.
  headless::TypeChar('q');
  EXPECT_EQ(NextTypedChar(), 'q');
  EXPECT_EQ(NextTypedChar(), 0);
}

// FlushInput clears the press counts, the typed queue and the held state, and a key still down
// stays ignored until it is released.
TEST_F(InputTest, FlushForgetsPressesTypedCharactersAndHeldKeys) {
  headless::PressKey(VkEscape);
  headless::PressKey(VkUp);
  headless::TypeChar('a');
  FlushInput(1);
  EXPECT_EQ(KeyPressed(VkEscape), 0);
  EXPECT_EQ(NextTypedChar(), 0);
  EXPECT_EQ(KeyHeld(VkEscape), 0);
  EXPECT_EQ(KeyHeld(VkUp), 0);

  // Still physically down: auto-repeat does not bring it back, and it counts
  // for nothing.
  headless::RepeatKey(VkEscape);
  EXPECT_EQ(KeyHeld(VkEscape), 0);
  EXPECT_EQ(KeyPressed(VkEscape), 0);

  // Released and pressed again, it is held and counted as usual.
  headless::ReleaseKey(VkEscape);
  headless::PressKey(VkEscape);
  EXPECT_EQ(KeyHeld(VkEscape), 1);
  EXPECT_EQ(KeyPressed(VkEscape), 1);
}

// Letters type lower case whatever the key code given ('A' gives 'a'), digits type themselves,
// Space, Enter, Backspace and Escape type their control codes, and arrows and Shift type nothing;
// each press and release types at most one code.
TEST_F(InputTest, EachKeyTypesItsCharacterOrNothing) {
  const struct {
    int key;
    int typed;  // 0: nothing
  } cases[] = {
      {'A', 'a'},    {VkR, 'r'},    {VkZ, 'z'},       {'0', '0'},        {'9', '9'},
      {VkSpace, 32}, {VkEnter, 13}, {VkBackspace, 8}, {VkEscape, 27},    {VkLeft, 0},
      {VkUp, 0},     {VkRight, 0},  {VkDown, 0},      {16 /*Shift*/, 0},
  };
  for (const auto& c : cases) {
    headless::PressKey(c.key);
    headless::ReleaseKey(c.key);
    EXPECT_EQ(NextTypedChar(), c.typed) << "key " << c.key;
    EXPECT_EQ(NextTypedChar(), 0) << "key " << c.key;
  }
}

// Each button is tracked on its own: button 1 being down leaves button 2 unheld.
TEST_F(InputTest, MouseButtonHeldWhileDown) {
  EXPECT_EQ(MouseButtonHeld(1), 0);
  headless::SetMouseButton(1, true);
  EXPECT_EQ(MouseButtonHeld(1), 1);
  EXPECT_EQ(MouseButtonHeld(2), 0);
  headless::SetMouseButton(1, false);
  EXPECT_EQ(MouseButtonHeld(1), 0);
}

// Opening the window drops pending presses, held keys, typed codes and mouse buttons alike.
TEST_F(InputTest, OpeningTheWindowClearsAllInput) {
  headless::PressKey(VkSpace);
  headless::TypeChar('x');
  headless::SetMouseButton(1, true);
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  EXPECT_EQ(KeyPressed(VkSpace), 0);
  EXPECT_EQ(KeyHeld(VkSpace), 0);
  EXPECT_EQ(NextTypedChar(), 0);
  EXPECT_EQ(MouseButtonHeld(1), 0);
}

}  // namespace
