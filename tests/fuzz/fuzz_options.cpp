// Fuzz target of the options loader: any bytes as "Options.dat". A file of 12
// bytes or more gives both volumes bit for bit as stored (NaN payloads and
// all), the flag as the lowest byte of the third field, prints nothing, stays
// as it was and saves back as its first nine bytes and three zeros; a
// shorter one ends with "Error reading from stream".
#include <bit>
#include <cstdint>
#include <string>

#include "game/program_state.h"
#include "platform/headless/headless.h"
#include "records/options_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
constexpr const char* OptionsFile = "Options.dat";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::WriteFile(OptionsFile, data, size);
  // Values no file below gives, so a setting left unread would show.
  State.EffectsVolume = -2.5f;
  State.MusicVolume = -2.5f;
  State.WindowFlag = 0xAA;

  std::string error;
  try {
    LoadOptions();
  } catch (const RunTimeError& raised) {
    error = raised.what();
  }
  fuzz::Check(headless::TakeOutput().empty(), "loading prints nothing");
  fuzz::Check(fuzz::ReadFile(OptionsFile) == fuzz::Bytes(data, size), "loading leaves the file");

  if (size < 12) {
    fuzz::Check(error == "Error reading from stream", "a short file raises the read error");
    return 0;
  }
  fuzz::Check(error.empty(), "twelve bytes or more load without an error");
  fuzz::Check(std::bit_cast<uint32_t>(State.EffectsVolume) == fuzz::LittleEndian32(data),
              "the effects volume is taken bit for bit");
  fuzz::Check(std::bit_cast<uint32_t>(State.MusicVolume) == fuzz::LittleEndian32(data + 4),
              "the music volume is taken bit for bit");
  fuzz::Check(State.WindowFlag == data[8], "the flag is the third field's lowest byte");

  SaveOptions();
  const std::string expected = std::string(fuzz::Bytes(data, 9)) + std::string(3, '\0');
  fuzz::Check(fuzz::ReadFile(OptionsFile) == expected, "the settings save back bit for bit");
  return 0;
}
