#pragma once

#include <cstdint>

// White noise and random choices for the sound recipes (xorshift64*): the same seed makes the same
// clip on every machine, which <random>'s distributions do not promise.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed == 0 ? 0x9e3779b97f4a7c15ull : seed) {}

    // Uniform in [0, 1).
    double Uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545f4914f6cdd1dull) >> 11) * 0x1.0p-53;
    }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    // Uniform in [-1, 1): white noise.
    float Sample() { return static_cast<float>(2.0 * Uniform() - 1.0); }
    int Below(int count) { return static_cast<int>(Uniform() * count); }

private:
    std::uint64_t state_;
};
