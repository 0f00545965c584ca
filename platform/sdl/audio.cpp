// Audio output: one SDL audio device and a small mixer of our own. Each voice
// streams its Ogg Vorbis bytes through its own decoder inside the device's
// callback, so a long sound costs a decoder's state, never its samples, and
// the game's loop never has to feed it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/common/ogg_decoder.h"
#include "platform/common/sound_data.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int MixRate = 44100;
constexpr int MixFrames = 1024;  // about 23 ms a buffer

struct Voice {
  ChannelHandle channel = NoChannel;
  SoundHandle sound;  // keeps the bytes the decoder reads alive
  std::unique_ptr<OggDecoder> decoder;
  float level = 1.0f;
  bool playing = false;
};

struct Mixer {
  SDL_AudioDeviceID device = 0;  // 0: no device, silence
  ChannelHandle lastChannel = NoChannel;
  // Changed by the game's thread only under the device lock; read by the callback.
  std::vector<Voice> voices;
  std::vector<float> scratch;  // the callback's own
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

// Holds the device lock: the callback does not run meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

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

void MixInto(void* /*userdata*/, Uint8* stream, int length) {
  Mixer& mixer = TheMixer();
  auto* out = reinterpret_cast<float*>(stream);
  const std::size_t samples = static_cast<std::size_t>(length) / sizeof(float);
  std::fill(out, out + samples, 0.0f);
  for (Voice& voice : mixer.voices) {
    if (voice.playing) MixVoice(voice, out, samples / 2, mixer.scratch);
  }
  for (std::size_t i = 0; i < samples; ++i) {
    // A NaN sample would reach the device as noise; treat it as silence.
    out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
  }
}

Voice* FindVoice(Mixer& mixer, ChannelHandle channel) {
  for (Voice& voice : mixer.voices) {
    if (voice.channel == channel) return &voice;
  }
  return nullptr;
}

}  // namespace

namespace sdl {

void StartAudio() {
  Mixer& mixer = TheMixer();
  if (mixer.device != 0) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the game goes on
  SDL_AudioSpec wanted{};
  wanted.freq = MixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = MixFrames;
  wanted.callback = MixInto;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  mixer.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (mixer.device == 0) return;
  mixer.scratch.resize(static_cast<std::size_t>(got.samples) * 2);
  SDL_PauseAudioDevice(mixer.device, 0);
}

void StopAudio() {
  Mixer& mixer = TheMixer();
  if (mixer.device == 0) return;
  SDL_CloseAudioDevice(mixer.device);
  mixer.device = 0;
  // No callback runs any more: the voices can go without the lock.
  mixer.voices.clear();
}

}  // namespace sdl

SoundHandle LoadSoundAsset(std::string_view path, int flags) { return LoadSoundData(path, flags); }

ChannelHandle PlaySoundOn(const SoundHandle& sound, ChannelHandle channel) {
  if (!sound) return NoChannel;
  Mixer& mixer = TheMixer();
  if (channel == NoChannel) channel = ++mixer.lastChannel;
  if (mixer.device == 0) return channel;  // silence: a channel that never plays

  // Opening a decoder reads the headers: done before taking the lock, and the
  // voices it replaces are destroyed after it.
  Voice fresh;
  fresh.channel = channel;
  fresh.sound = sound;
  fresh.decoder = OggDecoder::Open(sound->bytes);
  fresh.playing = fresh.decoder != nullptr;
  std::vector<Voice> finished;
  {
    DeviceLock lock(mixer.device);
    if (Voice* voice = FindVoice(mixer, channel)) {
      std::swap(*voice, fresh);
      finished.push_back(std::move(fresh));
    } else {
      mixer.voices.push_back(std::move(fresh));
    }
    // Voices that have ended are done with; their channels read as stopped.
    for (auto it = mixer.voices.begin(); it != mixer.voices.end();) {
      if (!it->playing) {
        finished.push_back(std::move(*it));
        it = mixer.voices.erase(it);
      } else {
        ++it;
      }
    }
  }
  return channel;
}

bool ChannelIsPlaying(ChannelHandle channel) {
  Mixer& mixer = TheMixer();
  if (mixer.device == 0 || channel == NoChannel) return false;
  DeviceLock lock(mixer.device);
  const Voice* voice = FindVoice(mixer, channel);
  return voice != nullptr && voice->playing;
}

void SetChannelLevel(ChannelHandle channel, float level) {
  Mixer& mixer = TheMixer();
  if (mixer.device == 0 || channel == NoChannel) return;
  DeviceLock lock(mixer.device);
  // Levels map to loudness within 0..1: a stored volume of NaN or above 1
  // must not turn the mix into full-scale noise.
  const float loudness = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
  if (Voice* voice = FindVoice(mixer, channel)) voice->level = loudness;
}
