// The credits, high-score and how-to-play screens through the real frame
// loop: what each draws, in order, and leaving for the menu on a typed key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"
#include "tests/scenarios/screen_record.h"

using namespace screens;

namespace {

// Menu positions handed to OpenFromMenu, counted from the top: START GAME is 0, HI SCORES 1, HOW
// TO PLAY 2, CREDITS 3, OPTIONS 4 and QUIT 5, as the menu tests confirm.
constexpr int32_t HighScoresItem = 1;
constexpr int32_t HowToPlayItem = 2;
constexpr int32_t CreditsItem = 3;

// Title picture, band, and the logo at half alpha over it.
std::vector<std::string> Backdrop() {
  return {
      "img title.png 0,0 s1,1 a1 #ffffff",
      "rect 0,192 1024x500 a0.5 #000000",
      "img MorvuLogo.png 10,658 s1,1 a0.5 #ffffff",
  };
}

// The fixture, when given, runs at step 0, before the first frame, so the screen draws from the
// state it sets. The result is the draw list of frame 3.
std::vector<std::string> FirstFrameOf(int32_t item, const std::function<void()>& fixture = {}) {
  Scenario scenario;
  FrameRecord frames(scenario);
  OpenFromMenu(scenario, item);
  if (fixture) scenario.At(0, fixture);
  scenario.Run(3);
  return frames.Frame(3);
}

TEST(InfoScreenScenarios, CreditsDrawItsLinesCentredInOrder) {
  std::vector<std::string> expected = Backdrop();
  const std::vector<std::string> texts = {
      Centred("CREDITS", 512, 234, 0.5f),
      Centred("QUORVEL", 512, 284, 1.0f),
      Centred("PROGRAMMED BY", 512, 384, 0.5f),
      Centred("JORIN 'MORVU' BRENK", 512, 414, 0.5f),
      Centred("GRAPHICS BY", 512, 484, 0.5f),
      Centred("JORIN 'MORVU' BRENK", 512, 514, 0.5f),
      Centred("MUSIC BY", 512, 584, 0.5f),
      Centred("HALVIK", 512, 614, 0.5f),
      Centred("PRESS A KEY TO CONTINUE", 512, 738, 0.5f),
  };
  // The texts must follow the three backdrop entries in exactly this order, since comparing the
  // vectors fails on any reordering.
  expected.insert(expected.end(), texts.begin(), texts.end());
  EXPECT_EQ(FirstFrameOf(CreditsItem), expected);
}

TEST(InfoScreenScenarios, HowToPlayDrawsItsPictureTextsHintAndIcon) {
  std::vector<std::string> expected = Backdrop();
  // The picture sits on the band at y 192. The two hint lines are left-aligned at x 10, and the
  // recycle icon is drawn last of all.
  const std::vector<std::string> rest = {
      "img howtoplay.png 0,192 s1,1 a1 #ffffff",
      Centred("HOW TO PLAY", 512, 234, 0.5f),
      Centred("TO PLAY QUORVEL SIMPLY ROTATE AND", 512, 264, 0.5f),
      Centred("MOVE THE BLOCKS INTO POSITION THEN", 512, 294, 0.5f),
      Centred("PLACE THEM. IF YOU CREATE A SQUARE", 512, 324, 0.5f),
      Centred("OF 3X3, OR MORE IT WILL BE REMOVED", 512, 354, 0.5f),
      Centred("CLEARING THE WAY FOR YOU TO PLACE", 512, 384, 0.5f),
      Centred("MORE BLOCKS.", 512, 414, 0.5f),
      Centred("CONTROLS", 512, 484, 0.5f),
      Centred("PRESS A KEY TO CONTINUE", 512, 738, 0.5f),
      LeftAligned("RECYCLE WHEN", 10, 514, 0.4f, true),
      LeftAligned("LOGO VISIBLE", 10, 539, 0.4f, true),
      "img recycle.png 120,574 s1,1 a1 #ffffff",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(FirstFrameOf(HowToPlayItem), expected);
}

// Row 0, the lowest, at y 568, up to row 9 at y 298; plain numbers, and an
// empty name shows only its score.
TEST(InfoScreenScenarios, HighScoresListTheTableFromTheBottomUp) {
  // Names "Pl0" to "Pl9" with scores 1000 to 10000. Row 0 is then overwritten with an empty name
  // and a score of 7, so the empty-name case shows up in the lowest row.
  const auto fixture = [] {
    for (int i = 0; i < 10; ++i) {
      State.HighScores.Name[i] = "Pl" + std::to_string(i);
      State.HighScores.Score[i] = 1000 * (i + 1);
    }
    State.HighScores.Name[0] = "";
    State.HighScores.Score[0] = 7;
  };
  std::vector<std::string> expected = Backdrop();
  expected.push_back(Centred("HI SCORES", 512, 234, 0.5f));
  for (int i = 0; i < 10; ++i) {
    const int y = 568 - 30 * i;
    // The screen upper-cases names, so "Pl4" is drawn as "PL4". Each name is at x 256 and its
    // score at x 768 on the same row; for example, row 4 is at y 568 - 120 = 448 with 5000.
    expected.push_back(LeftAligned(i == 0 ? "" : "PL" + std::to_string(i), 256, y, 0.5f, false));
    expected.push_back(
        LeftAligned(std::to_string(i == 0 ? 7 : 1000 * (i + 1)), 768, y, 0.5f, false));
  }
  expected.push_back(Centred("PRESS A KEY TO CONTINUE", 512, 738, 0.5f));
  EXPECT_EQ(FirstFrameOf(HighScoresItem, fixture), expected);
}

TEST(InfoScreenScenarios, ATypedKeyLeavesForTheMenuAndIsFlushed) {
  const int32_t items[] = {CreditsItem, HighScoresItem, HowToPlayItem};
  const int32_t screensOf[] = {StateCredits, StateHighScores, StateHowToPlay};
  // The three arrays are paired by index: each menu item with the screen it opens.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(screensOf[k]);
    Scenario scenario;
    StateRecord states(scenario);
    OpenFromMenu(scenario, items[k]);
    // Left is pressed after frame 2 but types nothing, so after frame 3 (States()[3]) the screen
    // is still shown. Space, pressed after frame 3, leaves for the menu in frame 4.
    scenario.At(2, [] { headless::PressKey(VkLeft); });  // types nothing
    scenario.At(3, [] { headless::PressKey(VkSpace); });
    scenario.Run(5);
    // Index k holds the state after frame k, so Run(5) gives six entries.
    ASSERT_EQ(states.States().size(), 6u);
    EXPECT_EQ(states.States()[3], screensOf[k]);
    EXPECT_EQ(states.States()[4], StateMenu);
    // Unflushed, the held Space would open the same item again.
    EXPECT_EQ(states.States()[5], StateMenu);
  }
}

}  // namespace
