#include "tools/sounds/Tune.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/sounds/Biquad.h"
#include "tools/sounds/NoiseSource.h"
#include "tools/sounds/Reverb.h"
#include "tools/sounds/Synth.h"

namespace {

constexpr int kBarsPerSection = 8;
constexpr int kSlotsPerBar = 8;  // eighth notes
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};

// Chords by the scale degree of their root (0 is the tonic's chord). A's last chord leads back to
// the tonic that every section starts on, so the tune can loop after any section.
constexpr std::array<int, kBarsPerSection> kChordsA{0, 4, 5, 3, 0, 4, 3, 4};
constexpr std::array<int, kBarsPerSection> kChordsB{3, 4, 2, 5, 1, 4, 0, 4};

struct Note {
    int slot;
    int slots;
};
using Rhythm = std::vector<Note>;

const std::array<Rhythm, 6> kRhythms{{
    {{0, 2}, {2, 2}, {4, 3}, {7, 1}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 1}},
    {{0, 2}, {2, 2}, {4, 2}},  // a breath before the next bar
    {{2, 2}, {4, 2}, {6, 2}},  // comes in after a rest
}};
const Rhythm kCadence{{0, 6}};

struct MelodyNote {
    int bar;
    Note note;
    int degree;  // of the scale, 0 the tonic of the melody's octave
};

int Semitones(int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return 12 * octave + kMajor[static_cast<std::size_t>(degree - 7 * octave)];
}

bool IsChordTone(int degree, int chord) {
    const int offset = ((degree - chord) % 7 + 7) % 7;
    return offset == 0 || offset == 2 || offset == 4;
}

// The chord tone nearest `from`, now and then the next nearest, so the line does not only hover.
int NearChordTone(int from, int chord, NoiseSource& random) {
    std::vector<int> tones;
    for (int d = from - 4; d <= from + 4; ++d)
        if (IsChordTone(d, chord)) tones.push_back(d);
    std::sort(tones.begin(), tones.end(),
              [from](int a, int b) { return std::abs(a - from) < std::abs(b - from); });
    return tones[random.Uniform() < 0.75 ? 0 : 1];
}

// Keeps the melody between the sixth below its tonic and the tenth above it.
int InRange(int degree) {
    constexpr int kLow = -2;
    constexpr int kHigh = 9;
    if (degree < kLow) return 2 * kLow - degree;
    if (degree > kHigh) return 2 * kHigh - degree;
    return degree;
}

// Eight bars of melody over `chords`: a two-bar idea, an answer, the idea again, and a cadence.
std::vector<MelodyNote> WriteMelody(const std::array<int, kBarsPerSection>& chords, NoiseSource& random) {
    const int idea = random.Below(4);
    const int answer = 1 + random.Below(5);
    const std::array<const Rhythm*, kBarsPerSection> rhythms{&kRhythms[static_cast<std::size_t>(idea)],
                                                             &kRhythms[static_cast<std::size_t>(answer)],
                                                             &kRhythms[static_cast<std::size_t>(idea)],
                                                             &kRhythms[4],
                                                             &kRhythms[static_cast<std::size_t>(idea)],
                                                             &kRhythms[static_cast<std::size_t>(answer)],
                                                             &kRhythms[2],
                                                             &kCadence};
    std::vector<MelodyNote> melody;
    int degree = 2 + random.Below(3);
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        const int chord = chords[static_cast<std::size_t>(bar)];
        // The idea comes back in bars 4 and 5, fitted to their chords.
        if (bar == 4 || bar == 5) {
            const int from = bar - 4;
            for (const MelodyNote& m : std::vector<MelodyNote>(melody))
                if (m.bar == from) {
                    const bool fits = m.note.slot % 4 != 0 || IsChordTone(m.degree, chord);
                    melody.push_back({bar, m.note, fits ? m.degree : NearChordTone(m.degree, chord, random)});
                    degree = melody.back().degree;
                }
            continue;
        }
        const bool rising = bar < kBarsPerSection / 2;
        for (const Note& note : *rhythms[static_cast<std::size_t>(bar)]) {
            if (note.slot % 4 == 0) {
                degree = NearChordTone(degree, chord, random);
            } else {
                const int size = random.Uniform() < 0.8 ? 1 : 2;
                degree += (random.Uniform() < (rising ? 0.62 : 0.38)) ? size : -size;
            }
            degree = InRange(degree);
            melody.push_back({bar, note, degree});
        }
    }
    return melody;
}

// Where the music arrives at a section: the chord and the melody's note its first bar starts on.
struct Arrival {
    int chord;
    int degree;
};

// The melody with its cadence's closing rest filled by two eighths stepping into the arrival's
// note from the side the cadence stands on: the line runs on through the bar line instead of
// dying away before it.
std::vector<MelodyNote> LeadingInto(std::vector<MelodyNote> melody, const Arrival& next) {
    const int side = melody.back().degree > next.degree ? 1 : -1;
    for (const int step : {2, 1})
        melody.push_back({kBarsPerSection - 1, {kSlotsPerBar - step, 1}, InRange(next.degree + step * side)});
    return melody;
}

// The instruments' timbres.
constexpr std::array<Synth::Partial, 4> kPiano{
    {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.6}, {3.0, 0.1, 2.4}, {4.0, 0.04, 3.0}}};
constexpr std::array<Synth::Partial, 3> kMusicBox{{{1.0, 1.0, 1.0}, {3.0, 0.12, 2.0}, {5.0, 0.04, 3.5}}};

