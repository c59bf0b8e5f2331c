/*
 * Renders notes sample by sample and mixes them into a shared buffer. Each instrument turns its
 * start time into a first index, counts its own time t from zero, shapes a waveform with an
 * envelope and hands the result to Put. Put adds to what is already there, so notes may overlap,
 * and the wrap flag set at construction decides what happens past the buffer's end.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAttack = 0.004;    // seconds: fast enough to sound struck, slow enough not to click
constexpr double kRelease = 0.06;    // seconds of damping after a note's length
constexpr double kInaudible = 1e-4;  // where a decaying note may stop being computed

// 0 to 1 over the attack, then 1, then down to 0 over the release after `length`.
double Gate(double t, double attack, double length, double release) {
    const double rise = std::min(1.0, t / attack);
    if (t <= length) return rise;
    const double fall = std::max(0.0, 1.0 - (t - length) / release);
    // Squaring the fall makes the release drop quickly and then flatten into zero: halfway
    // through, the level is 0.25. Keeping the rise as a factor avoids a jump when a note is
    // released before its attack is over.
    return rise * fall * fall;
}

}  // namespace

double Synth::MidiToFrequency(double note) {
    // Twelve semitones double the frequency: note 69 gives 440 Hz and note 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Synth::Put(std::int64_t index, double value) {
    out_.Add(index, static_cast<float>(value), wrap_);
}

void Synth::Strike(double start, double frequency, double amplitude, std::span<const Partial> partials,
                   double ring, double length) {
    // Only as long as it is heard: the fundamental, the slowest partial, falls below hearing.
    const double heard = std::min(length + kRelease, ring * std::log(1.0 / kInaudible));
    // The logarithm is about 9.2, so a ring of 0.01 s stops at 0.092 s, even when length plus
    // release would be 0.16 s. A partial with a fade below 1 would outlast this cut.
    const std::int64_t first = SoundBuffer::ToIndex(start);
    const std::int64_t count = SoundBuffer::ToIndex(heard);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        double sum = 0.0;
        for (const Partial& p : partials) {
            // Partials close to half the sample rate are left out, as those beyond it would fold
            // back as false lower tones. The limit is 19845 Hz, so a ratio of 5 on a 4000 Hz note
            // is skipped.
            if (p.ratio * frequency >= 0.45 * SoundBuffer::kRate) continue;
            sum += p.weight * std::exp(-t * p.fade / ring) * std::sin(kTwoPi * p.ratio * frequency * t);
        }
        Put(first + i, amplitude * Gate(t, kAttack, length, kRelease) * sum);
    }
}

void Synth::Pad(double start, double length, double frequency, double amplitude) {
    constexpr double kSwell = 0.35;
    constexpr double kFade = 0.6;
    constexpr double kDetune = 1.0023;  // about four cents: a gentle chorus
    const std::int64_t first = SoundBuffer::ToIndex(start);
    const std::int64_t count = SoundBuffer::ToIndex(length + kFade);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        double sum = 0.0;
        // At 440 Hz the voices lie near 439 and 441 Hz, so they beat about twice a second.
        for (const double f : {frequency / kDetune, frequency * kDetune}) {
            const double phase = kTwoPi * f * t;
            sum += std::sin(phase) + 0.22 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        }
        const double swell = 0.5 - 0.5 * std::cos(std::numbers::pi * std::min(1.0, t / kSwell));
        const double fade = t <= length ? 1.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / kFade);
        Put(first + i, 0.5 * amplitude * swell * fade * sum);
    }
}

void Synth::Bass(double start, double length, double frequency, double amplitude) {
    const std::int64_t first = SoundBuffer::ToIndex(start);
    const std::int64_t count = SoundBuffer::ToIndex(length + kRelease);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        const double phase = kTwoPi * frequency * t;
        // The second harmonic dies away first, leaving a nearly pure sine under the held part of
        // the note.
        const double tone = std::sin(phase) + 0.3 * std::sin(2.0 * phase) * std::exp(-t / 0.15);
        const double body = 0.55 + 0.45 * std::exp(-t / 0.25);
        Put(first + i, amplitude * Gate(t, 0.008, length, kRelease) * body * tone);
    }
}

void Synth::Glide(double start, double length, double from, double to, double amplitude) {
    const std::int64_t first = SoundBuffer::ToIndex(start);
    const std::int64_t count = SoundBuffer::ToIndex(length);
    const double rate = std::log(to / from) / length;
    double phase = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        // Phase is summed step by step because the pitch keeps changing; multiplying the current
        // frequency by t would bend the pitch further than asked.
        phase += kTwoPi * from * std::exp(rate * t) / SoundBuffer::kRate;
        // The exponential alone would stop at about 0.018; the linear factor takes it down to zero
        // at the end.
        const double decay = std::exp(-4.0 * t / length) * (1.0 - t / length);
        Put(first + i, amplitude * std::min(1.0, t / kAttack) * decay * std::sin(phase));
    }
}

// The filter is a copy, so its memory is this hit's own, while the noise is shared and moves on
// for the next caller.
void Synth::NoiseHit(double start, double length, Biquad filter, double amplitude, NoiseSource& noise) {
    const std::int64_t first = SoundBuffer::ToIndex(start);
    const std::int64_t count = SoundBuffer::ToIndex(length);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SoundBuffer::kRate;
        const double decay = std::exp(-5.0 * t / length) * (1.0 - t / length);
        Put(first + i, amplitude * std::min(1.0, t / 0.002) * decay *
                           static_cast<double>(filter.Process(noise.Sample())));
    }
}
