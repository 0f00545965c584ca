// A long soak of the real program body on the headless backend: 200,000
// frames of random input across every screen (a run that quits starts again
// in the same folder), checking the board and the chute every frame, and that
// neither resident memory nor the effect lists grow once play has settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/placing.h"
#include "game/program_body.h"
#include "game/program_state.h"
#include "platform/headless/headless.h"

namespace {

constexpr int64_t SoakFrames = 200'000;
constexpr int64_t SettleFrames = 3'600;  // the first minute of play at 60 Hz

// Resident memory of this process, from /proc/self/statm.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// A table that every finished game can enter at first, so the name-entry
// screen is reached without a thousand points of random play; later games
// must beat the scores the soak itself stored.
void WriteLowTable(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < 10; ++i) {
    const std::string name = "SOAK";
    out.put(static_cast<char>(name.size()));
    out << name;
    const char score[4] = {static_cast<char>(i), 0, 0, 0};
    out.write(score, 4);
  }
}

// Random input chosen per screen, so that every screen is entered and left
// often: presses, holds of several frames, typed characters and the mouse.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : random_(seed) {}

  // A new run starts with nothing held and no plan.
  void Forget() {
    holds_.clear();
    aim_.reset();
    playing_ = false;
  }

  // Called after every frame: lets go of keys whose hold is over, then maybe
  // starts something new for the next frame.
  void Step(int64_t frame) {
    std::erase_if(holds_, [&](const Hold& hold) {
      if (hold.until > frame) return false;
      if (hold.mouse)
        headless::SetMouseButton(1, false);
      else
        headless::ReleaseKey(hold.key);
      return true;
    });
    const bool playing = State.GameState == StatePlay;
    switch (State.GameState) {
      case StateTitle:
        Title(frame);
        break;
      case StatePlay:
        Play(frame);
        break;
      case StateNameEntry:
        NameEntry(frame);
        break;
      case StateMenu:
        Menu(frame);
        break;
      case StateOptions:
        Options(frame);
        break;
      default:
        InfoScreen(frame);
        break;
    }
    playing_ = playing;
  }

 private:
  struct Hold {
    int key = 0;
    bool mouse = false;
    int64_t until = 0;
  };

  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  template <std::size_t N>
  int OneOf(const std::array<int, N>& keys) {
    return keys[Between(0, static_cast<int>(N) - 1)];
  }

  // Down now, up after 1 to `longest` frames; auto-repeats now and then
  // while it is held are not modelled (they never count as presses).
  void Press(int64_t frame, int key, int longest = 3) {
    headless::PressKey(key);
    holds_.push_back({key, false, frame + Between(1, longest)});
  }
  void Click(int64_t frame) {
    headless::SetMouseButton(1, true);
    holds_.push_back({0, true, frame + Between(1, 4)});
  }
  int Letter() { return Between(0, 1) ? 'A' + Between(0, 25) : '0' + Between(0, 9); }

  // Esc types 27, so the title reads it as a key and opens the menu; a
  // Space still held there opens the highlighted item at once.
  void Title(int64_t frame) {
    if (!Chance(0.05)) return;
    const int roll = Between(0, 9);
    if (roll < 2) {
      Press(frame, VkEscape, 6);
    } else if (roll < 4) {
      Click(frame);
    } else if (roll < 5) {
      Press(frame, VkSpace, 4);
    } else {
      Press(frame, Letter());
    }
  }

  // Held Up and Down move the highlight (repeating past 7 frames); Esc and
  // typed characters are ignored here.
  void Menu(int64_t frame) {
    if (!Chance(0.08)) return;
    const int roll = Between(0, 11);
    if (roll < 3) {
      Press(frame, VkUp, 20);
    } else if (roll < 6) {
      Press(frame, VkDown, 20);
    } else if (roll < 8) {
      Press(frame, VkSpace);
    } else if (roll < 10) {
      Press(frame, VkEnter);
    } else if (roll < 11) {
      Press(frame, VkEscape, 4);
    } else {
      headless::TypeChar(Letter());
    }
  }

  // Where the piece in hand could go: a rotation and an anchor at which every
  // cell is on the board and empty, chosen to fill a 3 by 3 square as far as
  // it can, so that squares are cleared and their effects run.
  struct Aim {
    int32_t shape = 0;
    int32_t rotation = 0;
    int32_t x = 0;
    int32_t y = 0;
    int steps = 0;
  };

  std::optional<Aim> ChooseAim() {
    const PentominoClass& shape = State.Pentominoes[State.CurrentShape];
    std::optional<Aim> best;
    int bestScore = -1;
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      for (int32_t x = 0; x < 10; ++x) {
        for (int32_t y = 0; y < 10; ++y) {
          std::array<std::array<bool, 10>, 10> filled{};
          for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 10; ++r) filled[c][r] = State.Arena[c][r].Tile != 0;
          bool fits = true;
          for (int32_t c = 0; c < 5 && fits; ++c) {
            for (int32_t r = 0; r < 3 && fits; ++r) {
              if (shape.BlockData[r * 5 + c] != 1) continue;
              const BoardCell cell = MapPatternCell(x, y, rotation, r, c);
              fits = cell.column >= 0 && cell.column < 10 && cell.row >= 0 && cell.row < 10 &&
                     !filled[cell.column][cell.row];
              if (fits) filled[cell.column][cell.row] = true;
            }
          }
          if (!fits) continue;
          int most = 0;
          for (int left = 0; left <= 7; ++left) {
            for (int top = 0; top <= 7; ++top) {
              int count = 0;
              for (int c = left; c < left + 3; ++c)
                for (int r = top; r < top + 3; ++r) count += filled[c][r];
              most = std::max(most, count);
            }
          }
          const int score = most * 16 + Between(0, 15);
          if (score > bestScore) {
            bestScore = score;
            best = Aim{State.CurrentShape, rotation, x, y, 0};
          }
        }
      }
    }
    return best;
  }

  // One key a step towards the aim, through the same keys a player uses;
  // given up when the piece changed or the cursor cannot get there.
  void StepAim(int64_t frame) {
    Aim& aim = *aim_;
    if (State.CurrentShape != aim.shape || ++aim.steps > 40) {
      aim_.reset();
      return;
    }
    if (State.Rotation != aim.rotation) {
      Press(frame, VkX, 1);
    } else if (State.CursorX != aim.x) {
      Press(frame, State.CursorX < aim.x ? VkRight : VkLeft, 1);
    } else if (State.CursorY != aim.y) {
      Press(frame, State.CursorY < aim.y ? VkDown : VkUp, 1);
    } else {
      Press(frame, VkSpace, 1);
      aim_.reset();
    }
    nextAimStep_ = frame + Between(2, 4);
  }

  // Each game the player is one of two kinds: an idle one, who never leaves
  // and rarely places, so the chute overflows and the game runs on to
  // "GAME OVER"; or a busy one, who presses at random, now and then aims a
  // piece, and leaves with Esc after a while.
  void Play(int64_t frame) {
    if (!playing_) idle_ = Chance(0.35);
    if (!idle_ && Chance(1.0 / 2500)) {
      Press(frame, VkEscape, 3);
      aim_.reset();
      return;
    }
    if (aim_) {
      if (frame >= nextAimStep_) StepAim(frame);
      return;
    }
    if (State.GameOverCountdown == -1 && Chance(idle_ ? 1.0 / 3000 : 1.0 / 300)) {
      aim_ = ChooseAim();
      return;
    }
    if (idle_ && !Chance(0.05)) return;
    if (!Chance(0.12)) return;
    static constexpr std::array<int, 13> kKeys = {VkLeft,  VkRight, VkUp,   VkDown,  VkLeft,
                                                  VkRight, VkUp,    VkDown, VkSpace, VkSpace,
                                                  VkV,     VkZ,     VkX};
    if (Chance(0.03)) {
      Press(frame, VkR);
    } else {
      Press(frame, OneOf(kKeys), 8);
    }
  }

  void NameEntry(int64_t frame) {
    if (Chance(0.002)) {
      Press(frame, VkEscape, 2);  // ends the program
      return;
    }
    if (!Chance(0.2)) return;
    const int roll = Between(0, 19);
    if (roll < 12) {
      headless::TypeChar(Between(0, 3) ? 'a' + Between(0, 25) : Between(1, 0x2ff));
    } else if (roll < 15) {
      Press(frame, Letter());
    } else if (roll < 18) {
      Press(frame, VkBackspace);
    } else {
      Press(frame, VkEnter);
    }
  }

  // Held arrows step the entries and the volume bars; Space and Enter act on
  // the entry (the restart entry starts the graphics again); Esc leaves.
  void Options(int64_t frame) {
    if (!Chance(0.08)) return;
    static constexpr std::array<int, 12> kKeys = {VkUp,    VkUp,    VkDown,   VkDown,
                                                  VkLeft,  VkLeft,  VkRight,  VkRight,
                                                  VkSpace, VkEnter, VkEscape, VkEscape};
    const int key = OneOf(kKeys);
    Press(frame, key, key == VkLeft || key == VkRight ? 30 : 12);
  }

  void InfoScreen(int64_t frame) {
    if (!Chance(0.02)) return;
    if (Chance(0.3))
      Press(frame, VkEscape, 3);
    else
      Press(frame, Letter());
  }

  std::mt19937 random_;
  std::vector<Hold> holds_;
  std::optional<Aim> aim_;
  bool playing_ = false;  // on the play screen at the last step
  bool idle_ = false;     // this game's kind of player
  int64_t nextAimStep_ = 0;
};

