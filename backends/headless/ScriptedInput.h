#pragma once

#include "platform/Input.h"

namespace headless {

// Input that a test or a scenario sets between frames. A press or release requested before a
// frame shows as "went down" or "went up" in that frame only; pressing and releasing before the
// same frame shows both edges in it, with the button not held.
class ScriptedInput final : public platform::Input {
public:
    void SetAcceleration(platform::Vector3 g) { acceleration_ = g; }
    void PointerDown(platform::Vector2 position);
    void PointerMove(platform::Vector2 position) { position_ = position; }
    void PointerUp();

    void Poll() override;
    platform::Vector3 acceleration() const override { return acceleration_; }
    bool GetMouseButtonDown(int button) const override { return button == 0 && down_; }
    bool GetMouseButton(int button) const override { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const override { return button == 0 && up_; }
    platform::Vector2 mousePosition() const override { return position_; }

private:
    platform::Vector3 acceleration_{0.0f, -1.0f, 0.0f};  // upright phone at rest
    platform::Vector2 position_{};
    bool wantHeld_ = false;
    bool pressRequested_ = false;
    bool releaseRequested_ = false;
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
};

}  // namespace headless
