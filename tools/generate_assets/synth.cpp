// Envelopes, filter and reverb for the synthesised sounds.
#include "synth.h"

#include <algorithm>

// While the key is down the level rises linearly from 0 to 1 over `attack`, then falls
// exponentially towards `sustain`. The decay time constant is floored at 1e-6 so a zero decay
// cannot divide by zero. For example, with sustain 0.5 and decay 0.1, at 0.1 s past the attack the
// level is 0.5 + 0.5·e^-1 ≈ 0.68.
double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    const double d = u - attack;
    return sustain + (1.0 - sustain) * std::exp(-d / std::max(decay, 1e-6));
  };
  if (t < length) return held(t);
  const double r = t - length;
  // A zero release returns silence as soon as the key is up, so the division below never sees a
  // zero release.
  if (r >= release) return 0.0;
  // A release that fades to silence in `release` seconds, smoothly.
  const double fade = 1.0 - r / release;
  // The release starts from the level reached at key-up. Halfway through the release the squared
  // fade leaves 0.25 of that level.
  return held(length) * fade * fade;
}

double Strike(double t, double attack, double t60) {
  if (t < attack) return t / attack;
  // The constant 6.907755 is ln(1000), so the amplitude is 1/1000 (-60 dB) exactly t60 seconds
  // after the attack.
  return std::exp(-6.907755 * (t - attack) / t60);
}

StateVariableFilter::StateVariableFilter(double cutoffHz, double q) {
  // A higher q gives less damping and a sharper resonance at the cutoff.
  damp_ = 1.0 / q;
  SetCutoff(cutoffHz);
}

void StateVariableFilter::SetCutoff(double cutoffHz) {
  // The coefficient is 2·sin(π·fc/fs), with the cutoff capped at fs/6 (7350 Hz). This keeps f at
  // or below 2·sin(π/6) = 1.
  f_ = 2.0 * std::sin(3.141592653589793 * std::min(cutoffHz, kSampleRate / 6.0) / kSampleRate);
}

void StateVariableFilter::Process(double in) {
  // The order matters: low uses the previous band, high uses the new low, and band uses the new
  // high. Callers read the public outputs after each call.
  low += f_ * band;
  high = in - low - damp_ * band;
  band += f_ * high;
}

Reverb::Reverb(double roomSize, double damping) : feedback_(roomSize), damping_(damping) {
  // Delay lengths are in samples, and the right channel adds 23 to each one.
  static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAllpasses[] = {556, 441, 341, 225};
  for (int channel = 0; channel < 2; ++channel) {
    const int spread = channel == 0 ? 0 : 23;
    for (int length : kCombs) {
      Comb comb;
      comb.line.assign(static_cast<size_t>(length + spread), 0.0f);
      combs_[channel].push_back(std::move(comb));
    }
    for (int length : kAllpasses) {
      Allpass allpass;
      allpass.line.assign(static_cast<size_t>(length + spread), 0.0f);
      allpasses_[channel].push_back(std::move(allpass));
    }
  }
}

// Each sample is scaled by 0.015 and fed to every comb. A comb reads its oldest sample, low-passes
// it into `store` by `damp`, and writes back the input plus the feedback. The summed comb output
// then runs through the allpasses in series. Delay state persists between calls.
void Reverb::Render(const StereoBuffer& send, StereoBuffer& out, double wet) {
  const float fb = static_cast<float>(feedback_);
  const float damp = static_cast<float>(damping_);
  for (int channel = 0; channel < 2; ++channel) {
    const std::vector<float>& in = channel == 0 ? send.left : send.right;
    std::vector<float>& dest = channel == 0 ? out.left : out.right;
    for (size_t i = 0; i < in.size() && i < dest.size(); ++i) {
      const float x = in[i] * 0.015f;
      float sum = 0;
      for (Comb& c : combs_[channel]) {
        const float y = c.line[c.at];
        c.store = y * (1 - damp) + c.store * damp;
        c.line[c.at] = x + c.store * fb;
        // Every line is at least 225 samples long, so the modulo never divides by zero.
        c.at = (c.at + 1) % c.line.size();
        sum += y;
      }
      for (Allpass& a : allpasses_[channel]) {
        const float buffered = a.line[a.at];
        a.line[a.at] = sum + buffered * 0.5f;
        a.at = (a.at + 1) % a.line.size();
        sum = buffered - sum;
      }
      dest[i] += static_cast<float>(sum * wet);
    }
  }
}

float PeakOf(const StereoBuffer& sound) {
  float peak = 0;
  for (size_t i = 0; i < sound.Frames(); ++i) {
    // The right channel is indexed by the left channel's length, so it must be at least as long.
    peak = std::max(peak, std::max(std::fabs(sound.left[i]), std::fabs(sound.right[i])));
  }
  return peak;
}

void Normalise(StereoBuffer& sound, float peak) {
  const float current = PeakOf(sound);
  // A silent buffer is left unchanged, which avoids dividing by a zero peak.
  if (current <= 0) return;
  const float k = peak / current;
  for (size_t i = 0; i < sound.Frames(); ++i) {
    sound.left[i] *= k;
    sound.right[i] *= k;
  }
}
