// The ten best scores, lowest at index 0, and their binary file: per entry a
// length byte, the name's 8-bit characters and the score little-endian.
#include "records/high_scores.h"

#include <algorithm>

#include "platform/platform.h"
#include "records/records_state.h"

uint8_t HighScoreType::CheckScore(int32_t score) {
  Records.HighScoreSlot = -1;
  int32_t place = -1;
  for (int32_t k = 0; k < 10; ++k) {
    if (score >= Score[k]) place = k;
  }
  if (place == -1) return 0;
  // Everything below the new entry moves down one; the old lowest drops out.
  for (int32_t i = 0; i < place; ++i) {
    Score[i] = Score[i + 1];
    Name[i] = Name[i + 1];
  }
  Score[place] = score;
  Name[place].clear();
  Records.HighScoreSlot = place;
  Records.TypedName.clear();
  return 1;
}

void HighScoreType::LoadScores(std::string_view fileName) {
  auto stream = OpenForRead(fileName);
  if (!stream) {
    for (int32_t i = 0; i < 10; ++i) {
      Name[i] = "Morvu";
      Score[i] = 1000 * (i + 1);
    }
    SaveScores("Hiscores.txt");
    return;
  }
  // A file cut short ends the program through the stream's read error.
  for (int32_t i = 0; i < 10; ++i) {
    const uint8_t length = stream->ReadByte();
    Name[i] = stream->ReadString(length);
    Score[i] = StrToInt(stream->ReadString(4));
    PrintLine(Name[i] + "  :  " + std::to_string(Score[i]));
  }
  stream->Close();
}

void HighScoreType::SaveScores(std::string_view fileName) {
  // No stream where the file may not be opened for writing: the old table
  // stays on disk. The stream stores the whole table only on Close.
  auto stream = OpenForWrite(fileName);
  if (!stream) return;
  for (int32_t i = 0; i < 10; ++i) {
    stream->WriteByte(static_cast<uint8_t>(Name[i].size()));
    stream->WriteString(Name[i]);
    stream->WriteString(IntToStr(Score[i]));
  }
  stream->Close();
}

std::string HighScoreType::IntToStr(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) CompressBank[i] = static_cast<uint8_t>(bits >> (8 * i));
  return std::string(CompressBank.begin(), CompressBank.end());
}

int32_t HighScoreType::StrToInt(std::string_view text) {
  const std::size_t count = std::min<std::size_t>(text.size(), 4);
  for (std::size_t i = 0; i < count; ++i) CompressBank[i] = static_cast<uint8_t>(text[i]);
  uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(CompressBank[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}
