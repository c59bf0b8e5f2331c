#pragma once

#include <array>
#include <cstddef>

#include "platform/host/Component.h"
#include "platform/host/Ref.h"
#include "platform/host/Transform.h"
#include "platform/host/Vector2.h"

namespace platform {

// Emits bubbles while its object is active, from a line `width` long running right from the
// object's position. The physics world moves them up to the liquid's surface, where they pop, and
// the renderer draws them; the emitter holds a fixed number, so a long pour never grows memory.
class ParticleEmitter final : public Component {
public:
    static constexpr std::size_t kCapacity = 96;
    struct Particle {
        Vector2 position{};  // world units
        float radius = 0.0f;
    };

    float rate = 20.0f;  // particles per second
    float width = 0.0f;  // world units
    // The live bubbles, the first `count` of `particles`; written by the physics world each step.
    std::array<Particle, kCapacity> particles{};
    std::size_t count = 0;
};

// The liquid surface in the cup. The surface runs along the object's y, the liquid fills
// `height - emptyHeight` below it and `width` to the right of the object's x. Bodies in it are
// buoyed up by the weight of the liquid their shapes push aside and slowed as they move through
// it; bodies that cross the surface make waves. The engine provides it and the scene adds it.
class WaterBody2D : public Component {
public:
    static constexpr std::size_t kSurfaceColumns = 64;

    float height = 3.0f;
    // The height at which the cup holds no liquid: a drained drink keeps its surface there, and
    // nothing may float in it.
    float emptyHeight = 0.0f;
    float width = 26.52f;
    // Mass per unit of area, as a collider's density: a body of lower density floats.
    float density = 1.0f;
    // Drag on a body's part under the surface: the rate, per second, at which a body as dense as
    // the liquid and wholly in it loses its speed and its spin. Denser bodies slow more slowly.
    float damping = 2.5f;
    Ref<ParticleEmitter> bubbleParticles;
    // The glass that holds the liquid: its inside is the convex outline `vesselInside` (floor
    // left, floor right, rim right, rim left), in the vessel's frame and turning with it. The
    // liquid is only within it: it lifts and slows nothing outside the glass, and it, its picture
    // and its bubbles show only there. With no vessel the liquid fills its whole width.
    Ref<Transform> vessel;
    std::array<Vector2, 4> vesselInside{};
    // The waves on the surface, written by the physics world each step and drawn by the renderer:
    // column i stands at x + width * i / (kSurfaceColumns - 1), its value in world units above
    // the surface's y. The waves ride on the level and never change `height`.
    std::array<float, kSurfaceColumns> surface{};

protected:
    WaterBody2D() = default;
};

}  // namespace platform
