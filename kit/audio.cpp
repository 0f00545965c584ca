// The sound catalogue: loads sounds under ids 1, 2, 3..., starts them at
// their class volume (1 effects, 2 music) unless they still play, and sets
// the level of a sound's latest channel.
#include "kit/audio.h"

#include <algorithm>
#include <string>

#include "kit/float_text.h"
#include "kit/kit_state.h"

namespace {

SampleType* FindSample(std::vector<SampleType>& list, int32_t id) {
  auto it =
      std::find_if(list.begin(), list.end(), [id](const SampleType& s) { return s.ID == id; });
  return it == list.end() ? nullptr : &*it;
}

// The volume of a sound class, or nothing for a class that never plays.
const float* ClassVolume(int32_t soundClass) {
  if (soundClass == 1) return &Kit.EffectsVolume;
  if (soundClass == 2) return &Kit.MusicVolume;
  return nullptr;
}

}  // namespace

int32_t AudioType::LoadAudio(std::string_view name, int32_t soundClass) {
  SampleType sample;
  sample.Sound = LoadSoundAsset(name, 0);
  if (!sample.Sound) RaiseRunTimeError("No music file matches : " + std::string(name));
  sample.Channel = NoChannel;
  sample.SoundClass = soundClass;
  sample.ID = NextID;
  SoundList.push_back(std::move(sample));
  NextID += 1;
  return SoundList.back().ID;
}

void AudioType::PlayAudio(int32_t id, ChannelHandle channel) {
  SampleType* sample = FindSample(SoundList, id);
  if (!sample) return;
  if (!sample->Sound) RaiseRunTimeError("No music loaded");
  const float* volume = ClassVolume(sample->SoundClass);
  if (!volume || !(*volume > 0.0f)) return;
  // A sound that still plays is neither restarted nor doubled.
  if (sample->Channel != NoChannel && ChannelIsPlaying(sample->Channel)) return;
  const ChannelHandle wanted = sample->Channel == NoChannel ? channel : NoChannel;
  sample->Channel = PlaySoundOn(sample->Sound, wanted);
  SetChannelLevel(sample->Channel, *volume);
}

void AudioType::ChangeVolume(int32_t id, float volume) {
  PrintLine("Changing volume to:" + FloatText(volume));
  SampleType* sample = FindSample(SoundList, id);
  if (!sample) return;
  if (!sample->Sound) RaiseRunTimeError("No audio loaded");
  if (sample->Channel != NoChannel) SetChannelLevel(sample->Channel, volume);
}
