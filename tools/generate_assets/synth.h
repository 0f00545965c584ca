// The pieces the sounds are synthesised from: a stereo buffer, envelopes,
// simple filters, a reverb, and a way to add one voice into a buffer.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

struct StereoBuffer {
  explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  int sampleRate = kSampleRate;
  std::vector<float> left;
  std::vector<float> right;
  size_t Frames() const { return left.size(); }
};

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Attack, decay to a sustain level, hold while the note lasts, release;
// t in seconds from the note's start, length the time the key is down.
double Adsr(double t, double length, double attack, double decay, double sustain, double release);
// Exponential fall to -60 dB over t60 seconds, after a short linear attack.
double Strike(double t, double attack, double t60);

// Adds a mono voice voice(t) (t in seconds from its start) for `length`
// seconds from `start`, at the given gain and pan (-1 left .. 1 right). The
// voice is asked for every sample in order, so it may keep state.
template <class Voice>
void AddVoice(StereoBuffer& into, double start, double length, double gain, double pan,
              Voice voice) {
  const double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
  const double gl = std::cos(angle) * gain * 1.41421356;
  const double gr = std::sin(angle) * gain * 1.41421356;
  const long first = std::lround(start * kSampleRate);
  const long count = std::lround(length * kSampleRate);
  const long tail = kSampleRate / 200;  // the last 5 ms fade, so a voice never ends in a click
  for (long i = 0; i < count; ++i) {
    const long at = first + i;
    if (at >= static_cast<long>(into.Frames())) break;
    double v = voice(static_cast<double>(i) / kSampleRate);
    if (count - i < tail) v *= static_cast<double>(count - i) / tail;
    if (at < 0) continue;
    into.left[static_cast<size_t>(at)] += static_cast<float>(v * gl);
    into.right[static_cast<size_t>(at)] += static_cast<float>(v * gr);
  }
}

// A two-pole state-variable filter: low, band and high pass outputs.
class StateVariableFilter {
 public:
  StateVariableFilter(double cutoffHz, double q);
  void SetCutoff(double cutoffHz);
  double low = 0, band = 0, high = 0;
  void Process(double in);

 private:
  double f_ = 0, damp_ = 0;
};

// A Schroeder-style stereo reverb: parallel damped combs into allpasses,
// the right channel's delays slightly longer for width.
class Reverb {
 public:
  Reverb(double roomSize, double damping);
  // Runs the whole send buffer through the reverb and adds the result,
  // scaled by wet, into out.
  void Render(const StereoBuffer& send, StereoBuffer& out, double wet);

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0;
  };
  struct Allpass {
    std::vector<float> line;
    size_t at = 0;
  };
  double feedback_, damping_;
  std::vector<Comb> combs_[2];
  std::vector<Allpass> allpasses_[2];
};

// Scales the buffer so that its largest sample is `peak`.
void Normalise(StereoBuffer& sound, float peak);
float PeakOf(const StereoBuffer& sound);
