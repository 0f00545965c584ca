// The sound catalogue: ids, volume classes (1 effects, 2 music), and starts
// that never restart a sound that still plays.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class SampleType {
 public:
  int32_t ID = 0;
  SoundHandle Sound;
  ChannelHandle Channel = NoChannel;
  int32_t SoundClass = 0;
  uint8_t Loaded = 0;
};

class AudioType {
 public:
  std::vector<SampleType> SoundList;
  int32_t NextID = 1;

  int32_t LoadAudio(std::string_view name, int32_t soundClass);
  void PlayAudio(int32_t id, ChannelHandle channel);
  void ChangeVolume(int32_t id, float volume);
};
