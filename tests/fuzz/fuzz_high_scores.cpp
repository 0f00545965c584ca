// Fuzz target of the high-score loader: any bytes as "Hiscores.txt". A file
// holding ten whole records loads exactly those records, prints their ten
// lines, stays as it was and saves back as the same bytes; a shorter one ends
// with "Error reading from stream" after the lines of its whole records.
#include <array>
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"
#include "records/high_scores.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* TableFile = "Hiscores.txt";

// The records read straight from the bytes, independently of the loader.
struct Records {
  std::array<std::string, 10> names;
  std::array<int32_t, 10> scores{};
  int whole = 0;         // records complete within the bytes
  std::size_t used = 0;  // bytes they take
};

Records ParseRecords(const uint8_t* data, std::size_t size) {
  Records records;
  std::size_t at = 0;
  while (records.whole < 10 && at < size) {
    const std::size_t length = data[at];
    if (size - at - 1 < length + 4) break;
    records.names[records.whole] = std::string(fuzz::Bytes(data + at + 1, length));
    records.scores[records.whole] = int32_t(fuzz::LittleEndian32(data + at + 1 + length));
    at += 1 + length + 4;
    ++records.whole;
  }
  records.used = at;
  return records;
}

std::string LinesOf(const Records& records) {
  std::string lines;
  for (int i = 0; i < records.whole; ++i) {
    lines += records.names[i] + "  :  " + std::to_string(records.scores[i]) + "\n";
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::WriteFile(TableFile, data, size);
  const Records expected = ParseRecords(data, size);

  HighScoreType table;
  std::string error;
  try {
    table.LoadScores(TableFile);
  } catch (const RunTimeError& raised) {
    error = raised.what();
  }
  const std::string output = headless::TakeOutput();
  fuzz::Check(output == LinesOf(expected), "one line per whole record, as stored");
  fuzz::Check(fuzz::ReadFile(TableFile) == fuzz::Bytes(data, size), "loading leaves the file");

  if (expected.whole < 10) {
    fuzz::Check(error == "Error reading from stream", "a short file raises the read error");
    return 0;
  }
  fuzz::Check(error.empty(), "ten whole records load without an error");
  fuzz::Check(table.Name == expected.names, "the names are taken as stored");
  fuzz::Check(table.Score == expected.scores, "the scores are taken as stored");

  // Names of at most 255 8-bit characters survive the file: saving writes
  // back the ten records exactly, without what followed them.
  table.SaveScores("Saved.txt");
  fuzz::Check(fuzz::ReadFile("Saved.txt") == fuzz::Bytes(data, expected.used),
              "a loaded table saves back as the same records");
  return 0;
}
