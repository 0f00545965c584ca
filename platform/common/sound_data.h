// What a loaded sound is in both backends: its encoded bytes (embedded, not
// copied) and its length, probed once at load. Voices decode it as they play.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

struct SoundData {
  std::string path;                    // as it was loaded
  std::vector<unsigned char> storage;  // only for a sound read from disk
  std::span<const unsigned char> bytes;
  int sampleRate = 44100;
  int channels = 2;
  int64_t totalFrames = 0;
  bool loops = false;  // flags other than 0 ask for looping

  double Seconds() const { return sampleRate > 0 ? double(totalFrames) / sampleRate : 0.0; }
};

// Loads and probes a sound; none when it cannot be read or decoded.
SoundHandle LoadSoundData(std::string_view path, int flags);
