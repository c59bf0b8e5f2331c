/*
 * Holds a clip as zero-filled floats that callers add into, then scales and fades it in place.
 * ToIndex rounds seconds to the nearest sample for both the clip's size and its fades.
 */
#include "tools/sounds/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SoundBuffer::SoundBuffer(double seconds) : samples_(static_cast<std::size_t>(ToIndex(seconds)), 0.0f) {}

std::int64_t SoundBuffer::ToIndex(double seconds) {
    return std::llround(seconds * kRate);
}

void SoundBuffer::Add(std::int64_t index, float value, bool wrap) {
    const auto count = static_cast<std::int64_t>(samples_.size());
    // With no samples the modulo below would divide by zero.
    if (count == 0) return;
    if (wrap) {
        index %= count;
        // The remainder keeps the sign of the index: with 100 samples, -103 gives -3, and adding
        // the count makes it 97.
        if (index < 0) index += count;
    } else if (index < 0 || index >= count) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += value;
}

void SoundBuffer::Normalize(double peak) {
    float loudest = 0.0f;
    for (const float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence would give an infinite gain, and zero times infinity is NaN.
    if (loudest <= 0.0f) return;
    const auto gain = static_cast<float>(peak / static_cast<double>(loudest));
    for (float& s : samples_) s *= gain;
}

void SoundBuffer::FadeEdges(double inSeconds, double outSeconds) {
    const std::size_t count = samples_.size();
    const auto ramp = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); };
    // A fade longer than the clip is cut to the clip's length.
    const auto in = std::min(count, static_cast<std::size_t>(ToIndex(inSeconds)));
    for (std::size_t i = 0; i < in; ++i)
        samples_[i] *= static_cast<float>(ramp(static_cast<double>(i) / static_cast<double>(in)));
    const auto out = std::min(count, static_cast<std::size_t>(ToIndex(outSeconds)));
    // The very last sample lands on zero.
    for (std::size_t i = 0; i < out; ++i)
        samples_[count - 1 - i] *=
            static_cast<float>(ramp(static_cast<double>(i) / static_cast<double>(out)));
}
