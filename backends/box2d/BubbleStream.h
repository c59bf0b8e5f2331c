#pragma once

#include <array>

#include "platform/WaterBody.h"
#include "platform/host/Random.h"

namespace box2d {

// The bubbles of one emitter: born at its rate along its line, each rises at a speed of its own,
// sways from side to side, swells a little on the way up and pops when it reaches the surface.
// Every random draw comes from the generator the caller hands in, so runs repeat exactly.
class BubbleStream {
public:
    static constexpr std::size_t kCapacity = platform::ParticleEmitter::kCapacity;
    static constexpr float kSmallest = 0.03f;  // radius at birth, world units
    static constexpr float kLargest = 0.07f;
    static constexpr float kGrowth = 0.008f;  // radius gained per second of rising
    static constexpr float kSlowest = 3.0f;   // rising speed, world units per second
    static constexpr float kFastest = 4.5f;
    static constexpr float kSway = 0.06f;  // furthest from its line, world units

    // Advances the emitter's bubbles under `water`'s surface by `seconds`.
    void Step(platform::ParticleEmitter& emitter, const platform::WaterBody2D& water, float seconds,
              platform::Random& random);
    // No bubbles, and none owed: a shown emitter starts afresh.
    void Clear(platform::ParticleEmitter& emitter);

private:
    // What a bubble keeps beside its particle: the line it sways about and how it sways.
    struct Motion {
        float line = 0.0f;
        float phase = 0.0f;
        float frequency = 0.0f;  // radians per second
        float rise = 0.0f;
    };

    void Spawn(platform::ParticleEmitter& emitter, const platform::WaterBody2D& water,
               platform::Random& random);
    void Pop(platform::ParticleEmitter& emitter, std::size_t i);

    std::array<Motion, kCapacity> motion_{};
    float owed_ = 0.0f;  // bubbles due at the emitter's rate but not yet born
};

}  // namespace box2d
