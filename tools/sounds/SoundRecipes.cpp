#include "tools/sounds/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/sounds/Biquad.h"
#include "tools/sounds/NoiseSource.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Tune.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Slow wandering between -1 and 1: the unevenness of a stream of tea.
class Wobble {
public:
    Wobble(NoiseSource& noise, double hertz) : noise_(noise), filter_(Biquad::Kind::LowPass, hertz, 0.7) {}
    float Next() { return std::clamp(8.0f * filter_.Process(noise_.Sample()), -1.0f, 1.0f); }

private:
    NoiseSource& noise_;
    Biquad filter_;
};

}  // namespace

std::optional<SoundBuffer> SoundRecipes::Make(std::string_view name, double seconds) {
    if (name == "Fill") return Pour(seconds);
    if (name == "Drink") return Slurps(seconds);
    if (name == "DrinkDone") return Chime(seconds);
    if (name == "Shake") return IceRattle(seconds);
    if (name == "Click") return Click(seconds);
    // The menu's tune is brighter and a little slower than the one a drink is made to.
    if (name == "MusicMain") return Tune::Compose({seconds, 100.0, 60, 7});
    if (name == "MusicGameplay") return Tune::Compose({seconds, 112.0, 65, 12});
    return std::nullopt;
}

bool SoundRecipes::Loops(std::string_view name) {
    return name == "MusicMain" || name == "MusicGameplay";
}

// Tea running into a glass: a rushing band of noise whose pitch climbs as the glass fills, with
// bubbles popping up through it.
SoundBuffer SoundRecipes::Pour(double seconds) {
    SoundBuffer out(seconds);
    NoiseSource noise(11);
    Biquad rush(Biquad::Kind::BandPass, 500.0, 1.4);
    Biquad body(Biquad::Kind::LowPass, 300.0, 0.7);
    Wobble flow(noise, 9.0);
    std::vector<float>& s = out.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(s.size());
        rush.Tune(450.0 + 700.0 * progress);
        const float n = noise.Sample();
        s[i] = (0.8f * rush.Process(n) + 0.5f * body.Process(n)) * (0.75f + 0.25f * flow.Next());
    }
    Synth synth(out, false);
    for (double t = 0.05; t < seconds - 0.3; t += noise.Between(0.035, 0.09)) {
        const double from = noise.Between(300.0, 650.0) * (1.0 + 0.6 * t / seconds);
        synth.Glide(t, noise.Between(0.03, 0.06), from, from * 1.8, noise.Between(0.05, 0.12));
    }
    out.Normalize(0.6);
    out.FadeEdges(0.08, 0.35);
    return out;
}

// Two slurps through a wide straw: a hiss that sweeps up as the tea rushes in, rattling with the
// air, each ending in a gulp.
SoundBuffer SoundRecipes::Slurps(double seconds) {
    SoundBuffer out(seconds);
    NoiseSource noise(23);
    Synth synth(out, false);
    const double each = seconds / 2.0;
    for (int k = 0; k < 2; ++k) {
        const double start = k * each + 0.03;
        const double length = each * 0.72;
        Biquad straw(Biquad::Kind::BandPass, 700.0, 3.0);
        Biquad soft(Biquad::Kind::LowPass, 3500.0, 0.7);  // a straw's hiss, not a kettle's
        const std::int64_t first = SoundBuffer::ToIndex(start);
        const std::int64_t count = SoundBuffer::ToIndex(length);
        const double flutter = 28.0 + 6.0 * k;
        for (std::int64_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / SoundBuffer::kRate;
            const double x = t / length;
            straw.Tune(700.0 + 1500.0 * x);
            const double envelope = std::sin(std::numbers::pi * std::pow(x, 0.6));
            const double rattle = 0.6 + 0.4 * std::sin(kTwoPi * flutter * t);
            out.Add(first + i,
                    static_cast<float>(envelope * rattle) * soft.Process(straw.Process(noise.Sample())),
                    false);
        }
        synth.Glide(start + length, 0.12, 240.0, 120.0, 0.12);
    }
    out.Normalize(0.6);
    out.FadeEdges(0.01, 0.05);
    return out;
}

// A drink finished: three bell notes rising through a major chord and ringing out.
SoundBuffer SoundRecipes::Chime(double seconds) {
    constexpr std::array<Synth::Partial, 4> kBell{
        {{1.0, 1.0, 1.0}, {2.76, 0.35, 2.0}, {5.4, 0.12, 3.5}, {8.93, 0.05, 5.0}}};
    SoundBuffer out(seconds);
    Synth synth(out, false);
    const std::array<double, 3> notes{84.0, 88.0, 91.0};  // C6, E6, G6
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const double at = 0.11 * static_cast<double>(k);
        synth.Strike(at, Synth::MidiToFrequency(notes[k]), 1.0 - 0.15 * static_cast<double>(k), kBell, 0.35,
                     seconds - at);
    }
    out.Normalize(0.65);
    out.FadeEdges(0.002, 0.2);
    return out;
}

// Ice in a shaken cup: at every stroke a swish and a handful of cubes clinking, high, short
// rings at scattered pitches.
SoundBuffer SoundRecipes::IceRattle(double seconds) {
    SoundBuffer out(seconds);
    NoiseSource noise(37);
    Synth synth(out, false);
    constexpr std::array<Synth::Partial, 2> kIce{{{1.0, 1.0, 1.0}, {2.3, 0.4, 1.5}}};
    const double stroke = 0.21;
    for (double at = 0.02; at < seconds - 0.3; at += stroke) {
        synth.NoiseHit(at, 0.12, Biquad(Biquad::Kind::BandPass, 2800.0, 0.9), 0.5, noise);
        const int clinks = 5 + noise.Below(6);
        for (int c = 0; c < clinks; ++c) {
            const double t = at + noise.Between(0.0, 0.08);
            synth.Strike(t, noise.Between(2200.0, 5200.0), noise.Between(0.2, 0.6), kIce,
                         noise.Between(0.008, 0.022), 0.1);
        }
        synth.Glide(at, 0.05, 180.0, 120.0, 0.15);  // the cubes' weight against the wall
    }
    out.Normalize(0.6);
    out.FadeEdges(0.005, 0.25);
    return out;
}

// A soft round pop for the buttons.
SoundBuffer SoundRecipes::Click(double seconds) {
    SoundBuffer out(seconds);
    Synth synth(out, false);
    synth.Glide(0.0, std::min(seconds, 0.08), 1500.0, 600.0, 1.0);
    out.Normalize(0.5);
    out.FadeEdges(0.0015, 0.02);
    return out;
}
