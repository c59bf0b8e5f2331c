#pragma once

#include <span>

#include "tools/sounds/Biquad.h"
#include "tools/sounds/NoiseSource.h"
#include "tools/sounds/SoundBuffer.h"

// The instruments the recipes play into a buffer. Every note starts from silence with a short
// attack and ends with a release, so nothing clicks; in a looping buffer what rings past the end
// comes round at the start.
class Synth {
public:
    // One sine of a struck note: its frequency as a multiple of the note's, its loudness, and how
    // many times faster than the fundamental it dies away (high partials of a bell fade first).
    struct Partial {
        double ratio;
        double weight;
        double fade;
    };

    Synth(SoundBuffer& out, bool wrap) : out_(out), wrap_(wrap) {}

    static double MidiToFrequency(double note);

    // A struck or plucked note ringing down over `ring` seconds, damped after `length`.
    void Strike(double start, double frequency, double amplitude, std::span<const Partial> partials,
                double ring, double length);
    // A soft held chord tone: two slightly detuned voices, a slow swell and a slow release.
    void Pad(double start, double length, double frequency, double amplitude);
    // A round bass note: a sine with a little second harmonic, plucked and decaying.
    void Bass(double start, double length, double frequency, double amplitude);
    // A sine whose pitch glides exponentially from `from` to `to` while it decays (pops, gulps,
    // bubbles, a soft kick).
    void Glide(double start, double length, double from, double to, double amplitude);
    // Filtered noise shaped by a quick attack and an exponential decay over `length`.
    void NoiseHit(double start, double length, Biquad filter, double amplitude, NoiseSource& noise);

private:
    void Put(std::int64_t index, double value);

    SoundBuffer& out_;
    bool wrap_;
};
