// "Options.dat": the effects volume and the music volume as little-endian
// 32-bit floats, then the window flag as a 32-bit integer; 12 bytes.
#include "records/options_file.h"

#include <cmath>

#include "platform/platform.h"

namespace {
constexpr std::string_view OptionsFile = "Options.dat";

// A stored NaN would stay NaN under every step of the options screen, leaving
// that sound silent for good: it reads as the default. Every other value,
// infinities too, is taken as stored, since the steps bring those back.
float StoredVolume(float stored) { return std::isnan(stored) ? 1.0f : stored; }
}  // namespace

void LoadOptions(float& effectsVolume, float& musicVolume, uint8_t& windowFlag) {
  auto stream = OpenForRead(OptionsFile);
  if (!stream) {
    windowFlag = 0;
    effectsVolume = 1.0f;
    musicVolume = 1.0f;
    return;
  }
  // No range check. A short file ends the program through the stream's read
  // error.
  effectsVolume = StoredVolume(stream->ReadFloat());
  musicVolume = StoredVolume(stream->ReadFloat());
  windowFlag = static_cast<uint8_t>(stream->ReadInt() & 0xFF);
  stream->Close();
}

void SaveOptions(float effectsVolume, float musicVolume, uint8_t windowFlag) {
  // No stream where the file may not be opened for writing: the old
  // settings stay on disk. The stream stores all three only on Close.
  auto stream = OpenForWrite(OptionsFile);
  if (!stream) return;
  stream->WriteFloat(effectsVolume);
  stream->WriteFloat(musicVolume);
  stream->WriteInt(static_cast<int32_t>(static_cast<uint32_t>(windowFlag)));
  stream->Close();
}
