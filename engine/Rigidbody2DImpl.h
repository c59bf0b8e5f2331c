#pragma once

#include "platform/Physics2D.h"

namespace engine {

// The engine's body moved by the physics world: it takes part in the scene's physics world while it is
// enabled, so the world never steps one whose object is hidden or gone.
class Rigidbody2DImpl final : public platform::Rigidbody2D {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
