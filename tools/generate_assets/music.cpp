// The music: a tune in D major at 105 beats a minute, 98 bars of 4/4, which
// is 224 seconds. Intro, a verse and a chorus, a bridge on a flute, the
// verse and chorus again in new colours, a quiet breakdown on bells, a last
// verse and a fading close. Electric piano, flute and bell leads over a pad,
// a plucked arpeggio, bass and soft drums, with a little reverb.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "instruments.h"
#include "rng.h"
#include "sounds.h"

namespace {

// One beat at 105 a minute is 60/105 ≈ 0.5714 s, so a bar is ≈ 2.2857 s and 98 bars are exactly
// 224 s.
constexpr double kBeat = 60.0 / 105.0;
constexpr double kBar = kBeat * 4.0;
constexpr int kBars = 98;

// Every note writes into both buffers at once: dry is the direct sound, and send is a scaled copy
// that the reverb turns into the wet signal at the end.
struct Bus {
  StereoBuffer dry;
  StereoBuffer send;  // into the reverb
};

// One generator with a fixed seed is shared by every note: each AddNote draws a voice seed and
// each lead note draws timing and velocity, so the output is the same on each run, but adding,
// removing or reordering notes shifts every later draw.
Rng& Humaniser() {
  static Rng rng(0x5155);
  return rng;
}

// Plays one note: `start` and `duration` in seconds.
void AddNote(Bus& bus, const Instrument& instrument, double start, double duration, double midi,
             double gain, double pan, double send) {
  Voice voice = instrument.Make(MidiHz(midi), duration, Humaniser().Next());
  // Constant-power pan: pan -1 gives angle 0, so all of gain·√2 goes left, and pan 0 gives π/4,
  // where cos and sin are both about 0.7071, so each side gets exactly gain.
  const double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
  const double gl = std::cos(angle) * gain * 1.41421356, gr = std::sin(angle) * gain * 1.41421356;
  const long first = std::lround(start * kSampleRate);
  const long count = std::lround(instrument.VoiceLength(duration) * kSampleRate);
  const long frames = static_cast<long>(bus.dry.Frames());
  const long tail = kSampleRate / 200;  // the last 5 ms fade, so no voice ends in a click
  for (long i = 0; i < count && first + i < frames; ++i) {
    double v = voice(static_cast<double>(i) / kSampleRate);
    if (count - i < tail) v *= static_cast<double>(count - i) / tail;
    // The voice is still called for frames before time zero, so it sees every time in rising
    // order; only the writing is skipped.
    if (first + i < 0) continue;
    const size_t at = static_cast<size_t>(first + i);
    bus.dry.left[at] += static_cast<float>(v * gl);
    bus.dry.right[at] += static_cast<float>(v * gr);
    bus.send.left[at] += static_cast<float>(v * gl * send);
    bus.send.right[at] += static_cast<float>(v * gr * send);
  }
}

// Reads the letter and an optional '#' or 'b', reports through used how many characters it took,
// and wraps the result into 0..11, so "Cb" gives (0 - 1 + 12) % 12 = 11.
int PitchClass(std::string_view name, size_t& used) {
  static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note name");
  int pc = kLetters[name[0] - 'A'];
  used = 1;
  if (name.size() > 1 && name[1] == '#') ++pc, used = 2;
  if (name.size() > 1 && name[1] == 'b') --pc, used = 2;
  return (pc + 12) % 12;
}

struct Note {
  int midi;  // -1 for a rest
  double beats;
};

// Bars separated by '|', each a list of "pitch beats" pairs ("F#5 1.5",
// "r 1" for a rest); every bar must fill its four beats.
std::vector<std::vector<Note>> ParseMelody(std::string_view text) {
  std::vector<std::vector<Note>> bars(1);
  std::vector<std::string> words;
  std::string word;
  // The extra space flushes the last word, and each '|' becomes a word of its own, so bars split
  // even without spaces around the bar line.
  for (char c : std::string(text) + " ") {
    if (c == ' ' || c == '|') {
      if (!word.empty()) words.push_back(word), word.clear();
      if (c == '|') words.emplace_back("|");
    } else {
      word += c;
    }
  }
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "|") {
      // Every '|' opens a new bar, so a trailing '|' leaves an empty bar that then fails the
      // four-beat check.
      bars.emplace_back();
      continue;
    }
    if (i + 1 >= words.size()) throw std::runtime_error("melody: note without length");
    const std::string& pitch = words[i];
    const double beats = std::stod(words[++i]);
    int midi = -1;
    if (pitch != "r") {
      size_t used = 0;
      const int pc = PitchClass(pitch, used);
      // The octave number follows the letter and accidental: "F#5" gives pitch class 6 and
      // 12·(5+1)+6 = 78, and "A4" gives 69.
      midi = 12 * (std::stoi(pitch.substr(used)) + 1) + pc;
    }
    bars.back().push_back({midi, beats});
  }
  for (const auto& bar : bars) {
    double sum = 0;
    for (const Note& n : bar) sum += n.beats;
    if (std::fabs(sum - 4.0) > 1e-9) throw std::runtime_error("melody: a bar is not four beats");
  }
  return bars;
}

