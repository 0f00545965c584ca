// Loading a sound: its bytes are found once (embedded ones are viewed, not
// copied) and probed once for rate, channels and length; voices decode later.
#include "platform/common/sound_data.h"

#include "platform/common/embedded_files.h"
#include "platform/common/ogg_decoder.h"

SoundHandle LoadSoundData(std::string_view path, int flags) {
  auto sound = std::make_shared<SoundData>();
  const auto bytes = ReadAssetBytes(path, sound->storage);
  if (!bytes) return nullptr;
  // For a file from disk the span points into `storage`, which moves no more.
  sound->bytes = *bytes;
  const auto decoder = OggDecoder::Open(sound->bytes);
  if (!decoder) return nullptr;
  sound->path = std::string(path);
  sound->sampleRate = decoder->SampleRate();
  sound->channels = decoder->Channels();
  sound->totalFrames = decoder->TotalFrames();
  sound->loops = flags != 0;
  return sound;
}
