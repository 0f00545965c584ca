// Ogg Vorbis output through libvorbisenc.
#pragma once

#include <string>

#include "synth.h"

// Encodes at the given VBR quality (-0.1 .. 1.0); false when the file cannot
// be written or the encoder refuses the settings.
bool WriteOggVorbis(const StereoBuffer& sound, float quality, const std::string& path);