struct Chord {
  int root;  // pitch class
  bool minor;
  // Index 0 is the root, index 1 the third (3 semitones for minor, 4 for major), and any other
  // index the fifth; Bm gives 11, 2 and 6.
  int Tone(int i) const { return (root + (i == 0 ? 0 : i == 1 ? (minor ? 3 : 4) : 7)) % 12; }
};

// Chord names are separated by spaces, as in "F#m": PitchClass consumes the letter and accidental,
// and a following 'm' marks the chord minor.
std::vector<Chord> ParseChords(std::string_view text) {
  std::vector<Chord> chords;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t used = 0;
    Chord chord{PitchClass(text.substr(at), used), false};
    at += used;
    if (at < text.size() && text[at] == 'm') chord.minor = true, ++at;
    chords.push_back(chord);
  }
  return chords;
}

// The lowest midi note of pitch class pc at or above `floor`.
int AtOrAbove(int pc, int floor) {
  // Counts up from floor until the pitch class matches; the double modulo keeps negative floors
  // correct. With pc 2 (D) and floor 55 the result is 62.
  int n = floor;
  while ((n % 12 + 12) % 12 != pc) ++n;
  return n;
}

// Moves a note of D major by `steps` degrees of the scale.
int Diatonic(int midi, int steps) {
  // The offsets from D are kScale[i] - 2, that is 0 2 4 5 7 9 11, and octave and within split a
  // midi note relative to D.
  static const int kScale[7] = {2, 4, 6, 7, 9, 11, 13};  // D E F# G A B C#, from D
  const int octave = (midi - 2) / 12;
  const int within = midi - 2 - octave * 12;
  int degree = -1;
  for (int i = 0; i < 7; ++i) {
    if (kScale[i] - 2 == within) degree = i;
  }
  // A note outside D major is not moved by degrees; it drops three semitones.
  if (degree < 0) return midi - 3;
  const int target = degree + steps;
  const int wrap = (target % 7 + 7) % 7;
  // Example: F#5 (78) is degree 2 in octave 6, and two steps down is degree 0, giving 2 + 72 = 74,
  // D5. E5 (76) two steps down wraps to degree 6 an octave lower: 2 + 60 + 11 = 73, C#5.
  const int octaves = (target - wrap) / 7;
  return 2 + (octave + octaves) * 12 + kScale[wrap] - 2;
}

enum class Drums { None, Light, Full, Shaker };
enum class Bass { None, Whole, Pulse, Drive };
enum class Arp { None, Eighths, Sixteenths };

// One stretch of the arrangement: melody must parse to exactly bars bars, and the chord list
// repeats over them.
struct Section {
  int bars;
  std::string_view chords;  // repeated to fill the section
  std::string_view melody;
  const Instrument* lead;
  double leadGain;
  const Instrument* doubling;  // in unison with the lead, or none
  bool harmony;                // a third below the lead on the piano
  Drums drums;
  Bass bass;
  Arp arp;
  double arpGain;
  double padGain;
};

