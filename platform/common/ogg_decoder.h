// Ogg Vorbis decoding through vorbisfile, streamed from bytes in memory: a
// decoder holds a few kilobytes of state, never the whole decoded sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class OggDecoder {
 public:
  // Nothing when the bytes are not Ogg Vorbis. The bytes must outlive it.
  static std::unique_ptr<OggDecoder> Open(std::span<const unsigned char> bytes);
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  int Channels() const;
  int SampleRate() const;
  int64_t TotalFrames() const;  // sample frames of the whole sound

  // Decodes up to `frames` frames as interleaved stereo floats (mono is
  // doubled) into out; returns the frames written, 0 at the end.
  std::size_t ReadStereo(float* out, std::size_t frames);
  void Rewind();

  struct State;

 private:
  explicit OggDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
