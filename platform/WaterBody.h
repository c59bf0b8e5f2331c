#pragma once

#include <array>
#include <cstddef>

#include "platform/host/Component.h"
#include "platform/host/Ref.h"
#include "platform/host/Vector2.h"

namespace platform {

// Emits bubbles while its object is active. The physics world moves them and the renderer draws
// them; the emitter holds a fixed number, so a long pour never grows memory.
class ParticleEmitter final : public Component {
public:
    static constexpr std::size_t kCapacity = 96;
    struct Particle {
        Vector2 position{};  // world units
        float radius = 0.0f;
    };

    float rate = 20.0f;  // particles per second
    // The live bubbles, the first `count` of `particles`; written by the physics world each step.
    std::array<Particle, kCapacity> particles{};
    std::size_t count = 0;
};

// The liquid surface in the cup. The surface runs along the object's y, the liquid fills
// `height - emptyHeight` below it and `width` to the right of the object's x; bodies inside are
// buoyed up. The engine provides it and the scene adds it.
class WaterBody2D : public Component {
public:
    static constexpr std::size_t kSurfaceColumns = 64;

    float height = 3.0f;
    // The height at which the cup holds no liquid: a drained drink keeps its surface there, and
    // nothing may float in it.
    float emptyHeight = 0.0f;
    float width = 26.52f;
    float density = 1.5f;  // buoyancy per unit of submerged depth, against gravity
    float damping = 2.5f;  // velocity damping of submerged bodies, per second
    Ref<ParticleEmitter> bubbleParticles;
    // The waves on the surface, written by the physics world each step and drawn by the renderer:
    // column i stands at x + width * i / (kSurfaceColumns - 1), its value in world units above
    // the surface's y. The waves ride on the level and never change `height`.
    std::array<float, kSurfaceColumns> surface{};

protected:
    WaterBody2D() = default;
};

}  // namespace platform