constexpr std::string_view kVerse =
    "A4 1 D5 .5 E5 .5 F#5 1.5 E5 .5 | D5 1 F#5 1 B4 2 | B4 .5 D5 .5 G5 1 F#5 1 E5 1 |"
    "E5 1.5 C#5 .5 A4 2 | A4 1 D5 .5 E5 .5 F#5 1 A5 1 | B5 1.5 A5 .5 F#5 2 |"
    "G5 1 F#5 .5 E5 .5 D5 1 B4 1 | C#5 1 D5 .5 E5 2.5 | F#5 1 E5 .5 D5 .5 A4 2 |"
    "B4 .5 C#5 .5 D5 1 F#5 1 D5 1 | G5 1.5 F#5 .5 E5 1 D5 1 | E5 1 F#5 .5 E5 .5 C#5 2 |"
    "D5 .5 E5 .5 F#5 .5 A5 .5 A5 1 F#5 1 | B5 1 D6 1 C#6 .5 B5 .5 F#5 1 |"
    "G5 1 B5 1 A5 .5 G5 .5 E5 1 | A4 1 C#5 1 E5 2";
constexpr std::string_view kShortVerse =
    "A4 1 D5 .5 E5 .5 F#5 1.5 E5 .5 | D5 1 F#5 1 B4 2 | B4 .5 D5 .5 G5 1 F#5 1 E5 1 |"
    "E5 1.5 C#5 .5 A4 2 | A4 1 D5 .5 E5 .5 F#5 1 A5 1 | B5 1.5 A5 .5 F#5 2 |"
    "G5 1 F#5 .5 E5 .5 D5 1 B4 1 | C#5 1 D5 .5 E5 2.5";
constexpr std::string_view kChorus =
    "B5 1 A5 .5 G5 .5 A5 1 B5 1 | C#6 1.5 B5 .5 A5 2 | A5 1 F#5 .5 A5 .5 C#6 1 A5 1 |"
    "B5 2 F#5 1 D5 1 | G5 1 B5 1 D6 1 B5 1 | C#6 1 A5 1 E5 1 A5 1 |"
    "F#5 1.5 E5 .5 D5 1 F#5 1 | D5 3 r 1 | B5 1 A5 .5 G5 .5 A5 1 B5 1 |"
    "C#6 1 E6 1 C#6 .5 B5 .5 A5 1 | A5 1 F#5 .5 A5 .5 C#6 1 E6 1 | D6 2 C#6 1 B5 1 |"
    "B5 1 D6 1 B5 .5 A5 .5 G5 1 | A5 1 C#6 1 E6 1 C#6 1 | D6 1.5 C#6 .5 A5 1 F#5 1 |"
    "D5 3 r 1";
constexpr std::string_view kBridge =
    "G5 2 F#5 1 E5 1 | E5 1 C#5 1 A4 2 | A4 1 C#5 1 F#5 2 | F#5 1 E5 .5 D5 .5 B4 2 |"
    "B4 1 D5 1 G5 2 | G5 1 A5 1 B5 1 G5 1 | A5 2 G5 1 E5 1 | E5 3 r 1";
constexpr std::string_view kBreakdown =
    "r 2 F#5 1 B5 1 | D6 2 r 2 | A5 2 F#5 2 | E5 3 r 1 | r 2 F#5 1 B5 1 |"
    "D6 2 C#6 1 B5 1 | A5 2 D6 2 | C#6 3 r 1";
constexpr std::string_view kIntro = "r 4 | r 4 | r 2 B4 1 D5 1 | E5 3 r 1";
constexpr std::string_view kOutro =
    "A5 2 F#5 2 | D5 2 B4 2 | B4 1 D5 1 G5 2 | E5 1 C#5 1 A4 2 | D5 4 | r 4";

