/*
 * Reads the accelerometer each frame while canAcceleration is set, eases the cup toward the
 * matching angle and passes the rim heights to WaterController. GameplayManager switches that flag
 * on and off. The rim points are placed once at start and then move with the cup.
 */
#include "gameplay/Spaceship.h"

#include <algorithm>

#include "gameplay/WaterController.h"
#include "platform/Device.h"
#include "platform/Input.h"

void Spaceship::Start() {
    // The rim points go to the top corners of the view.
    const platform::Camera* camera = scene().mainCamera();
    const float s = camera != nullptr ? camera->orthographicSize : 0.0f;
    const platform::Device& device = scene().device();
    // Half the view width is the half height times the aspect ratio: 5 on a 1080 by 1920 screen
    // gives 2.8125.
    const float halfWidth =
        s * static_cast<float>(device.screenWidth()) / static_cast<float>(device.screenHeight());
    if (platform::Transform* left = leftUpCup.get()) left->SetPosition({-halfWidth, s, 0.0f});
    if (platform::Transform* right = rightUpCup.get()) right->SetPosition({halfWidth, s, 0.0f});
}

// For example, (0.5, -0.8) gives -45 degrees, and (0.9, 0.4) gives -36 - 81 = -117.
float Spaceship::TargetAngle(float x, float y) {
    if (y > UPSIDE_DOWN_THRESHOLD) return UPSIDE_DOWN_ANGLE;
    // Past the horizontal the angle keeps growing in the direction of the tilt.
    const float overTheSide = y > 0.0f ? y * (x < 0.0f ? MAX_ROTATECAMERA : -MAX_ROTATECAMERA) : 0.0f;
    return overTheSide - MAX_ROTATECAMERA * x;
}

void Spaceship::Update() {
    if (!canAcceleration) return;
    const platform::Vector3 reading = scene().input().acceleration();
    accelerationX = reading.x;
    accelerationY = reading.y;

    const platform::Quaternion target =
        platform::Quaternion::AboutViewAxis(TargetAngle(accelerationX, accelerationY));
    // Capped at 1 so a long frame lands on the target; 0.02 s gives 0.05.
    const float fraction = std::min(scene().time().deltaTime * smooth, 1.0f);
    transform().SetRotation(platform::Quaternion::Slerp(transform().rotation(), target, fraction));

    const platform::Transform* left = leftUpCup.get();
    const platform::Transform* right = rightUpCup.get();
    WaterController* water = WaterController::Instance();
    if (left == nullptr || right == nullptr || water == nullptr) return;
    water->DringWater(left->position().y, right->position().y, accelerationY > 0.0f);
}
