#pragma once

#include "platform/Physics2D.h"

namespace engine {

// The engine's circle collider: it takes part in the scene's physics world while it is
// enabled, so the world never steps one whose object is hidden or gone.
class CircleCollider2DImpl final : public platform::CircleCollider2D {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
