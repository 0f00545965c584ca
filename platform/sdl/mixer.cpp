// The mixer: each playing voice decodes its next samples straight from the
// sound's bytes and adds them in at its level; the sum is kept within -1..1.
#include "platform/sdl/mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/common/sound_data.h"

namespace sdl {

namespace {

// Adds up to `frames` frames of the voice into out; stops it at its end
// unless it loops.
void MixVoice(Voice& voice, float* out, std::size_t frames, std::vector<float>& scratch) {
  if (scratch.size() < frames * 2) scratch.resize(frames * 2);
  std::size_t done = 0;
  bool rewound = false;
  while (done < frames) {
    const std::size_t got = voice.decoder->ReadStereo(scratch.data() + done * 2, frames - done);
    if (got == 0) {
      // A second empty read straight after a rewind: nothing left to play.
      if (voice.sound->loops && !rewound) {
        voice.decoder->Rewind();
        rewound = true;
        continue;
      }
      voice.playing = false;
      break;
    }
    rewound = false;
    done += got;
  }
  const float level = voice.level;
  for (std::size_t i = 0; i < done * 2; ++i) out[i] += scratch[i] * level;
}

}  // namespace

Voice Mixer::NewVoice(const SoundHandle& sound, ChannelHandle channel) {
  Voice voice;
  voice.channel = channel;
  voice.sound = sound;
  voice.decoder = OggDecoder::Open(sound->bytes);
  voice.playing = voice.decoder != nullptr;
  return voice;
}

std::vector<Voice> Mixer::Put(Voice voice) {
  std::vector<Voice> finished;
  if (Voice* old = Find(voice.channel)) {
    std::swap(*old, voice);
    finished.push_back(std::move(voice));
  } else {
    voices_.push_back(std::move(voice));
  }
  // Voices that have ended are done with; their channels read as stopped.
  const auto ended = std::stable_partition(voices_.begin(), voices_.end(),
                                           [](const Voice& v) { return v.playing; });
  std::move(ended, voices_.end(), std::back_inserter(finished));
  voices_.erase(ended, voices_.end());
  return finished;
}

bool Mixer::IsPlaying(ChannelHandle channel) const {
  const auto found = std::find_if(voices_.begin(), voices_.end(),
                                  [channel](const Voice& v) { return v.channel == channel; });
  return found != voices_.end() && found->playing;
}

void Mixer::SetLevel(ChannelHandle channel, float level) {
  Voice* voice = Find(channel);
  if (voice == nullptr) return;
  // Levels map to loudness within 0..1: a stored volume of NaN or above 1
  // must not turn the mix into full-scale noise.
  voice->level = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
  voice->waiting = false;
}

void Mixer::StartWaiting() {
  for (Voice& voice : voices_) voice.waiting = false;
}

void Mixer::Mix(float* out, std::size_t frames) {
  const std::size_t samples = frames * 2;
  std::fill(out, out + samples, 0.0f);
  for (Voice& voice : voices_) {
    if (voice.playing && !voice.waiting) MixVoice(voice, out, frames, scratch_);
  }
  for (std::size_t i = 0; i < samples; ++i) {
    // A NaN sample would reach the device as noise; treat it as silence.
    out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
  }
}

void Mixer::Reserve(std::size_t frames) { scratch_.resize(std::max(scratch_.size(), frames * 2)); }

std::vector<Voice> Mixer::TakeAll() { return std::exchange(voices_, {}); }

Voice* Mixer::Find(ChannelHandle channel) {
  for (Voice& voice : voices_) {
    if (voice.channel == channel) return &voice;
  }
  return nullptr;
}

}  // namespace sdl
