// "Options.dat": defaults without it, the 12-byte layout, the flag's lowest
// byte, short files, and writes that cannot happen or fail part-way.
#include "records/options_file.h"

#include <bit>
#include <limits>

#include "records_fixture.h"

namespace {

using OptionsFileTest = RecordsTest;

// The file read into and written from where the game keeps the values: the
// volumes in the kit, the flag in the game's own state.
void LoadProgramOptions() { LoadOptions(Kit.EffectsVolume, Kit.MusicVolume, State.WindowFlag); }
void SaveProgramOptions() { SaveOptions(Kit.EffectsVolume, Kit.MusicVolume, State.WindowFlag); }

// The file's bytes from the bits of both volumes.
std::string RawOptionsBytes(uint32_t effects, uint32_t music, uint32_t flag) {
  return LittleEndian(effects) + LittleEndian(music) + LittleEndian(flag);
}

std::string OptionsBytes(float effects, float music, uint32_t flag) {
  return RawOptionsBytes(std::bit_cast<uint32_t>(effects), std::bit_cast<uint32_t>(music), flag);
}

TEST_F(OptionsFileTest, WithoutTheFileTheDefaultsHoldAndNoFileIsMade) {
  Kit.EffectsVolume = 0.2f;
  Kit.MusicVolume = 0.3f;
  State.WindowFlag = 1;
  LoadProgramOptions();
  EXPECT_EQ(Kit.EffectsVolume, 1.0f);
  EXPECT_EQ(Kit.MusicVolume, 1.0f);
  EXPECT_EQ(State.WindowFlag, 0);
  EXPECT_TRUE(FolderContents().empty());
  EXPECT_EQ(headless::TakeOutput(), "");
}

TEST_F(OptionsFileTest, SavedSettingsAreTwelveBytesAndLoadBackBitForBit) {
  SaveProgramOptions();
  EXPECT_EQ(ReadFileBytes("Options.dat"),
            std::string("\x00\x00\x80\x3F\x00\x00\x80\x3F\x00\x00\x00\x00", 12));

  // The uneven values that repeated 0.1 steps give.
  float effects = 1.0f;
  for (int i = 0; i < 3; ++i) effects -= 0.1f;
  Kit.EffectsVolume = effects;
  Kit.MusicVolume = 0.9f;
  State.WindowFlag = 1;
  SaveProgramOptions();
  EXPECT_EQ(ReadFileBytes("Options.dat"), OptionsBytes(effects, 0.9f, 1));

  ResetProgramState();
  LoadProgramOptions();
  EXPECT_EQ(std::bit_cast<uint32_t>(Kit.EffectsVolume), std::bit_cast<uint32_t>(effects));
  EXPECT_EQ(std::bit_cast<uint32_t>(Kit.MusicVolume), std::bit_cast<uint32_t>(0.9f));
  EXPECT_EQ(State.WindowFlag, 1);
}

TEST_F(OptionsFileTest, StoredValuesAreTakenAsTheyAreAndTheFlagIsItsLowestByte) {
  constexpr float Infinity = std::numeric_limits<float>::infinity();
  struct Case {
    std::string bytes;
    float effects, music;
    uint8_t flag;
  };
  const Case cases[] = {
      {OptionsBytes(5.0f, 0.0f, 257), 5.0f, 0.0f, 1},
      {OptionsBytes(0.5f, 0.25f, 256), 0.5f, 0.25f, 0},
      {OptionsBytes(1.0f, 1.0f, 0xFFFFFFFF), 1.0f, 1.0f, 255},
      {OptionsBytes(0.1f, 0.7f, 1) + "\x07", 0.1f, 0.7f, 1},  // a 13th byte is never read
      {OptionsBytes(Infinity, -Infinity, 0), Infinity, -Infinity, 0},
      {OptionsBytes(-1e30f, 1e-40f, 0), -1e30f, 1e-40f, 0},
  };
  for (const Case& c : cases) {
    WriteFileBytes("Options.dat", c.bytes);
    LoadProgramOptions();
    EXPECT_EQ(Kit.EffectsVolume, c.effects);
    EXPECT_EQ(Kit.MusicVolume, c.music);
    EXPECT_EQ(State.WindowFlag, c.flag);
  }
}

// No step of the options screen brings a NaN back, so it reads as the default.
TEST_F(OptionsFileTest, AStoredNaNVolumeReadsAsFullVolume) {
  const uint32_t quarter = std::bit_cast<uint32_t>(0.25f);
  for (uint32_t nan : {0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(nan);
    WriteFileBytes("Options.dat", RawOptionsBytes(nan, quarter, 1));
    LoadProgramOptions();
    EXPECT_EQ(Kit.EffectsVolume, 1.0f);
    EXPECT_EQ(Kit.MusicVolume, 0.25f);
    EXPECT_EQ(State.WindowFlag, 1);
    WriteFileBytes("Options.dat", RawOptionsBytes(quarter, nan, 0));
    LoadProgramOptions();
    EXPECT_EQ(Kit.EffectsVolume, 0.25f);
    EXPECT_EQ(Kit.MusicVolume, 1.0f);
    EXPECT_EQ(State.WindowFlag, 0);
  }
}

TEST_F(OptionsFileTest, AShortFileEndsWithTheStreamsReadError) {
  for (std::size_t size : {0u, 3u, 4u, 8u, 11u}) {
    SCOPED_TRACE(size);
    WriteFileBytes("Options.dat", OptionsBytes(0.5f, 0.5f, 1).substr(0, size));
    EXPECT_EQ(RunTimeErrorOf([] { LoadProgramOptions(); }), "Error reading from stream");
  }
}

TEST_F(OptionsFileTest, AFolderThatCannotBeWrittenIsSkippedSilently) {
  EnterRemovedFolder();
  Kit.MusicVolume = 0.4f;
  EXPECT_EQ(RunTimeErrorOf([] { SaveProgramOptions(); }), "(none)");
  EXPECT_EQ(Kit.MusicVolume, 0.4f);
  EXPECT_EQ(headless::TakeOutput(), "");
}

TEST_F(OptionsFileTest, AWriteThatFailsPartWayLeavesTheOldFile) {
  SaveProgramOptions();
  const std::string before = ReadFileBytes("Options.dat");
  Kit.MusicVolume = 0.0f;
  State.WindowFlag = 1;
  {
    FileSizeCap cap(6);
    EXPECT_EQ(RunTimeErrorOf([] { SaveProgramOptions(); }), "Error writing to stream");
  }
  EXPECT_EQ(ReadFileBytes("Options.dat"), before);
  EXPECT_EQ(FolderContents(), std::vector<std::string>{"Options.dat"});
}

}  // namespace
