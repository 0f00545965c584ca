// Headless audio: sounds really load and probe, and each start is a voice
// that plays for the sound's real length on the virtual clock, in silence.
#include <algorithm>

#include "platform/common/sound_data.h"
#include "platform/headless/headless_state.h"

namespace {

headless::Voice* LatestVoiceOn(ChannelHandle channel) {
  if (channel == NoChannel) return nullptr;
  auto& voices = Headless().voices;
  const auto found =
      std::find_if(voices.rbegin(), voices.rend(),
                   [channel](const headless::Voice& v) { return v.channel == channel; });
  return found == voices.rend() ? nullptr : &*found;
}

}  // namespace

SoundHandle LoadSoundAsset(std::string_view path, int flags) { return LoadSoundData(path, flags); }

ChannelHandle PlaySoundOn(const SoundHandle& sound, ChannelHandle channel) {
  if (!sound) return NoChannel;
  HeadlessState& state = Headless();
  if (channel == NoChannel) channel = state.nextChannel++;
  // A given channel is taken over; new ones never collide with it.
  else if (channel >= state.nextChannel)
    state.nextChannel = channel + 1;
  headless::Voice voice;
  voice.channel = channel;
  voice.path = sound->path;
  voice.startMs = state.clockMs;
  voice.seconds = sound->Seconds();
  voice.loops = sound->loops;
  voice.audible = state.soundDevice;
  state.voices.push_back(std::move(voice));
  return channel;
}

bool ChannelIsPlaying(ChannelHandle channel) {
  const headless::Voice* voice = LatestVoiceOn(channel);
  if (!voice || !voice->audible) return false;
  if (voice->loops) return true;
  return double(Headless().clockMs - voice->startMs) < voice->seconds * 1000.0;
}

void SetChannelLevel(ChannelHandle channel, float level) {
  if (headless::Voice* voice = LatestVoiceOn(channel)) voice->level = level;
}

namespace headless {

void SetSoundDevice(bool present) { Headless().soundDevice = present; }

const std::vector<Voice>& Voices() { return Headless().voices; }

}  // namespace headless