// The section lengths add up to 98, kBars, and MakeMusic recognises the close only by a section
// ending exactly on kBars.
std::vector<Section> Arrangement() {
  const Instrument* none = nullptr;
  return {
      {4, "D Bm G A", kIntro, &kBell, 0.16, none, false, Drums::None, Bass::Whole, Arp::Eighths,
       0.05, 0.075},
      {16, "D Bm G A", kVerse, &kElectricPiano, 0.26, none, false, Drums::Light, Bass::Pulse,
       Arp::Eighths, 0.05, 0.07},
      {16, "G A F#m Bm G A D D", kChorus, &kElectricPiano, 0.24, none, true, Drums::Full,
       Bass::Drive, Arp::Sixteenths, 0.05, 0.075},
      {8, "Em A F#m Bm G Em A A", kBridge, &kFlute, 0.24, none, false, Drums::Shaker, Bass::Whole,
       Arp::Eighths, 0.04, 0.085},
      {16, "D Bm G A", kVerse, &kFlute, 0.22, none, true, Drums::Light, Bass::Pulse,
       Arp::Sixteenths, 0.045, 0.07},
      {16, "G A F#m Bm G A D D", kChorus, &kElectricPiano, 0.24, &kBell, true, Drums::Full,
       Bass::Drive, Arp::Sixteenths, 0.05, 0.075},
      {8, "Bm G D A", kBreakdown, &kBell, 0.17, none, false, Drums::None, Bass::Whole,
       Arp::Sixteenths, 0.04, 0.085},
      {8, "D Bm G A", kShortVerse, &kElectricPiano, 0.25, none, false, Drums::Light, Bass::Pulse,
       Arp::Eighths, 0.05, 0.07},
      {6, "D Bm G A D D", kOutro, &kElectricPiano, 0.22, none, false, Drums::None, Bass::Whole,
       Arp::Eighths, 0.045, 0.08},
  };
}

void PlayDrums(Bus& bus, Drums style, double bar, bool last, double level) {
  // Every drum hit is a fixed 0.1 s note at midi 60, placed at a beat offset within the bar.
  auto hit = [&](const Instrument& drum, double beat, double gain, double pan, double send) {
    AddNote(bus, drum, bar + beat * kBeat, 0.1, 60, gain * level, pan, send);
  };
  switch (style) {
    case Drums::None:
      return;
    case Drums::Light:
      hit(kKick, 0, 0.42, 0, 0.02);
      hit(kKick, 2, 0.36, 0, 0.02);
      hit(kSnare, 1, 0.07, -0.1, 0.3);
      hit(kSnare, 3, 0.07, -0.1, 0.3);
      for (int e = 0; e < 8; ++e) hit(kHat, e * 0.5, e % 2 ? 0.05 : 0.03, 0.3, 0.1);
      break;
    case Drums::Full:
      hit(kKick, 0, 0.46, 0, 0.02);
      hit(kKick, 1.5, 0.28, 0, 0.02);
      hit(kKick, 2, 0.42, 0, 0.02);
      hit(kSnare, 1, 0.11, -0.1, 0.3);
      hit(kSnare, 3, 0.11, -0.1, 0.3);
      for (int e = 0; e < 8; ++e) hit(kHat, e * 0.5, e % 2 ? 0.06 : 0.035, 0.3, 0.1);
      hit(kHat, 3.75, 0.025, 0.35, 0.1);
      break;
    case Drums::Shaker:
      hit(kKick, 0, 0.30, 0, 0.02);
      for (int e = 0; e < 8; ++e) hit(kShaker, e * 0.5, e % 2 ? 0.035 : 0.02, 0.25, 0.2);
      break;
  }
  // In the last bar of a section played on the kit, two extra snares at beats 3.5 and 3.75 lead
  // into the next section.
  if (last && (style == Drums::Light || style == Drums::Full)) {
    hit(kSnare, 3.5, 0.06, -0.1, 0.3);
    hit(kSnare, 3.75, 0.08, -0.1, 0.3);
  }
}

