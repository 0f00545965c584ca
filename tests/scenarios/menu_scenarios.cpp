// The title and the menu through the real frame loop: Esc on every screen,
// leaving the title, the menu's highlight timing and its items, and "QUIT".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"
#include "tests/scenarios/screen_record.h"

using namespace screens;

namespace {

// Negative so they cannot clash with a menu item index; the test tells them apart with menuItem >=
// 0.
constexpr int32_t OnTitle = -1;
constexpr int32_t OnMenu = -2;

struct EscCase {
  const char* screen;
  int32_t menuItem;  // the item that opens it, or OnTitle / OnMenu
  // The state after frame 2, the last frame before Esc goes down.
  int32_t stateBefore;
  int32_t stateAfterEsc;  // after the frame in which Esc went down
  int32_t stateNext;      // one frame later
  bool resetsGame;
};

// Esc goes down after frame 2, so frame 3 sees it; the title that some of
// them land on takes the typed 27 in frame 4.
const EscCase kEscCases[] = {
    {"title: takes the typed Esc and opens the menu", OnTitle, StateTitle, StateMenu, StateMenu,
     false},
    {"menu: ignores it", OnMenu, StateMenu, StateMenu, StateMenu, false},
    {"play: title with a reset game, then the menu", 0, StatePlay, StateTitle, StateMenu, true},
    {"options: title, then the menu", 4, StateOptions, StateTitle, StateMenu, false},
    {"credits: menu at once", 3, StateCredits, StateMenu, StateMenu, false},
    {"high scores: menu at once", 1, StateHighScores, StateMenu, StateMenu, false},
    {"how to play: menu at once", 2, StateHowToPlay, StateMenu, StateMenu, false},
};

TEST(EscScenarios, EscOnEachScreenLandsWhereTheFrameLoopSays) {
  for (const EscCase& row : kEscCases) {
    SCOPED_TRACE(row.screen);
    Scenario scenario;
    StateRecord states(scenario);
    // The item rows expect the selection to stay on the item that opened the screen. The title and
    // menu rows put it on 2 themselves, so any later move to QUIT (5) would show.
    const int32_t selection = row.menuItem >= 0 ? row.menuItem : 2;
    if (row.menuItem >= 0) {
      OpenFromMenu(scenario, row.menuItem);
    } else {
      scenario.At(0, [&] {
        State.MenuSelection = selection;
        // A typed character takes the title to the menu in frame 1, so the menu row is already on
        // the menu by frame 2.
        if (row.menuItem == OnMenu) headless::TypeChar('a');
      });
    }
    scenario.At(2, [] {
      // The score is set just before Esc, so it reads 0 afterwards only if Esc reset the game.
      State.PlayerScore = 777;
      headless::PressKey(VkEscape);
    });
    scenario.Run(4);

    // States()[k] is the state after frame k, so index 0 comes before the first frame and Run(4)
    // gives five entries.
    ASSERT_EQ(states.States().size(), 5u);
    EXPECT_EQ(states.States()[2], row.stateBefore);
    EXPECT_EQ(states.States()[3], row.stateAfterEsc);
    EXPECT_EQ(states.States()[4], row.stateNext);
    EXPECT_EQ(State.MenuSelection, selection);  // never "QUIT": a typed 27 was waiting
    EXPECT_EQ(State.PlayerScore, row.resetsGame ? 0 : 777);
    EXPECT_FALSE(std::filesystem::exists("Options.dat"));  // Esc saves nothing
  }
}

TEST(EscScenarios, EscHeldOnTheTitleWithNothingTypedSelectsQuitWhichEndsTheProgram) {
  Scenario scenario;
  scenario.At(0, [] {
    headless::PressKey(VkEscape);
    // The typed queue is drained so that the title sees only the held key, not a typed 27.
    while (NextTypedChar() != 0) {
    }  // the queue holds nothing: only the held key is seen
  });
  scenario.At(1, [] {
    EXPECT_EQ(State.GameState, StateTitle);
    // A held Esc with nothing typed puts the selection on 5, QUIT, while the title stays up.
    EXPECT_EQ(State.MenuSelection, 5);
    headless::ReleaseKey(VkEscape);
    // Esc is released so the menu does not see it. The typed 'a' takes the title to the menu in
    // frame 2, and Space then opens QUIT in frame 3.
    headless::TypeChar('a');
  });
  scenario.At(2, [] {
    EXPECT_EQ(State.GameState, StateMenu);
    headless::PressKey(VkSpace);
  });
  const Scenario::Result result = scenario.Run(10);

  ASSERT_TRUE(result.exitStatus.has_value());
  EXPECT_EQ(*result.exitStatus, 0);
  EXPECT_EQ(result.frames, 2);  // ended inside the third frame's menu step
  EXPECT_FALSE(headless::WindowIsOpen());
  EXPECT_FALSE(headless::PointerHidden());
  EXPECT_FALSE(std::filesystem::exists("Options.dat"));
}

struct TitleCase {
  const char* what;
  std::function<void()> input;
  int32_t stateAfter;
  // NextTypedChar returns 0 once the queue is empty.
  int waitingChar;  // what the queue still holds after the frame
};

TEST(TitleScenarios, TitleLeavesOnTheMouseOrATypedCharacterWithoutAFlush) {
  const TitleCase cases[] = {
      {"a typed character", [] { headless::PressKey('A'); }, StateMenu, 0},
      {"the left mouse button", [] { headless::SetMouseButton(1, true); }, StateMenu, 0},
      {"the mouse and two characters: one is taken",
       [] {
         headless::SetMouseButton(1, true);
         headless::TypeChar('a');
         headless::TypeChar('b');
       },
       StateMenu, 'b'},
      {"an arrow types nothing", [] { headless::PressKey(VkLeft); }, StateTitle, 0},
  };
  for (const TitleCase& row : cases) {
    SCOPED_TRACE(row.what);
    Scenario scenario;
    scenario.At(0, row.input);
    scenario.Run(1);
    EXPECT_EQ(State.GameState, row.stateAfter);
    EXPECT_EQ(NextTypedChar(), row.waitingChar);
  }
}

TEST(TitleScenarios, HeldSpaceOnTheTitleStartsAGameInTheMenusFirstFrame) {
  Scenario scenario;
  scenario.At(0, [] {
    // A chute item is planted so that the game start's clearing of the chute can be seen.
    State.Chute.ChuteArray[0] = ChuteItem{1, 4, 2, 0};  // left over from an earlier game
    headless::PressKey(VkSpace);
  });
  scenario.At(1, [] {
    EXPECT_EQ(State.GameState, StateMenu);
    EXPECT_EQ(KeyHeld(VkSpace), 1);  // the title did not flush
  });
  scenario.At(2, [] {
    EXPECT_EQ(State.GameState, StatePlay);
    EXPECT_EQ(State.Chute.ChuteItemCount(), 0);
    EXPECT_EQ(KeyHeld(VkSpace), 0);  // the menu did
    // StopRun ends the run at once, so Run reports two completed frames.
    throw StopRun{};
  });
  EXPECT_EQ(scenario.Run(10).frames, 2);
}

TEST(TitleScenarios, TitleImageComesFromTheSecondFrameOnAndIsLoadedOnce) {
  Scenario scenario;
  FrameRecord frames(scenario);
  ImageHandle loaded;
  scenario.At(1, [&] { loaded = State.TitleImage; });
  scenario.Run(3);

  const std::string prompt = Centred("PRESS A KEY TO CONTINUE", 512, 738, 0.5f);
  // Frame 1 draws only the prompt. The title image is in place once frame 1 ends, and the handle
  // captured then must be unchanged after frame 3, which shows it was loaded once.
  EXPECT_EQ(frames.Frame(1), std::vector<std::string>{prompt});
  const std::vector<std::string> later = {
      "img title.png 0,0 s1,1 a1 #ffffff",
      "img MorvuLogo.png 10,658 s1,1 a1 #ffffff",
      prompt,
  };
  EXPECT_EQ(frames.Frame(2), later);
  EXPECT_EQ(frames.Frame(3), later);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(State.TitleImage, loaded);
}

TEST(MenuScenarios, MenuDrawsTheBandAndSmallItemsAroundTheHighlightedOne) {
  Scenario scenario;
  FrameRecord frames(scenario);
  scenario.At(0, [] {
    State.MenuSelection = 3;
    // The typed 'a' takes the title to the menu in frame 1, so frames 2 and 3 both draw the menu.
    headless::TypeChar('a');
  });
  scenario.Run(3);

  const std::string dim = "a0.75 #ffffff";
  const std::vector<std::string> expected = {
      "img title.png 0,0 s1,1 a1 #ffffff",
      "img MorvuLogo.png 10,658 s1,1 a1 #ffffff",
      "rect 0,192 1024x500 a0.5 #000000",
      Centred("START GAME", 512, 384, 0.75f, dim),
      Centred("HI SCORES", 512, 434, 0.75f, dim),
      Centred("HOW TO PLAY", 512, 484, 0.75f, dim),
      Centred("OPTIONS", 512, 584, 0.75f, dim),
      Centred("QUIT", 512, 634, 0.75f, dim),
      Centred("CREDITS", 512, 534, 1),
  };
  EXPECT_EQ(frames.Frame(2), expected);
  EXPECT_EQ(frames.Frame(3), expected);
}

struct RepeatCase {
  const char* what;
  int32_t selection;
  int32_t delay;  // left by an earlier screen
  std::vector<int> keys;
  int64_t releaseAfter;  // frame after which the keys go up; 0: never
  // Sixteen digits, one per frame. For example, "0000000111111122" from QUIT means Down acts in
  // frame 2 (wrapping to 0), again in frame 9 and again in frame 16.
  std::string expected;  // the selection after frames 2 to 17
};

TEST(MenuScenarios, HeldUpAndDownActAtOnceThenEverySeventhFrame) {
  const RepeatCase cases[] = {
      {"Down from QUIT wraps to START GAME", 5, 0, {VkDown}, 0, "0000000111111122"},
      {"Up from START GAME wraps to QUIT", 0, 0, {VkUp}, 0, "5555555444444433"},
      {"Up wins when both are held", 2, 0, {VkUp, VkDown}, 0, "1111111000000055"},
      {"a press of seven frames moves one item", 0, 0, {VkDown}, 8, "1111111111111111"},
      {"a delay of 7 from the options holds seven frames", 0, 7, {VkDown}, 0, "0000000111111122"},
  };
  for (const RepeatCase& row : cases) {
    SCOPED_TRACE(row.what);
    Scenario scenario;
    std::string selections;
    // Typed so the title leaves in frame 1; the keys go down after it, in the menu.
    scenario.At(0, [] { headless::TypeChar('a'); });
    scenario.At(1, [&] {
      State.MenuSelection = row.selection;
      State.KeyRepeatDelay = row.delay;
      for (int key : row.keys) headless::PressKey(key);
    });
    if (row.releaseAfter > 0) {
      // With releaseAfter 8, Down is held through frames 2 to 8. It moves once in frame 2 and is
      // up before frame 9 could repeat it.
      scenario.At(row.releaseAfter, [&] {
        for (int key : row.keys) headless::ReleaseKey(key);
      });
    }
    scenario.Every([&](int64_t frame) {
      if (frame >= 2) selections += std::to_string(State.MenuSelection);
    });
    scenario.Run(17);
    EXPECT_EQ(selections, row.expected);
    EXPECT_EQ(State.GameState, StateMenu);
  }
}

struct ActivateCase {
  int32_t selection;
  std::vector<int> keys;
  int32_t state;
};

TEST(MenuScenarios, SpaceOrEnterOpensTheHighlightedItemAndFlushes) {
  const ActivateCase cases[] = {
      {0, {VkEnter}, StatePlay},
      {1, {VkSpace}, StateHighScores},
      {2, {VkEnter}, StateHowToPlay},
      {3, {VkSpace}, StateCredits},
      {4, {VkEnter}, StateOptions},
      {2, {VkUp, VkSpace}, StateHighScores},  // the highlight moves first
  };
  for (const ActivateCase& row : cases) {
    SCOPED_TRACE(testing::Message()
                 << "item " << row.selection << ", " << row.keys.size() << " keys");
    Scenario scenario;
    scenario.At(0, [] { headless::TypeChar('a'); });
    scenario.At(1, [&] {
      State.MenuSelection = row.selection;
      for (int key : row.keys) headless::PressKey(key);
    });
    scenario.Run(2);
    EXPECT_EQ(State.GameState, row.state);
    // Both the held keys and the typed queue must be empty afterwards, so nothing carries over
    // into the opened screen.
    for (int key : row.keys) EXPECT_EQ(KeyHeld(key), 0);
    EXPECT_EQ(NextTypedChar(), 0);
  }
}

}  // namespace
