// The instruments of the music and the effects. Each returns a voice: a
// function of the time since the note began, called with rising times, which
// gives a mono sample (about -1..1 at full velocity) and falls silent by
// VoiceLength(duration) seconds.
#pragma once

#include <cstdint>
#include <functional>

using Voice = std::function<double(double)>;

struct Instrument {
  // How long a note of the given length sounds, release included.
  double (*VoiceLength)(double duration);
  Voice (*Make)(double hz, double duration, uint64_t seed);
};

extern const Instrument kElectricPiano;  // FM, bright attack, mellow decay
extern const Instrument kBell;           // FM with an inharmonic partial
extern const Instrument kFlute;          // few harmonics, vibrato
extern const Instrument kPluck;          // short FM pluck for arpeggios
extern const Instrument kPad;            // detuned soft saw through a low pass
extern const Instrument kBass;           // sine with a touch of FM bite
extern const Instrument kKick;
extern const Instrument kSnare;
extern const Instrument kHat;
extern const Instrument kShaker;
