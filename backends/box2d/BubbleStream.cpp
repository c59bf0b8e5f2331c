#include "backends/box2d/BubbleStream.h"

#include <algorithm>
#include <numbers>

#include "backends/box2d/LiquidSurface.h"
#include "platform/host/FloatMath.h"
#include "platform/host/Transform.h"

namespace box2d {

void BubbleStream::Step(platform::ParticleEmitter& emitter, const platform::WaterBody2D& water, float seconds,
                        platform::Random& random) {
    const platform::Vector3 origin = water.transform().position();
    for (std::size_t i = 0; i < emitter.count;) {
        platform::ParticleEmitter::Particle& bubble = emitter.particles[i];
        Motion& motion = motion_[i];
        motion.phase += motion.frequency * seconds;
        bubble.position.y += motion.rise * seconds;
        bubble.position.x = motion.line + kSway * platform::FloatMath::Sin(motion.phase);
        bubble.radius += kGrowth * seconds;
        if (bubble.position.y + bubble.radius >= LiquidSurface::SurfaceY(water, origin, bubble.position.x)) {
            Pop(emitter, i);
            continue;
        }
        ++i;
    }
    owed_ += std::max(emitter.rate, 0.0f) * seconds;
    while (owed_ >= 1.0f && emitter.count < kCapacity) {
        Spawn(emitter, water, random);
        owed_ -= 1.0f;
    }
    // A full emitter lets the owed ones go rather than burst out when room comes.
    if (emitter.count == kCapacity) owed_ = 0.0f;
}

void BubbleStream::Clear(platform::ParticleEmitter& emitter) {
    emitter.count = 0;
    owed_ = 0.0f;
}

// A bubble is born on the emitter's line, or on the liquid's bottom where that stands higher: an
// emitter along the view's bottom edge has its bubbles start on the cup's floor.
void BubbleStream::Spawn(platform::ParticleEmitter& emitter, const platform::WaterBody2D& water,
                         platform::Random& random) {
    const platform::Vector3 origin = emitter.transform().position();
    const float bottom = water.transform().position().y - (water.height - water.emptyHeight);
    Motion& motion = motion_[emitter.count];
    motion.line = origin.x + random.Range(0.0f, std::max(emitter.width, 0.0f));
    motion.phase = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    motion.frequency = random.Range(3.0f, 6.0f);
    motion.rise = random.Range(kSlowest, kFastest);
    platform::ParticleEmitter::Particle& bubble = emitter.particles[emitter.count];
    bubble.position = {motion.line + kSway * platform::FloatMath::Sin(motion.phase),
                       std::max(origin.y, bottom)};
    bubble.radius = random.Range(kSmallest, kLargest);
    ++emitter.count;
}

// The last bubble takes the popped one's place: order does not matter to a renderer.
void BubbleStream::Pop(platform::ParticleEmitter& emitter, std::size_t i) {
    const std::size_t last = emitter.count - 1;
    emitter.particles[i] = emitter.particles[last];
    motion_[i] = motion_[last];
    emitter.count = last;
}

}  // namespace box2d
