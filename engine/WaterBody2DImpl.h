#pragma once

#include "platform/WaterBody.h"

namespace engine {

// The engine's liquid surface: it takes part in the scene's physics world while it is
// enabled, so the world never steps one whose object is hidden or gone.
class WaterBody2DImpl final : public platform::WaterBody2D {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
