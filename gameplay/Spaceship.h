#pragma once

#include "foundation/SingletonDontDestroy.h"
#include "platform/EngineHost.h"

// Turns the cup with the phone. While drinking is allowed it maps the accelerometer's sideways
// tilt to a cup angle, turns smoothly toward it and reports the heights of the two cup rim
// points to the liquid, which decides whether the player is drinking.
class Spaceship final : public SingletonDontDestroy<Spaceship> {
public:
    static constexpr float MAX_ROTATECAMERA = 90.0f;
    static constexpr float UPSIDE_DOWN_THRESHOLD = 0.75f;
    static constexpr float UPSIDE_DOWN_ANGLE = 180.0f;

    float accelerationX = 0.0f;
    float accelerationY = 0.0f;
    bool canAcceleration = false;
    float smooth = 2.5f;
    // The rim points must hang below an object that turns with this transform.
    platform::Ref<platform::Transform> leftUpCup;
    platform::Ref<platform::Transform> rightUpCup;
    platform::Ref<platform::Transform> listTopping;

    // The cup angle in degrees about the view axis for an accelerometer reading.
    static float TargetAngle(float x, float y);

protected:
    void Start() override;
    void Update() override;
};
