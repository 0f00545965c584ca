// The high-score table: insertion with ties, the defaults and their 100-byte
// file, loading and writing "Hiscores.txt", and a failed write.
#include "records/high_scores.h"

#include "records_fixture.h"

namespace {

using HighScoresTest = RecordsTest;

// One record of the file.
std::string Record(const std::string& name, int32_t score) {
  // A record is one length byte, the name's bytes, then the score as four little-endian bytes;
  // "Morvu" with any score takes 1 + 5 + 4 = 10 bytes.
  return static_cast<char>(name.size()) + name + LittleEndian(static_cast<uint32_t>(score));
}

// Ten "Morvu" records scoring 1000 to 10000 in rising order, 10 bytes each, so 100 bytes in all.
std::string DefaultFile() {
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += Record("Morvu", 1000 * (i + 1));
  return bytes;
}

// Entries are lettered 'A' to 'J' by position, so the names string of a case shows where the new
// entry went and which entries moved down.
HighScoreType Lettered(const std::array<int32_t, 10>& scores) {
  HighScoreType table;
  for (int i = 0; i < 10; ++i) table.Name[i] = std::string(1, static_cast<char>('A' + i));
  table.Score = scores;
  return table;
}

TEST_F(HighScoresTest, CheckScoreInsertsAboveEqualScoresAndDropsTheLowest) {
  const std::array<int32_t, 10> defaults = {1000, 2000, 3000, 4000, 5000,
                                            6000, 7000, 8000, 9000, 10000};
  const std::array<int32_t, 10> ties = {100, 200, 200, 200, 300, 400, 500, 600, 700, 800};
  struct Case {
    std::array<int32_t, 10> before;
    int32_t score;
    uint8_t enters;
    int32_t slot;
    std::array<int32_t, 10> after;
    const char* names;  // one letter per entry, '_' for the new empty name
  };
  // Tables rise from slot 0, the lowest. 999 is below every score and does not enter (slot -1).
  // 5000 drops 1000, moves 2000 to 5000 down one, and lands at slot 4, above the old 5000 now at
  // slot 3. In the ties case, 200 lands at slot 3, above all three earlier 200s.
  const Case cases[] = {
      {defaults, 999, 0, -1, defaults, "ABCDEFGHIJ"},
      {defaults, 1000, 1, 0, defaults, "_BCDEFGHIJ"},
      {defaults,
       5000,
       1,
       4,
       {2000, 3000, 4000, 5000, 5000, 6000, 7000, 8000, 9000, 10000},
       "BCDE_FGHIJ"},
      {defaults,
       10000,
       1,
       9,
       {2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 10000},
       "BCDEFGHIJ_"},
      {defaults,
       2000000,
       1,
       9,
       {2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 2000000},
       "BCDEFGHIJ_"},
      {ties, 200, 1, 3, {200, 200, 200, 200, 300, 400, 500, 600, 700, 800}, "BCD_EFGHIJ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    HighScoreType table = Lettered(c.before);
    // Both values are preset so the test can see that CheckScore overwrites the slot every time
    // but clears the typed name only when the score enters.
    Records.HighScoreSlot = 7;
    Records.TypedName = "OLD";
    EXPECT_EQ(table.CheckScore(c.score), c.enters);
    EXPECT_EQ(Records.HighScoreSlot, c.slot);
    EXPECT_EQ(Records.TypedName, c.enters ? "" : "OLD");
    EXPECT_EQ(table.Score, c.after);
    std::string names;
    for (const auto& name : table.Name) names += name.empty() ? "_" : name;
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(HighScoresTest, WithoutAFileTheDefaultsAreUsedAndWritten) {
  HighScoreType table;
  table.LoadScores("Hiscores.txt");
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(table.Name[i], "Morvu");
    EXPECT_EQ(table.Score[i], 1000 * (i + 1));
  }
  // Loading the defaults prints nothing, unlike loading a stored table.
  EXPECT_EQ(headless::TakeOutput(), "");
  const std::string bytes = ReadFileBytes("Hiscores.txt");
  EXPECT_EQ(bytes.size(), 100u);
  // The first record is length 5, the name, and 1000 = 0x03E8 stored low byte first.
  EXPECT_EQ(bytes.substr(0, 10), std::string("\x05Morvu\xE8\x03\x00\x00", 10));
  EXPECT_EQ(bytes.substr(96), std::string("\x10\x27\x00\x00", 4));
  EXPECT_EQ(bytes, DefaultFile());
}

// Ten records are read in stored order, unsorted, and bytes after the tenth record are ignored.
// Each entry prints as "name  :  score".
TEST_F(HighScoresTest, AStoredTableLoadsAsStoredAndPrintsEachEntry) {
  const std::string names[10] = {"", "Al", "B\xC8", "Cy", "Dee", "Eve", "Fo", "Gus", "Hal", "Ida"};
  const int32_t scores[10] = {-5, 0, 300, 200, 400, 500, 600, 700, 800, 2147483647};
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += Record(names[i], scores[i]);
  WriteFileBytes("Hiscores.txt", bytes + "trailing bytes change nothing");

  HighScoreType table;
  table.LoadScores("Hiscores.txt");
  std::string lines;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(table.Name[i], names[i]);
    EXPECT_EQ(table.Score[i], scores[i]);  // taken in stored order, not sorted
    lines += names[i] + "  :  " + std::to_string(scores[i]) + "\n";
  }
  EXPECT_EQ(headless::TakeOutput(), lines);
  // An empty name still prints its line, which then starts with the separator.
  EXPECT_EQ(lines.substr(0, 8), "  :  -5\n");
}

TEST_F(HighScoresTest, AWrittenTableReadsBackTheSame) {
  HighScoreType table;
  table.Name = {"", "A", "BB", "MORVU`", "NAME WITH 18 CHARS", "\xFF", "x", "y", "z", "Q"};
  table.Score = {-2147483647 - 1, -1, 0, 1, 255, 256, 65536, 1 << 24, 123456789, 2147483647};
  table.SaveScores("Hiscores.txt");
  std::size_t nameBytes = 0;
  for (const auto& name : table.Name) nameBytes += name.size();
  // Each record has 1 length byte and 4 score bytes, so ten records take 50 bytes plus the names.
  EXPECT_EQ(ReadFileBytes("Hiscores.txt").size(), 50 + nameBytes);

  HighScoreType loaded;
  loaded.LoadScores("Hiscores.txt");
  EXPECT_EQ(loaded.Name, table.Name);
  EXPECT_EQ(loaded.Score, table.Score);
}

TEST_F(HighScoresTest, ATruncatedFileEndsWithTheStreamsReadError) {
  const std::string full = DefaultFile();
  // Empty, at a record's start, inside a name, inside a score, one byte short.
  for (std::size_t size : {0u, 10u, 13u, 18u, 99u}) {
    SCOPED_TRACE(size);
    WriteFileBytes("Hiscores.txt", full.substr(0, size));
    HighScoreType table;
    EXPECT_EQ(RunTimeErrorOf([&] { table.LoadScores("Hiscores.txt"); }),
              "Error reading from stream");
  }
}

TEST_F(HighScoresTest, AFolderThatCannotBeWrittenIsSkippedSilently) {
  EnterRemovedFolder();
  HighScoreType table;
  // Neither load raises an error.
  EXPECT_EQ(RunTimeErrorOf([&] { table.LoadScores("Hiscores.txt"); }), "(none)");
  EXPECT_EQ(table.Score[9], 10000);  // the defaults stay in memory
  EXPECT_EQ(headless::TakeOutput(), "");
}

TEST_F(HighScoresTest, AWriteThatFailsPartWayLeavesTheOldFile) {
  HighScoreType table;
  table.LoadScores("Hiscores.txt");
  const std::string before = ReadFileBytes("Hiscores.txt");
  ASSERT_EQ(before.size(), 100u);

  // 50000 beats every default, so it enters at slot 9 and the 1000 is dropped.
  table.CheckScore(50000);
  Records.TypedName = "A MUCH LONGER NAME";
  table.Name[Records.HighScoreSlot] = Records.TypedName;
  {
    // The new file would take 50 + 9 × 5 + 18 = 113 bytes, so a 40-byte cap stops the write part
    // way.
    FileSizeCap cap(40);
    EXPECT_EQ(RunTimeErrorOf([&] { table.SaveScores("Hiscores.txt"); }), "Error writing to stream");
  }
  EXPECT_EQ(ReadFileBytes("Hiscores.txt"), before);
  // The failed save leaves no other file behind in the folder.
  EXPECT_EQ(FolderContents(), std::vector<std::string>{"Hiscores.txt"});
  HighScoreType reloaded;
  reloaded.LoadScores("Hiscores.txt");
  EXPECT_EQ(reloaded.Score[9], 10000);
}

}  // namespace
