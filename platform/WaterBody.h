#pragma once

#include "platform/host/Component.h"
#include "platform/host/Ref.h"

namespace platform {

// Emits bubbles while its object is active; the renderer draws them.
class ParticleEmitter final : public Component {
public:
    float rate = 20.0f;  // particles per second
};

// The liquid surface in the cup. The surface runs along the object's y, the liquid fills
// `height` below it and `width` to the right of the object's x; bodies inside are buoyed up. The
// engine provides it and the scene adds it.
class WaterBody2D : public Component {
public:
    float height = 3.0f;
    float width = 26.52f;
    float density = 1.5f;  // buoyancy per unit of submerged depth, against gravity
    float damping = 2.5f;  // velocity damping of submerged bodies, per second
    Ref<ParticleEmitter> bubbleParticles;

protected:
    WaterBody2D() = default;
};

}  // namespace platform