void PlayBass(Bus& bus, Bass style, double bar, int root, double level) {
  auto note = [&](double beat, double beats, int midi, double gain) {
    // Each note sounds for 92% of its beats, so consecutive notes leave a small gap; the bass is
    // centred and sends nothing to the reverb.
    AddNote(bus, kBass, bar + beat * kBeat, beats * kBeat * 0.92, midi, gain * level, 0, 0.0);
  };
  switch (style) {
    case Bass::None:
      break;
    case Bass::Whole:
      note(0, 4, root, 0.30);
      break;
    case Bass::Pulse:
      note(0, 1.5, root, 0.32);
      note(1.5, 0.5, root, 0.22);
      note(2, 1, root + 7, 0.26);
      note(3, 0.5, root + 12, 0.20);
      note(3.5, 0.5, root + 7, 0.20);
      break;
    case Bass::Drive: {
      // Semitone offsets from the root for the eight eighth notes (root, octave, fifth); eighths 0
      // and 5 are accented.
      static const int kSteps[8] = {0, 0, 12, 0, 0, 7, 12, 7};
      for (int e = 0; e < 8; ++e)
        note(e * 0.5, 0.45, root + kSteps[e], e == 0 || e == 5 ? 0.30 : 0.22);
      break;
    }
  }
}

}  // namespace

