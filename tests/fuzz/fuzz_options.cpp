// Fuzz target of the options loader: any bytes as "Options.dat". A file of 12
// bytes or more gives both volumes bit for bit as stored (a NaN as the default
// 1.0), the flag as the lowest byte of the third field, prints nothing, stays
// as it was and saves back as those volumes, the flag and three zeros; a
// shorter one ends with "Error reading from stream".
#include <bit>
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"
#include "records/options_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
constexpr const char* OptionsFile = "Options.dat";

// The bits a stored volume loads as: a NaN of any payload gives 1.0.
uint32_t LoadedVolumeBits(const uint8_t* at) {
  const uint32_t bits = fuzz::LittleEndian32(at);
  const bool nan = (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
  return nan ? std::bit_cast<uint32_t>(1.0f) : bits;
}

std::string LittleEndianBytes(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::WriteFile(OptionsFile, data, size);
  // Values no file below gives, so a setting left unread would show.
  float effectsVolume = -2.5f;
  float musicVolume = -2.5f;
  uint8_t windowFlag = 0xAA;

  std::string error;
  try {
    LoadOptions(effectsVolume, musicVolume, windowFlag);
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
  fuzz::Check(std::bit_cast<uint32_t>(effectsVolume) == LoadedVolumeBits(data),
              "the effects volume is taken bit for bit, a NaN as 1.0");
  fuzz::Check(std::bit_cast<uint32_t>(musicVolume) == LoadedVolumeBits(data + 4),
              "the music volume is taken bit for bit, a NaN as 1.0");
  fuzz::Check(windowFlag == data[8], "the flag is the third field's lowest byte");

  SaveOptions(effectsVolume, musicVolume, windowFlag);
  const std::string expected = LittleEndianBytes(LoadedVolumeBits(data)) +
                               LittleEndianBytes(LoadedVolumeBits(data + 4)) +
                               std::string(fuzz::Bytes(data + 8, 1)) + std::string(3, '\0');
  fuzz::Check(fuzz::ReadFile(OptionsFile) == expected, "the settings save back bit for bit");
  return 0;
}
