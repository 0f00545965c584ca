// Encodes a stereo buffer as Ogg Vorbis. The stream serial number is fixed
// so that the same sound always gives the same file.
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The libvorbis and libogg state of one encode, released in reverse order.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Set only once analysis, block and stream are initialised, so a failed vorbis_encode_init_vbr
  // clears just the info and the comment.
  bool dspReady = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (dspReady) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

// True only when both the header and the body of the page were written in full.
bool WritePage(FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
             static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
             static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOggVorbis(const StereoBuffer& sound, float quality, const std::string& path) {
  // Declared before enc, so enc is destroyed first and the file is closed after it.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, 2, sound.sampleRate, quality) != 0) return false;
  vorbis_comment_add_tag(&enc.comment, "TITLE", "Quorvel");
  vorbis_analysis_init(&enc.dsp, &enc.info);
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, 0x51564C31);
  enc.dspReady = true;

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &headerComment);
  ogg_stream_packetin(&enc.stream, &headerCode);
  ogg_page page;
  // Flushing forces the three header packets out on pages of their own, so audio begins on a fresh
  // page as Ogg Vorbis requires.
  while (ogg_stream_flush(&enc.stream, &page) != 0) {
    if (!WritePage(file.get(), page)) return false;
  }

  // Takes every packet the encoder has ready and writes the full pages.
  auto drain = [&]() {
    // Each ready block is analysed and handed to the bitrate manager, and every packet it releases
    // goes into the stream; only full pages are written here.
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
      vorbis_analysis(&enc.block, nullptr);
      vorbis_bitrate_addblock(&enc.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) != 0) {
        ogg_stream_packetin(&enc.stream, &packet);
        while (ogg_stream_pageout(&enc.stream, &page) != 0) {
          if (!WritePage(file.get(), page)) return false;
        }
      }
    }
    return true;
  };
  const size_t frames = sound.Frames();
  constexpr size_t kChunk = 1024;
  // Input goes in 1024-frame chunks with a shorter last one: 2500 frames go as 1024, 1024 and 452.
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t count = std::min(kChunk, frames - at);
    // One float array per channel, with room for count frames; left goes to channel 0 and right to
    // channel 1.
    float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
      buffer[0][i] = sound.left[at + i];
      buffer[1][i] = sound.right[at + i];
    }
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
    if (!drain()) return false;
  }
  // Zero frames tells the encoder the input has ended, so the final drain emits the last blocks.
  vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
  if (!drain()) return false;
  // The last, partial page only comes out by flushing, not by pageout.
  while (ogg_stream_flush(&enc.stream, &page) != 0) {
    if (!WritePage(file.get(), page)) return false;
  }
  // Success also requires the buffered bytes to reach the file; the close happens afterwards, when
  // file goes out of scope.
  return std::fflush(file.get()) == 0;
}
