#pragma once

#include "platform/host/Vector3.h"

namespace sdl2 {

// The tilt controls held during a frame.
struct TiltKeys {
    bool left = false;       // turn the phone onto its left edge
    bool right = false;      // turn it onto its right edge
    bool tipAway = false;    // tip its top away from the player, toward lying face up
    bool tipToward = false;  // tip its top toward the player, toward lying face down
    bool hold = false;       // keep (hold still) the pose when the other keys are let go
};

// The phone as the keyboard and the mouse play it: which keys are held moves a target pose, the
// pose follows it smoothly, and the pose gives the accelerometer reading a real phone would
// (units of g; x to the screen's right edge, y to its top, z out of the screen). No SDL here, so
// that the browser build plays the same phone.
class TiltModel {
public:
    // Degrees per second the target moves while a key is held, and back to upright after.
    static constexpr float kTurnRate = 120.0f;
    // A turn goes on past the side to upside down; a tip stops at lying flat.
    static constexpr float kMaxRoll = 180.0f;
    static constexpr float kMaxPitch = 90.0f;
    // How long the pose takes to come most of the way to its target: a hand, not a snap.
    static constexpr float kFollowSeconds = 0.12f;
    // A shake swings the reading sideways this hard, well past the hardest shake the game asks
    // for (5 g from the filtered reading), back and forth at kShakeHertz for kShakeSeconds.
    static constexpr float kShakeG = 6.0f;
    static constexpr float kShakeHertz = 10.0f;
    static constexpr float kShakeSeconds = 0.3f;

    void SetKeys(const TiltKeys& keys) { keys_ = keys; }
    // The mouse holds the phone: while held, Turn moves the target and nothing eases back.
    void Grab(bool held) { grabbed_ = held; }
    void Turn(float degrees);
    void Shake() { shakeElapsed_ = 0.0f; }
    void Step(double seconds);

    // Degrees; positive turns the right edge down (clockwise as the player sees the screen).
    float roll() const { return roll_; }
    // Degrees; positive tips the top away from the player.
    float pitch() const { return pitch_; }
    // The reading of the phone at rest in its pose: always 1 g long.
    platform::Vector3 gravity() const;
    // What the shake adds to whatever reading the phone gives; zero when not shaking.
    platform::Vector3 shakeSwing() const;
    platform::Vector3 acceleration() const { return gravity() + shakeSwing(); }

    // The turn of a reading about the screen's axis, in the sense of roll(): how far a phone
    // that reads `reading` is turned, when the reading is a phone at rest.
    static float RollOf(platform::Vector3 reading);

private:
    float Follow(float pose, float target, double seconds) const;

    TiltKeys keys_;
    bool grabbed_ = false;
    float rollTarget_ = 0.0f;
    float pitchTarget_ = 0.0f;
    float roll_ = 0.0f;
    float pitch_ = 0.0f;
    float shakeElapsed_ = kShakeSeconds;
};

}  // namespace sdl2
