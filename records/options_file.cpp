// "Options.dat": the effects volume and the music volume as little-endian
// 32-bit floats, then the window flag as a 32-bit integer; 12 bytes.
#include "records/options_file.h"

#include "game/program_state.h"
#include "platform/platform.h"

namespace {
constexpr std::string_view OptionsFile = "Options.dat";
}

void LoadOptions() {
  auto stream = OpenForRead(OptionsFile);
  if (!stream) {
    State.WindowFlag = 0;
    State.EffectsVolume = 1.0f;
    State.MusicVolume = 1.0f;
    return;
  }
  // Taken as stored: no range check. A short file ends the program through
  // the stream's read error.
  State.EffectsVolume = stream->ReadFloat();
  State.MusicVolume = stream->ReadFloat();
  State.WindowFlag = static_cast<uint8_t>(stream->ReadInt() & 0xFF);
  stream->Close();
}

void SaveOptions() {
  // Replaces the file only once the whole content is written.
  auto stream = OpenForWrite(OptionsFile);
  if (!stream) return;
  stream->WriteFloat(State.EffectsVolume);
  stream->WriteFloat(State.MusicVolume);
  stream->WriteInt(static_cast<int32_t>(static_cast<uint32_t>(State.WindowFlag)));
  stream->Close();
}
