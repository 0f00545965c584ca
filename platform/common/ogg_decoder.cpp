// Ogg Vorbis through vorbisfile over bytes in memory: the callbacks read from
// a cursor into the span, so a voice decodes as it plays and nothing is copied.
#include "platform/common/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Holds the span, a read cursor into it and the vorbisfile handle; the callbacks get a pointer to
// this object, so it stays on the heap where moving the decoder never moves it.
struct OggDecoder::State {
  std::span<const unsigned char> bytes;
  std::size_t position = 0;
  OggVorbis_File file{};
  // Set only once ov_open_callbacks succeeds, so the destructor clears just a file that vorbisfile
  // has not cleared already.
  bool open = false;

  ~State() {
    if (open) ov_clear(&file);
  }
};

namespace {

std::size_t ReadCallback(void* out, std::size_t size, std::size_t count, void* source) {
  auto* state = static_cast<OggDecoder::State*>(source);
  if (size == 0) return 0;
  const std::size_t left = state->bytes.size() - state->position;
  // Only whole items are copied: with size 4 and 10 bytes left, 2 items (8 bytes) come back.
  const std::size_t items = std::min(count, left / size);
  if (items == 0) return 0;
  std::memcpy(out, state->bytes.data() + state->position, items * size);
  state->position += items * size;
  return items;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* state = static_cast<OggDecoder::State*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = ogg_int64_t(state->position);
  else if (whence == SEEK_END)
    base = ogg_int64_t(state->bytes.size());
  else if (whence != SEEK_SET)
    return -1;
  const ogg_int64_t target = base + offset;
  // The end itself is a valid position, so SEEK_END with offset 0 is accepted and the next read
  // returns 0.
  if (target < 0 || target > ogg_int64_t(state->bytes.size())) return -1;
  state->position = std::size_t(target);
  return 0;
}

long TellCallback(void* source) { return long(static_cast<OggDecoder::State*>(source)->position); }

}  // namespace

OggDecoder::OggDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::Open(std::span<const unsigned char> bytes) {
  auto state = std::make_unique<State>();
  state->bytes = bytes;
  // No close callback, as State owns nothing to close; the seek callback lets vorbisfile treat the
  // bytes as seekable, which ov_pcm_total and Rewind rely on.
  const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  // On failure vorbisfile clears the file itself.
  if (ov_open_callbacks(state.get(), &state->file, nullptr, 0, callbacks) != 0) return nullptr;
  state->open = true;
  const vorbis_info* info = ov_info(&state->file, -1);
  // The returned nullptr destroys state, whose destructor calls ov_clear because open is already
  // true.
  if (!info || info->channels < 1 || info->rate < 1 || ov_pcm_total(&state->file, -1) < 0)
    return nullptr;
  return std::unique_ptr<OggDecoder>(new OggDecoder(std::move(state)));
}

int OggDecoder::Channels() const { return ov_info(&state_->file, -1)->channels; }

int OggDecoder::SampleRate() const { return int(ov_info(&state_->file, -1)->rate); }

int64_t OggDecoder::TotalFrames() const { return ov_pcm_total(&state_->file, -1); }

std::size_t OggDecoder::ReadStereo(float* out, std::size_t frames) {
  std::size_t written = 0;
  int holes = 0;
  while (written < frames) {
    float** pcm = nullptr;
    int link = 0;
    const std::size_t want = std::min<std::size_t>(frames - written, 4096);
    const long got = ov_read_float(&state_->file, &pcm, int(want), &link);
    // At most 7 holes are skipped per call; the 8th falls through to the negative check below and
    // ends the read.
    if (got == OV_HOLE && ++holes < 8) continue;  // a gap in the data: go on after it
    if (got <= 0) break;
    const vorbis_info* info = ov_info(&state_->file, link);
    // The info of the link the samples came from, since each logical stream of a chained file may
    // have its own channel count.
    const int channels = info ? info->channels : 1;
    const float* left = pcm[0];
    const float* right = channels > 1 ? pcm[1] : pcm[0];  // mono is doubled
    for (long i = 0; i < got; ++i) {
      out[2 * (written + i)] = left[i];
      out[2 * (written + i) + 1] = right[i];
    }
    written += std::size_t(got);
  }
  return written;
}

void OggDecoder::Rewind() { ov_pcm_seek(&state_->file, 0); }
