// The name-entry screen through the real frame loop: what typing makes of the
// name, and Esc ending the program with the file untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenarios/play_helpers.h"
#include "tests/scenarios/scenario.h"

using namespace play;

namespace {

// Name entry for a score of 5000, as the play screen leaves it.
void StartNameEntry() {
  // A failed ASSERT here only returns from this helper, so the caller's later steps still run and
  // the failure is reported.
  ASSERT_EQ(State.HighScores.CheckScore(5000), 1);
  State.GameState = StateNameEntry;
}

}  // namespace

TEST(NameEntry, TypedCharactersOneAFrame) {
  struct Case {
    const char* what;
    std::vector<int> typed;
    std::string name;
    std::string printed;
  };
  const Case cases[] = {
      {"lower case is upper-cased", {'a', 'b', 'c'}, "ABC", "65\n66\n67\n"},
      {"the name stops at 18",
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
        'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'},
       "ABCDEFGHIJKLMNOPQR",
       "65\n66\n67\n68\n69\n70\n71\n72\n73\n74\n75\n76\n77\n78\n79\n80\n81\n82\n83\n84\n"},
      {"only what the font has, up to 96",
       {'"', '&', '`', '{', '~', 200, 0x141, '1', ' '},
       "`1 ",
       "34\n38\n96\n123\n126\n200\n321\n49\n32\n"},
      {"backspace on an empty name", {8}, "", "8\n"},
      {"backspace removes the last", {'a', 'b', 8, 'c'}, "AC", "65\n66\n8\n67\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    scenario.At(0, [&] {
      StartNameEntry();
      for (int code : c.typed) headless::TypeChar(code);
    });
    // One typed character is taken per frame, so running as many frames as there are codes
    // consumes them all.
    const Scenario::Result result = scenario.Run(static_cast<int64_t>(c.typed.size()));
    ASSERT_EQ(result.error, std::nullopt);
    EXPECT_EQ(Records.TypedName, c.name);
    EXPECT_EQ(State.GameState, StateNameEntry);
    // Each code is printed in decimal on its own line, so the printed codes must be the last lines
    // of the output.
    EXPECT_TRUE(result.output.ends_with("\n" + c.printed)) << result.output;
  }
}

TEST(NameEntry, EnterStoresAnEmptyName) {
  Scenario scenario;
  scenario.At(0, [] {
    StartNameEntry();
    // Enter (13) with nothing typed stores the empty name.
    headless::TypeChar(13);
  });
  const Scenario::Result result = scenario.Run(1);
  ASSERT_EQ(result.error, std::nullopt);

  EXPECT_EQ(State.GameState, StateHighScores);
  const std::vector<Entry> file = ParseScores(ReadFile("Hiscores.txt"));
  ASSERT_EQ(file.size(), 10u);
  // With 5000 the entry lands at index 4 of the ten rows read back from the file.
  EXPECT_EQ(file[4].name, "");
  EXPECT_EQ(file[4].score, 5000);
}

TEST(NameEntry, EscEndsTheProgramAndLeavesTheFile) {
  Scenario scenario;
  std::string fileBefore;
  scenario.At(0, [&] {
    fileBefore = ReadFile("Hiscores.txt");
    StartNameEntry();
    headless::TypeChar('a');
    headless::TypeChar('b');
  });
  // 'a' and 'b' are taken in frames 1 and 2. The Esc pressed after frame 2 ends the program during
  // frame 3 with status 0, after printing 27.
  scenario.At(2, [] { headless::PressKey(VkEscape); });
  const Scenario::Result result = scenario.Run(100);
  ASSERT_EQ(result.error, std::nullopt);

  ASSERT_TRUE(result.exitStatus.has_value());
  EXPECT_EQ(*result.exitStatus, 0);
  EXPECT_EQ(result.frames, 2);  // the third frame ended before it was shown
  EXPECT_EQ(Records.TypedName, "AB");
  EXPECT_TRUE(result.output.ends_with("\n65\n66\n27\n")) << result.output;
  // A non-empty file first makes the unchanged-file check below meaningful.
  EXPECT_FALSE(fileBefore.empty());
  EXPECT_EQ(ReadFile("Hiscores.txt"), fileBefore);
}
