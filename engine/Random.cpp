#include "platform/host/Random.h"

namespace platform {

void Random::Seed(std::uint64_t seed) {
    // PCG32 seeding as its authors describe it: any seed gives a full-period stream.
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection of the short top slice keeps every value equally likely.
    const std::uint32_t limit = (0u - span) % span;
    std::uint32_t r = NextUInt();
    while (r < limit) r = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + (r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both ends of [0, 1] exactly.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
