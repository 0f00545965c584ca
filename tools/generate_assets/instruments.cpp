// The instruments: small FM and additive voices with envelopes.
#include "instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "rng.h"
#include "synth.h"

namespace {

// A gate that lets the note ring while held and fades it over `release`
// seconds after its duration.
double Gate(double t, double duration, double release) {
  // Full level while the note is held. Afterwards the level falls as (1 − r)², reaching 0 after
  // `release` seconds. Example: release 0.3, 0.15 s after the end gives r = 0.5 and level 0.25.
  // release must be positive.
  if (t < duration) return 1.0;
  const double r = (t - duration) / release;
  if (r >= 1.0) return 0.0;
  const double k = 1.0 - r;
  return k * k;
}

// 0 at a note's start, rising to 1 between 0.25 and 0.65 seconds.
double SmoothVibrato(double t) { return std::clamp((t - 0.25) / 0.4, 0.0, 1.0); }

// One cycle of a soft saw (harmonics falling off faster than 1/n), read
// with linear interpolation: cheap enough for long chords.
class SoftSawTable {
 public:
  // The table is built once from 10 harmonics, each at amplitude 1/n^1.45, then scaled by 0.62.
  SoftSawTable() {
    for (size_t i = 0; i < kSize; ++i) {
      double v = 0;
      for (int n = 1; n <= 10; ++n) {
        v += std::sin(kTwoPi * n * static_cast<double>(i) / kSize) / std::pow(n, 1.45);
      }
      table_[i] = static_cast<float>(v * 0.62);
    }
  }
  // Only the fractional part of the phase is used, so any phase, including a negative one, wraps
  // into one cycle. The index after the last entry wraps to 0. Example: phase 2.25 reads entry
  // 1024 exactly.
  double At(double phase) const {  // phase in cycles
    const double p = (phase - std::floor(phase)) * kSize;
    const size_t i = static_cast<size_t>(p);
    const double f = p - static_cast<double>(i);
    return table_[i % kSize] * (1 - f) + table_[(i + 1) % kSize] * f;
  }

 private:
  static constexpr size_t kSize = 4096;
  std::array<float, kSize> table_{};
};

// A function-local static, built on first use and then shared by every pad voice.
const SoftSawTable& Saw() {
  static const SoftSawTable table;
  return table;
}

}  // namespace

// The first callable returns the note length plus 0.35 s, which covers the gate's 0.3 s release.
// Here t60 is 3.2 at 300 Hz, 2.2 at 800 Hz, and 1.2 from 1300 Hz up.
const Instrument kElectricPiano = {
    [](double d) { return d + 0.35; },
    [](double hz, double duration, uint64_t) -> Voice {
      // Higher notes fade sooner, as on a real instrument.
      const double t60 = std::clamp(3.2 - (hz - 300.0) / 500.0, 1.2, 3.2);
      return [=](double t) {
        // The FM index starts at 1.72 and settles toward 0.22 with a 0.35 s time constant. The
        // modulator runs at the note frequency.
        const double index = 1.5 * std::exp(-t / 0.35) + 0.22;
        const double mod = std::sin(kTwoPi * hz * t);
        const double body = std::sin(kTwoPi * hz * t + index * mod);
        // A fourth harmonic that dies within a few tens of milliseconds (time constant 45 ms)
        // gives the attack its edge.
        const double tine = std::sin(kTwoPi * hz * 4.0 * t) * 0.16 * std::exp(-t / 0.045);
        return (body + tine) * Strike(t, 0.004, t60) * Gate(t, duration, 0.3) * 0.8;
      };
    }};

// The modulator at 3.5 × hz gives inharmonic partials. The gate stays open 1 s past the duration
// and then releases over 0.6 s, which the extra 1.6 s of length covers.
const Instrument kBell = {
    [](double d) { return d + 1.6; },
    [](double hz, double duration, uint64_t) -> Voice {
      return [=](double t) {
        const double index = 1.1 * std::exp(-t / 0.7);
        const double mod = std::sin(kTwoPi * hz * 3.5 * t);
        const double body = std::sin(kTwoPi * hz * t + index * mod);
        const double octave = std::sin(kTwoPi * hz * 2.0 * t) * 0.25 * std::exp(-t / 0.6);
        return (body + octave) * Strike(t, 0.002, 3.0) * Gate(t, duration + 1.0, 0.6) * 0.75;
      };
    }};

const Instrument kFlute = {[](double d) { return d + 0.3; },
                           [](double hz, double duration, uint64_t) -> Voice {
                             // The phase is accumulated rather than computed from t because the
                             // frequency varies. The voice therefore advances one sample per call
                             // and must be called once per sample, in order. Every copy of the
                             // lambda shares this phase.
                             auto phase = std::make_shared<double>(0.0);
                             return [=](double t) {
                               // Vibrato that grows in after the first moment of the note.
                               const double depth = 0.0045 * SmoothVibrato(t);
                               // A depth of 0.0045 swings the pitch by ±0.45% at 5.2 Hz, once
                               // SmoothVibrato has grown in.
                               const double f = hz * (1.0 + depth * std::sin(kTwoPi * 5.2 * t));
                               *phase += f / kSampleRate;
                               const double p = kTwoPi * *phase;
                               const double tone =
                                   std::sin(p) + 0.20 * std::sin(2 * p) + 0.06 * std::sin(3 * p);
                               return tone * Adsr(t, duration, 0.07, 0.25, 0.82, 0.28) * 0.8;
                             };
                           }};