// What the soak saw: counted per frame, and the high-water marks before and
// after play settled.
struct SoakRecord {
  std::array<int64_t, 8> visits{};   // frames spent on each screen
  std::array<int64_t, 8> entries{};  // times each screen was entered
  int32_t lastState = -1;
  int64_t gameOvers = 0;
  int64_t squaresCleared = 0;  // score texts that appeared
  std::size_t lastScoreFloats = 0;
  int64_t lastGameOverCountdown = -1;
  int64_t otherStates = 0;
  int64_t runs = 0;
  int64_t nonZeroExits = 0;
  std::vector<std::string> errors;
  int64_t badTileFrames = 0;
  std::string firstBadTile;
  int32_t mostChuteItems = 0;
  std::size_t mostFallingBlocks = 0;
  std::size_t mostScoreFloats = 0;
  std::size_t mostVoices = 0;
  int64_t settledResident = 0;
  int64_t mostResident = 0;
  std::size_t settledVoices = 0;
};

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ =
        std::filesystem::temp_directory_path() / ("quorvel-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    headless::SetFrameHook(nullptr);
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

void CheckFrame(int64_t frame, SoakRecord& record) {
  const int32_t state = State.GameState;
  if (state >= 0 && state < 8) {
    ++record.visits[state];
    if (state != record.lastState) ++record.entries[state];
  } else {
    ++record.otherStates;
  }
  record.lastState = state;
  if (State.GameOverCountdown > 0 && record.lastGameOverCountdown <= 0) ++record.gameOvers;
  record.lastGameOverCountdown = State.GameOverCountdown;
  const std::size_t floats = State.GameFont.ScoreFloatList.size();
  if (floats > record.lastScoreFloats) record.squaresCleared += floats - record.lastScoreFloats;
  record.lastScoreFloats = floats;

  for (int c = 0; c < 10; ++c) {
    for (int r = 0; r < 10; ++r) {
      const int32_t tile = State.Arena[c][r].Tile;
      if (tile >= 0 && tile <= 7) continue;
      if (record.badTileFrames++ == 0) {
        record.firstBadTile = "frame " + std::to_string(frame) + ": tile (" + std::to_string(c) +
                              ", " + std::to_string(r) + ") = " + std::to_string(tile);
      }
    }
  }
  if (State.Chute.ChuteArray[11])
    record.mostChuteItems = std::max(record.mostChuteItems, State.Chute.ChuteItemCount());

  // The effect lists and the voices are watched once play has settled.
  if (frame < SettleFrames) return;
  if (frame == SettleFrames) {
    record.settledResident = ResidentBytes();
    record.settledVoices = headless::Voices().size();
  }
  record.mostFallingBlocks =
      std::max(record.mostFallingBlocks, State.FallingBlocks.FallingItems.size());
  record.mostScoreFloats = std::max(record.mostScoreFloats, State.GameFont.ScoreFloatList.size());
  record.mostVoices = std::max(record.mostVoices, headless::Voices().size());
  if (frame % 600 == 0) record.mostResident = std::max(record.mostResident, ResidentBytes());
}

TEST_F(SoakTest, RandomInputAcrossEveryScreenKeepsTheGameSoundAndBounded) {
  WriteLowTable(folder_ / "Hiscores.txt");
  RandomPlayer player(20240607);
  SoakRecord record;
  int64_t frame = 0;

  auto startRun = [&] {
    headless::Reset();
    ResetProgramState();
    headless::SetDrawRecording(false);
    headless::SetVoiceHistory(false);
    player.Forget();
    ++record.runs;
    record.lastState = -1;
    record.lastScoreFloats = 0;
    headless::SetFrameHook([&](int64_t) {
      ++frame;
      CheckFrame(frame, record);
      headless::TakeOutput();  // the diagnostic lines would pile up too
      if (frame >= SoakFrames) throw StopRun{};
      player.Step(frame);
    });
  };

  for (bool done = false; !done;) {
    startRun();
    try {
      StartUp();
      GraphicsStart();
      for (;;) {
        if (RunFrame()) GraphicsStart();
      }
    } catch (const StopRun&) {
      done = true;
    } catch (const ProgramExit& exit) {
      if (exit.status != 0) ++record.nonZeroExits;
    } catch (const RunTimeError& error) {
      record.errors.push_back("frame " + std::to_string(frame) + ": " + error.what());
      if (record.errors.size() > 10) done = true;
    }
  }
  headless::SetFrameHook(nullptr);

  EXPECT_EQ(frame, SoakFrames);
  EXPECT_TRUE(record.errors.empty()) << record.errors.front();
  EXPECT_EQ(record.nonZeroExits, 0);
  EXPECT_EQ(record.badTileFrames, 0) << record.firstBadTile;
  EXPECT_LE(record.mostChuteItems, 12);
  EXPECT_EQ(record.otherStates, 0);

  static constexpr const char* kNames[8] = {"title",   "play",    "name entry",  "menu",
                                            "options", "credits", "high scores", "how to play"};
  std::string visits;
  for (int s = 0; s < 8; ++s) {
    visits += std::string(kNames[s]) + " " + std::to_string(record.visits[s]) + " (" +
              std::to_string(record.entries[s]) + "x), ";
    EXPECT_GT(record.visits[s], 0) << kNames[s] << " was never reached";
  }
  std::printf("soak: %lld runs, %lld squares, %lld game overs; frames per screen (entries): %s\n",
              static_cast<long long>(record.runs), static_cast<long long>(record.squaresCleared),
              static_cast<long long>(record.gameOvers), visits.c_str());
  std::printf(
      "soak: at most %zu falling blocks, %zu score texts, %zu voices (%zu at 1 min); "
      "resident %.1f MiB at 1 min, at most %.1f MiB after\n",
      record.mostFallingBlocks, record.mostScoreFloats, record.mostVoices, record.settledVoices,
      static_cast<double>(record.settledResident) / (1 << 20),
      static_cast<double>(record.mostResident) / (1 << 20));

  // Play has a few dozen falling blocks and a few score texts in flight, and
  // a handful of sounds at once; the bounds (more than the whole board
  // falling at once) leave room and still catch a list that is never emptied.
  EXPECT_LE(record.mostFallingBlocks, 120u);
  EXPECT_LE(record.mostScoreFloats, 30u);
  EXPECT_LE(record.mostVoices, 16u);
#if !defined(__SANITIZE_ADDRESS__)
  // (Under AddressSanitizer freed memory waits in quarantine, so resident
  // memory says nothing there; LeakSanitizer checks the run instead.)
  EXPECT_LE(record.mostResident - record.settledResident, int64_t{2} << 20);
#endif
}

}  // namespace