class Arrangement {
public:
    // `opening` is where the tune starts, and where the loop takes it again after its end.
    Arrangement(SoundBuffer& out, const Tune::Style& style, double barSeconds, Arrival opening)
        : synth_(out, true),
          style_(style),
          opening_(opening),
          bar_(barSeconds),
          eighth_(barSeconds / kSlotsPerBar),
          noise_(style.seed ^ 0x5eedu) {}

    // The tune's last section does not close on its cadence: its last bar leads back into the
    // opening.
    void Section(double start, const std::array<int, kBarsPerSection>& chords,
                 const std::vector<MelodyNote>& melody, bool beat, bool musicBox, bool last) {
        for (int bar = 0; bar < kBarsPerSection; ++bar) {
            const double at = start + bar * bar_;
            const int chord = chords[static_cast<std::size_t>(bar)];
            Chord(at, chord);
            if (last && bar == kBarsPerSection - 1)
                BassWalk(at, chord, opening_.chord);
            else
                BassLine(at, chord);
            if (beat) Beat(at);
            if (musicBox) MusicBox(at, chord);
        }
        for (const MelodyNote& m : last ? LeadingInto(melody, opening_) : melody) {
            const double at = start + m.bar * bar_ + m.note.slot * eighth_;
            const double accent = m.note.slot % 4 == 0 ? 0.34 : 0.27;
            synth_.Strike(at, Pitch(12 + Semitones(m.degree)), accent, kPiano, 0.8,
                          m.note.slots * eighth_ * 0.92);
        }
    }

private:
    double Pitch(int semitonesFromTonic) const {
        return Synth::MidiToFrequency(style_.tonic + semitonesFromTonic);
    }

    void Chord(double at, int chord) {
        for (const int step : {0, 2, 4}) synth_.Pad(at, bar_ * 0.95, Pitch(Semitones(chord + step)), 0.045);
    }

    double BassPitch(int degree) const { return Pitch(Semitones(degree) - 24); }

    // Root on one and on the "and" of two, the fifth on three, the octave on four.
    void BassLine(double at, int chord) {
        FirstThreeBeats(at, chord);
        synth_.Bass(at + 6.0 * eighth_, 1.4 * eighth_, 2.0 * BassPitch(chord), 0.16);
    }

    // The same bar, its fourth beat two eighths stepping down into the root of the next chord.
    void BassWalk(double at, int chord, int nextChord) {
        FirstThreeBeats(at, chord);
        for (const int step : {2, 1})
            synth_.Bass(at + (kSlotsPerBar - step) * eighth_, 0.9 * eighth_, BassPitch(nextChord + step),
                        0.18);
    }

    void FirstThreeBeats(double at, int chord) {
        const double root = BassPitch(chord);
        synth_.Bass(at, 2.8 * eighth_, root, 0.26);
        synth_.Bass(at + 3.0 * eighth_, 0.8 * eighth_, root, 0.18);
        synth_.Bass(at + 4.0 * eighth_, 1.8 * eighth_, BassPitch(chord + 4), 0.22);
    }

    // A soft kick on one and three, a brushed shaker on the eighths, louder off the beat.
    void Beat(double at) {
        for (int slot = 0; slot < kSlotsPerBar; ++slot) {
            const double t = at + slot * eighth_;
            if (slot % 4 == 0) synth_.Glide(t, 0.18, 110.0, 45.0, 0.32);
            const double level = slot % 2 == 1 ? 0.035 : 0.018;
            synth_.NoiseHit(t, 0.05, Biquad(Biquad::Kind::HighPass, 6500.0, 0.7), level, noise_);
        }
    }

    // The chord broken upward and back, high and quiet.
    void MusicBox(double at, int chord) {
        constexpr std::array<int, kSlotsPerBar> kSteps{0, 2, 4, 7, 4, 2, 4, 7};
        for (int slot = 0; slot < kSlotsPerBar; ++slot) {
            const int degree = chord + kSteps[static_cast<std::size_t>(slot)];
            synth_.Strike(at + slot * eighth_, Pitch(24 + Semitones(degree)), 0.07, kMusicBox, 0.5,
                          eighth_ * 1.8);
        }
    }

    Synth synth_;
    const Tune::Style& style_;
    Arrival opening_;
    double bar_;
    double eighth_;
    NoiseSource noise_;
};

}  // namespace

SoundBuffer Tune::Compose(const Style& style) {
    const double aimedBar = 240.0 / style.bpm;
    const int sections =
        std::max(1, static_cast<int>(std::lround(style.seconds / (aimedBar * kBarsPerSection))));
    const double bar = style.seconds / (sections * kBarsPerSection);

    NoiseSource random(style.seed);
    const std::vector<MelodyNote> themeA = WriteMelody(kChordsA, random);
    const std::vector<MelodyNote> themeB = WriteMelody(kChordsB, random);

    SoundBuffer out(style.seconds);
    Arrangement arrangement(out, style, bar, {kChordsA[0], themeA.front().degree});
    for (int s = 0; s < sections; ++s) {
        // A A B A, over and over; the first section is sparer, an opening the loop returns to.
        const bool isB = s % 4 == 2;
        const double start = s * kBarsPerSection * bar;
        arrangement.Section(start, isB ? kChordsB : kChordsA, isB ? themeB : themeA, s > 0, isB || s % 4 == 3,
                            s == sections - 1);
    }
    Reverb::Apply(out, 0.35, true);
    out.Normalize(0.7);
    return out;
}
