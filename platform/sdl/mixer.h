// The voices of the sdl backend and the mixing of one buffer of them, apart
// from the audio device so that a test can mix between two calls. Not locked
// itself: audio.cpp calls every member under the device lock, and the
// device's callback calls Mix.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/common/ogg_decoder.h"
#include "platform/platform.h"

namespace sdl {

struct Voice {
  ChannelHandle channel = NoChannel;
  SoundHandle sound;  // keeps the bytes the decoder reads alive
  std::unique_ptr<OggDecoder> decoder;
  float level = 1.0f;
  bool playing = false;
  // A new voice waits at its start, unmixed, until it is given its level:
  // mixed before that, it would sound at a level nobody chose.
  bool waiting = true;
};

class Mixer {
 public:
  // A voice of the sound from its start, waiting for its level; one that
  // does not decode never plays. Opening a decoder reads the headers, so this
  // is done before taking the lock.
  static Voice NewVoice(const SoundHandle& sound, ChannelHandle channel);

  // Puts the voice on its channel in place of the one there. Returns the
  // voices done with, that one and those that have ended, for the caller to
  // destroy once it has let go of the lock.
  std::vector<Voice> Put(Voice voice);
  bool IsPlaying(ChannelHandle channel) const;
  // Sets the channel's level, kept within 0..1, and lets its voice play.
  void SetLevel(ChannelHandle channel, float level);
  // Lets the voices still waiting play at the full level: whoever started
  // them gave them none.
  void StartWaiting();
  // Overwrites `frames` stereo frames of out with the mix of the voices.
  void Mix(float* out, std::size_t frames);
  // Room for mixing buffers of up to `frames` frames without allocating.
  void Reserve(std::size_t frames);
  // Hands back every voice, for the caller to destroy.
  std::vector<Voice> TakeAll();

 private:
  Voice* Find(ChannelHandle channel);
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
};

}  // namespace sdl