StereoBuffer MakeMusic() {
  // 224 s at the sample rate; notes that run past the end are cut off by AddNote.
  const size_t frames = static_cast<size_t>(std::lround(kBars * kBar * kSampleRate));
  Bus bus{StereoBuffer(frames), StereoBuffer(frames)};

  int barIndex = 0;
  // The previous bass root, which the first bar's choice is measured against.
  int bassRoot = 38;  // D2
  for (const Section& section : Arrangement()) {
    const std::vector<Chord> cycle = ParseChords(section.chords);
    const std::vector<std::vector<Note>> melody = ParseMelody(section.melody);
    // Only the melody's bar count is checked; the chord cycle is indexed modulo its length, so "D
    // Bm G A" repeats four times over 16 bars.
    if (static_cast<int>(melody.size()) != section.bars) {
      throw std::runtime_error("music: a melody does not fill its section");
    }
    const bool outro = barIndex + section.bars == kBars;
    for (int b = 0; b < section.bars; ++b, ++barIndex) {
      const double bar = barIndex * kBar;
      const Chord chord = cycle[static_cast<size_t>(b) % cycle.size()];
      const bool last = b == section.bars - 1;
      // The close thins out bar by bar.
      const double fade = outro ? std::max(0.0, 1.0 - b / static_cast<double>(section.bars)) : 1.0;

      // Pad: the triad voiced between G3 and F#4, spread across the field.
      if (!(outro && last)) {
        // For a D chord: D gives 62, F# 66 and A 57, sorted to 57 62 66.
        std::vector<int> tones;
        for (int i = 0; i < 3; ++i) tones.push_back(AtOrAbove(chord.Tone(i), 55));
        std::sort(tones.begin(), tones.end());
        const double pans[3] = {-0.5, 0.05, 0.5};
        for (int i = 0; i < 3; ++i) {
          // In the close, the bar before last holds its pad for two bars, so it rings through the
          // final bar, where no pad starts.
          AddNote(bus, kPad, bar, kBar * (outro && b == section.bars - 2 ? 2.0 : 1.0), tones[i],
                  section.padGain, pans[i], 0.55);
        }
      }

      // Bass: the root nearest to the last one, within A1..B2.
      int root = AtOrAbove(chord.root, 33);
      // The root starts in 33..44 and moves up an octave only if that stays at or below 47 and
      // lands nearer the last root. From D2 (38) to A: 33 is 5 away and 45 is 7, so A1 is kept.
      if (root + 12 <= 47 && std::abs(root + 12 - bassRoot) < std::abs(root - bassRoot)) root += 12;
      bassRoot = root;
      // Bass, pad and arpeggio are all left out of the final bar of the close.
      if (!(outro && last)) PlayBass(bus, section.bass, bar, root, fade);

      PlayDrums(bus, section.drums, bar, last, 1.0);

      // Arpeggio over the chord: up and down through its tones from D4 up.
      if (section.arp != Arp::None && !(outro && last)) {
        std::vector<int> tones;
        for (int i = 0; i < 3; ++i) tones.push_back(AtOrAbove(chord.Tone(i), 62));
        std::sort(tones.begin(), tones.end());
        // The octave of the lowest tone makes four tones, walked 0 1 2 3 2 1; the six-step pattern
        // runs on across beats, so with eight steps it restarts at step 6.
        tones.push_back(tones[0] + 12);
        static const int kPattern[6] = {0, 1, 2, 3, 2, 1};
        const int steps = section.arp == Arp::Eighths ? 8 : 16;
        const double step = 4.0 / steps;
        for (int s = 0; s < steps; ++s) {
          const int tone = tones[static_cast<size_t>(kPattern[s % 6])];
          // Accents fall on each beat: every second eighth or every fourth sixteenth.
          const double accent = s % (steps / 4) == 0 ? 1.0 : 0.72;
          AddNote(bus, kPluck, bar + s * step * kBeat, step * kBeat * 0.8, tone,
                  section.arpGain * accent * fade, s % 2 ? 0.45 : -0.45, 0.45);
        }
      }

      // The lead, with its doubling and harmony.
      double beat = 0;
      for (const Note& n : melody[static_cast<size_t>(b)]) {
        if (n.midi >= 0) {
          // The ±4 ms jitter and then the velocity come from the shared generator, in this order,
          // for each sounding note.
          const double start = bar + beat * kBeat + Humaniser().Range(-0.004f, 0.004f);
          const double length = n.beats * kBeat * 0.95;
          // Beat positions are sums of whole and half beats, so fmod is exact; notes on beats 0
          // and 2 are strong.
          const bool strong = std::fmod(beat, 2.0) == 0.0;
          const double velocity = (strong ? 1.0 : 0.86) * Humaniser().Range(0.94f, 1.04f);
          AddNote(bus, *section.lead, start, length, n.midi, section.leadGain * velocity, 0.0,
                  0.35);
          if (section.doubling) {
            AddNote(bus, *section.doubling, start, length, n.midi,
                    section.leadGain * 0.35 * velocity, 0.3, 0.5);
          }
          // The harmony, a diatonic third below on the piano, joins only notes of a beat or more
          // and starts 10 ms late.
          if (section.harmony && n.beats >= 1.0) {
            AddNote(bus, kElectricPiano, start + 0.01, length, Diatonic(n.midi, -2),
                    section.leadGain * 0.42 * velocity, -0.3, 0.4);
          }
        }
        // Rests advance the position too, so later notes keep their place.
        beat += n.beats;
      }
    }
  }

  // The wet signal from the send bus is rendered into a copy of the dry mix.
  StereoBuffer out = bus.dry;
  Reverb reverb(0.84, 0.35);
  reverb.Render(bus.send, out, 1.0);
  // Soft edges: a short fade in and a fade over the last three seconds.
  const size_t fadeIn = kSampleRate / 50, fadeOut = kSampleRate * 3;
  for (size_t i = 0; i < frames; ++i) {
    double k = 1.0;
    if (i < fadeIn) k = static_cast<double>(i) / fadeIn;
    // Over the last three seconds k falls linearly as (frames - i) / fadeOut, reaching 1/fadeOut
    // on the final frame; the 20 ms fade-in starts from 0 on the first frame.
    if (i + fadeOut > frames) k *= static_cast<double>(frames - i) / fadeOut;
    out.left[i] = static_cast<float>(out.left[i] * k);
    out.right[i] = static_cast<float>(out.right[i] * k);
  }
  // Runs after the fades, so it works on the faded mix.
  Normalise(out, 0.84f);
  return out;
}
