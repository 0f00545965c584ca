// Headless audio: sounds really load and probe, and each start is a voice
// that plays for the sound's real length on the virtual clock, in silence.
#include <algorithm>

#include "platform/common/channel_ids.h"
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

bool StillPlaying(const headless::Voice& voice, int64_t clockMs) {
  if (!voice.audible) return false;
  return voice.loops || double(clockMs - voice.startMs) < voice.seconds * 1000.0;
}

// Drops the voices no channel query can reach any more: ended ones, and those
// a later start on the same channel took over (including the one `channel`
// is about to get).
void DropSilentVoices(HeadlessState& state, ChannelHandle channel) {
  std::vector<headless::Voice> kept;
  std::vector<ChannelHandle> seen{channel};
  for (auto it = state.voices.rbegin(); it != state.voices.rend(); ++it) {
    const bool superseded = std::find(seen.begin(), seen.end(), it->channel) != seen.end();
    if (!superseded) seen.push_back(it->channel);
    if (!superseded && StillPlaying(*it, state.clockMs)) kept.push_back(std::move(*it));
  }
  std::reverse(kept.begin(), kept.end());
  state.voices = std::move(kept);
}

}  // namespace

SoundHandle LoadSoundAsset(std::string_view path, int flags) { return LoadSoundData(path, flags); }

ChannelHandle PlaySoundOn(const SoundHandle& sound, ChannelHandle channel) {
  if (!sound) return NoChannel;
  HeadlessState& state = Headless();
  if (channel == NoChannel) {
    channel = NewChannel(state.lastChannel, ChannelIsPlaying);
  } else if (channel > state.lastChannel) {
    state.lastChannel = channel;  // a given channel is taken over; new ones count on from it
  }
  if (!state.keepVoiceHistory) DropSilentVoices(state, channel);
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
  return voice && StillPlaying(*voice, Headless().clockMs);
}

void SetChannelLevel(ChannelHandle channel, float level) {
  if (headless::Voice* voice = LatestVoiceOn(channel)) voice->level = level;
}

namespace headless {

void SetSoundDevice(bool present) { Headless().soundDevice = present; }

const std::vector<Voice>& Voices() { return Headless().voices; }

void SetVoiceHistory(bool on) { Headless().keepVoiceHistory = on; }

}  // namespace headless
