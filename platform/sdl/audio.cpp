// Audio output: one SDL audio device whose callback runs the mixer. Each voice
// streams its Ogg Vorbis bytes through its own decoder inside the callback, so
// a long sound costs a decoder's state, never its samples, and the game's loop
// never has to feed it.
#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/common/channel_ids.h"
#include "platform/common/sound_data.h"
#include "platform/platform.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int MixRate = 44100;
constexpr int MixFrames = 1024;  // about 23 ms a buffer

struct AudioModule {
  SDL_AudioDeviceID device = 0;  // 0: no device, silence
  ChannelHandle lastChannel = NoChannel;
  // Changed by the game's thread only under the device lock; mixed by the callback.
  sdl::Mixer mixer;
};

AudioModule& Module() {
  static AudioModule module;
  return module;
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

void MixInto(void* /*userdata*/, Uint8* stream, int length) {
  const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
  Module().mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

namespace sdl {

void StartAudio() {
  AudioModule& module = Module();
  if (module.device != 0) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the game goes on
  SDL_AudioSpec wanted{};
  wanted.freq = MixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = MixFrames;
  wanted.callback = MixInto;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  module.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (module.device == 0) return;
  module.mixer.Reserve(got.samples);
  SDL_PauseAudioDevice(module.device, 0);
}

void StopAudio() {
  AudioModule& module = Module();
  if (module.device == 0) return;
  SDL_CloseAudioDevice(module.device);
  module.device = 0;
  // No callback runs any more: the voices can go without the lock.
  module.mixer.TakeAll();
}

void StartWaitingVoices() {
  AudioModule& module = Module();
  if (module.device == 0) return;
  DeviceLock lock(module.device);
  module.mixer.StartWaiting();
}

}  // namespace sdl

SoundHandle LoadSoundAsset(std::string_view path, int flags) { return LoadSoundData(path, flags); }

ChannelHandle PlaySoundOn(const SoundHandle& sound, ChannelHandle channel) {
  if (!sound) return NoChannel;
  AudioModule& module = Module();
  if (channel == NoChannel) {
    channel = NewChannel(module.lastChannel, ChannelIsPlaying);
  } else if (channel > module.lastChannel) {
    module.lastChannel = channel;  // a given channel is taken over; new ones count on from it
  }
  if (module.device == 0) return channel;  // silence: a channel that never plays

  sdl::Voice fresh = sdl::Mixer::NewVoice(sound, channel);
  std::vector<sdl::Voice> finished;
  {
    DeviceLock lock(module.device);
    finished = module.mixer.Put(std::move(fresh));
  }
  return channel;  // the voices done with are destroyed here, outside the lock
}

bool ChannelIsPlaying(ChannelHandle channel) {
  AudioModule& module = Module();
  if (module.device == 0 || channel == NoChannel) return false;
  DeviceLock lock(module.device);
  return module.mixer.IsPlaying(channel);
}

void SetChannelLevel(ChannelHandle channel, float level) {
  AudioModule& module = Module();
  if (module.device == 0 || channel == NoChannel) return;
  DeviceLock lock(module.device);
  module.mixer.SetLevel(channel, level);
}
