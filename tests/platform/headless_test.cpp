// The rest of the headless backend: the window and its title, errors and exit
// as exceptions, captured output, Reset, and entering the program's folder.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test starts from a reset headless platform, so a window, clock time, queued input or frame
// hook left by an earlier test cannot change what this one sees.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

// The title is read from WindowTitle when OpenWindow runs: the second open, made while the first
// window is still open, counts as a second opening and reports "Other" and 640.
TEST_F(HeadlessTest, OpeningTheWindowTakesTheTitleAndClosesAnOpenWindowFirst) {
  EXPECT_FALSE(headless::WindowIsOpen());
  WindowTitle = "Quorvel";
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  EXPECT_TRUE(headless::WindowIsOpen());
  EXPECT_EQ(headless::OpenedWindowTitle(), "Quorvel");
  EXPECT_EQ(WindowWidth(), 1024);
  EXPECT_EQ(WindowHeight(), 768);

  WindowTitle = "Other";
  OpenWindow(640, 480, 0, 60, 0, -1, -1);
  EXPECT_EQ(headless::WindowOpenCount(), 2);
  EXPECT_EQ(headless::OpenedWindowTitle(), "Other");
  EXPECT_EQ(WindowWidth(), 640);

  CloseWindow();
  EXPECT_FALSE(headless::WindowIsOpen());
}

// The request is only recorded: the window stays open until the program itself closes it.
TEST_F(HeadlessTest, ACloseRequestIsNotedAndIgnored) {
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  headless::RequestClose();
  EXPECT_TRUE(headless::CloseRequested());
  EXPECT_TRUE(headless::WindowIsOpen());
}

TEST_F(HeadlessTest, ThePointerHidesAndShows) {
  HidePointer();
  EXPECT_TRUE(headless::PointerHidden());
  ShowPointer();
  EXPECT_FALSE(headless::PointerHidden());
}

// Each call throws instead of returning, so reaching FAIL means no exception was thrown.
TEST_F(HeadlessTest, ErrorsAndExitBecomeExceptions) {
  try {
    RaiseRunTimeError("Could not load image: x.png");
    FAIL() << "returned";
  } catch (const RunTimeError& error) {
    EXPECT_STREQ(error.what(), "Could not load image: x.png");
  }
  try {
    EndProgram(0);
    FAIL() << "returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
}

// Each PrintLine adds its text and a newline, so an empty line adds a lone "\n"; TakeOutput
// empties the buffer, so a second call returns "".
TEST_F(HeadlessTest, PrintLineIsCapturedLineByLine) {
  PrintLine("Changing volume to:1.00000000");
  PrintLine("");
  EXPECT_EQ(headless::TakeOutput(), "Changing volume to:1.00000000\n\n");
  EXPECT_EQ(headless::TakeOutput(), "");
}

// The clock starts at 0 after Reset and only sleeping moves it: 1 + 25 gives 26.
TEST_F(HeadlessTest, SleepingMovesTheClockOn) {
  SleepMillis(1);
  SleepMillis(25);
  EXPECT_EQ(MillisecondClock(), 26);
  EXPECT_EQ(headless::ClockMs(), 26);
}

// Every piece of state is moved off its default first, so each check after Reset shows that piece
// being cleared.
TEST_F(HeadlessTest, ResetGivesAFreshPlatform) {
  WindowTitle = "Quorvel";
  OpenWindow(1024, 768, 0, 60, 0, -1, -1);
  HidePointer();
  SetDrawAlpha(0.5f);
  FillRect(0, 0, 1, 1);
  PresentFrame(-1);
  PrintLine("x");
  headless::PressKey(VkSpace);
  int hookCalls = 0;
  headless::SetFrameHook([&hookCalls](int64_t) { ++hookCalls; });

  headless::Reset();
  EXPECT_FALSE(headless::WindowIsOpen());
  EXPECT_EQ(headless::WindowOpenCount(), 0);
  EXPECT_FALSE(headless::PointerHidden());
  EXPECT_EQ(headless::ClockMs(), 0);
  EXPECT_EQ(headless::FramesPresented(), 0);
  EXPECT_TRUE(headless::DrawCalls().empty());
  EXPECT_EQ(headless::TakeOutput(), "");
  EXPECT_EQ(KeyHeld(VkSpace), 0);
  EXPECT_EQ(NextTypedChar(), 0);
  FillRect(0, 0, 1, 1);
  // The alpha of 0.5 set before Reset does not carry over: the next fill is drawn at the default
  // alpha of 1.
  EXPECT_EQ(headless::DrawCalls().at(0).alpha, 1.0f);
  PresentFrame(-1);
  EXPECT_EQ(hookCalls, 0);  // the hook went with the old platform
}

// The working folder belongs to the whole process, so it is put back before any check can stop the
// test; the argument is not used, and the folder is compared with the one holding /proc/self/exe.
TEST(ProgramFolderTest, StartUpEntersTheFolderThatHoldsTheBinary) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path("/");
  EnterProgramFolder("ignored");
  const std::filesystem::path entered = std::filesystem::current_path();
  std::filesystem::current_path(before);
  EXPECT_EQ(entered, std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
