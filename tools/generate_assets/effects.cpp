// The two effects: the place sound, a soft wooden knock under a two-note
// chime (0.68 s), and the turn sound, a short rising blip (0.34 s). Both
// end in silence so a restart never clicks.
#include <cmath>

#include "sounds.h"

namespace {

// Fades the last `seconds` of a sound to silence.
void FadeTail(StereoBuffer& sound, double seconds) {
  const size_t frames = sound.Frames();
  const size_t fade = std::min(frames, static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = frames - fade; i < frames; ++i) {
    const float k = static_cast<float>(frames - i) / static_cast<float>(fade);
    sound.left[i] *= k * k;
    sound.right[i] *= k * k;
  }
}

// Adds a little room so the effects sit with the music.
void AddRoom(StereoBuffer& sound, double wet) {
  StereoBuffer dry = sound;
  Reverb room(0.6, 0.45);
  room.Render(dry, sound, wet);
}

}  // namespace

StereoBuffer MakePlaceEffect() {
  StereoBuffer sound(static_cast<size_t>(0.68 * kSampleRate));
  // The knock: a falling sine and a woody FM body.
  AddVoice(sound, 0.0, 0.3, 0.55, 0.0, [](double t) {
    const double phase = 72.0 * t + 110.0 * 0.03 * (1.0 - std::exp(-t / 0.03));
    return std::sin(kTwoPi * phase) * std::exp(-t / 0.08) * std::min(1.0, t / 0.0015);
  });
  AddVoice(sound, 0.0, 0.2, 0.30, 0.0, [](double t) {
    const double index = 2.6 * std::exp(-t / 0.018);
    const double body = std::sin(kTwoPi * 290.0 * t + index * std::sin(kTwoPi * 290.0 * 1.41 * t));
    return body * std::exp(-t / 0.045) * std::min(1.0, t / 0.001);
  });
  // The chime: D6 then A6, bell-like, one to each side.
  auto chime = [](double hz) {
    return [hz](double t) {
      const double index = 0.7 * std::exp(-t / 0.12);
      const double body = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 2.0 * t));
      return body * Strike(t, 0.003, 0.55);
    };
  };
  AddVoice(sound, 0.015, 0.66, 0.16, -0.25, chime(MidiHz(86)));
  AddVoice(sound, 0.075, 0.60, 0.13, 0.25, chime(MidiHz(93)));
  AddRoom(sound, 0.5);
  FadeTail(sound, 0.08);
  Normalise(sound, 0.70f);
  return sound;
}

StereoBuffer MakeTurnEffect() {
  StereoBuffer sound(static_cast<size_t>(0.34 * kSampleRate));
  // A blip that glides up a fifth as it sounds.
  auto blip = [phase = 0.0](double t) mutable {
    const double hz = 640.0 * (1.5 - 0.5 * std::exp(-t / 0.025));
    phase += hz / kSampleRate;
    const double index = 0.9 * std::exp(-t / 0.035);
    const double body = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * phase * 2.0));
    return body * Strike(t, 0.002, 0.22);
  };
  AddVoice(sound, 0.0, 0.33, 0.40, 0.1, blip);
  AddVoice(sound, 0.0, 0.03, 0.10, -0.1,
           [](double t) { return std::sin(kTwoPi * 2400.0 * t) * std::exp(-t / 0.005); });
  AddRoom(sound, 0.35);
  FadeTail(sound, 0.05);
  Normalise(sound, 0.50f);
  return sound;
}