const Instrument kPluck = {[](double d) { return d + 0.25; },
                           [](double hz, double duration, uint64_t) -> Voice {
                             return [=](double t) {
                               // The modulator sits an octave up, and its index falls from 2.05 to
                               // 0.25 within about 0.2 s.
                               const double index = 1.8 * std::exp(-t / 0.06) + 0.25;
                               const double mod = std::sin(kTwoPi * hz * 2.0 * t);
                               const double body = std::sin(kTwoPi * hz * t + index * mod);
                               return body * Strike(t, 0.002, 0.75) * Gate(t, duration, 0.22) * 0.8;
                             };
                           }};

const Instrument kPad = {[](double d) { return d + 1.3; },
                         [](double hz, double duration, uint64_t seed) -> Voice {
                           // Each voice gets its own state, shared by copies of the lambda, so it
                           // also advances one sample per call. The three saws start at different
                           // phases so they do not line up at the onset.
                           struct State {
                             double phases[3] = {0, 0.31, 0.67};
                             StateVariableFilter filter{1600.0, 0.8};
                           };
                           auto state = std::make_shared<State>();
                           Rng rng(seed);
                           // The swell's phase comes from the note's seed, so notes of a chord
                           // swell out of step.
                           const double lfo = rng.Range(0.0f, 6.28f);
                           return [=](double t) {
                             // These ratios detune the outer saws by about −6 and +6.4 cents.
                             static const double kDetune[3] = {0.9965, 1.0, 1.0037};
                             double v = 0;
                             for (int i = 0; i < 3; ++i) {
                               state->phases[i] += hz * kDetune[i] / kSampleRate;
                               v += Saw().At(state->phases[i]);
                             }
                             // The filter opens a little as the chord swells.
                             state->filter.SetCutoff(900.0 + 900.0 * std::min(t / 1.5, 1.0));
                             state->filter.Process(v / 3.0);
                             const double swell = 1.0 + 0.08 * std::sin(kTwoPi * 0.23 * t + lfo);
                             return state->filter.low * swell *
                                    Adsr(t, duration, 0.6, 1.2, 0.75, 1.3);
                           };
                         }};

const Instrument kBass = {
    [](double d) { return d + 0.12; },
    [](double hz, double duration, uint64_t) -> Voice {
      return [=](double t) {
        // The self-modulation depth starts at 0.9 and fades within about a quarter second, giving
        // a short bite before a plain sine body.
        const double bite = 0.9 * std::exp(-t / 0.09);
        const double body = std::sin(kTwoPi * hz * t + bite * std::sin(kTwoPi * hz * t));
        const double second = 0.3 * std::sin(kTwoPi * 2.0 * hz * t);
        return (body + second) * Strike(t, 0.006, 2.2) * Gate(t, duration, 0.1) * 0.8;
      };
    }};

// The length is a fixed 0.45 s whatever the note's duration, and pitch and seed are ignored.
const Instrument kKick = {[](double) { return 0.45; },
                          [](double, double, uint64_t) -> Voice {
                            return [](double t) {
                              // Pitch falls from about 120 Hz to 48 Hz.
                              const double phase =
                                  48.0 * t + 72.0 * 0.035 * (1.0 - std::exp(-t / 0.035));
                              const double body = std::sin(kTwoPi * phase);
                              // A 2 ms linear fade-in keeps the sudden start from clicking.
                              return body * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
                            };
                          }};

const Instrument kSnare = {[](double) { return 0.35; },
                           [](double, double, uint64_t seed) -> Voice {
                             struct State {
                               Rng rng{0};
                               StateVariableFilter filter{2600.0, 0.9};
                             };
                             auto state = std::make_shared<State>();
                             // The zero-seeded generator is replaced by one seeded per note, so
                             // each hit gets its own noise. The filter is fed one noise value per
                             // call, so calls must come once per sample.
                             state->rng = Rng(seed);
                             return [=](double t) {
                               state->filter.Process(state->rng.Signed());
                               const double tone =
                                   std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.05);
                               // The band-pass output of the noise around 2600 Hz gives the
                               // rattle; it fades a little slower than the 190 Hz tone.
                               const double rattle = state->filter.band * std::exp(-t / 0.09);
                               return (0.55 * tone + 0.9 * rattle) * std::min(1.0, t / 0.001);
                             };
                           }};

const Instrument kHat = {[](double) { return 0.12; },
                         [](double, double, uint64_t seed) -> Voice {
                           struct State {
                             Rng rng{0};
                             StateVariableFilter filter{8000.0, 0.7};
                           };
                           auto state = std::make_shared<State>();
                           state->rng = Rng(seed);
                           return [=](double t) {
                             state->filter.Process(state->rng.Signed());
                             // Only the high-pass output of the noise is kept, fading with a 25 ms
                             // time constant.
                             return state->filter.high * std::exp(-t / 0.025);
                           };
                         }};

const Instrument kShaker = {[](double) { return 0.12; },
                            [](double, double, uint64_t seed) -> Voice {
                              struct State {
                                Rng rng{0};
                                StateVariableFilter filter{6000.0, 1.2};
                              };
                              auto state = std::make_shared<State>();
                              state->rng = Rng(seed);
                              return [=](double t) {
                                state->filter.Process(state->rng.Signed());
                                // An 8 ms rise keeps the band-passed noise from starting abruptly;
                                // it then decays with a 22 ms time constant.
                                const double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.022);
                                return state->filter.band * env;
                              };
                            }};
