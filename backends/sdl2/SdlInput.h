#pragma once

#include <SDL.h>

#include <bitset>
#include <optional>

#include "backends/headless/ScriptedInput.h"
#include "backends/sdl2/MouseShake.h"
#include "backends/sdl2/TiltModel.h"
#include "platform/Input.h"

namespace sdl2 {

class Accelerometer;
class GameControllers;
class Letterbox;
class RealTimeClock;

// The player's hands on the desktop: the left mouse button or the first finger on a touch screen
// is the game's pointer, in logical pixels of its display through the window's letterbox and the
// picture's turn; the keyboard and the right mouse button play the phone's tilt and shake
// (TiltModel), unless a controller's motion sensor or the device's own accelerometer is there:
// then that is the reading, and the keys only add their shake.
class SdlInput final : public platform::Input {
public:
    // Degrees of turn per logical pixel the mouse moves with its right button held: half the
    // picture's width turns the phone onto its side.
    static constexpr float kDegreesPerPixel = 90.0f / 540.0f;

    // Everything it reads belongs to the backend bundle that owns this input too.
    SdlInput(const RealTimeClock& clock, const Letterbox& view, const GameControllers& controllers,
             const Accelerometer& accelerometer)
        : clock_(clock), view_(view), controllers_(controllers), accelerometer_(accelerometer) {}

    // Takes what an event says of the mouse, fingers and keys; other events are ignored.
    void HandleEvent(const SDL_Event& event);

    void Poll() override;
    // The phone in the player's hands moves on for `seconds` while the game stands still and
    // reads nothing (under a full-screen ad): the tilt follows the keys held, and eases back
    // once they are let go, as it does while the game runs.
    void MoveHands(double seconds);
    platform::Vector3 acceleration() const override { return frame_.acceleration(); }
    bool GetMouseButtonDown(int button) const override { return frame_.GetMouseButtonDown(button); }
    bool GetMouseButton(int button) const override { return frame_.GetMouseButton(button); }
    bool GetMouseButtonUp(int button) const override { return frame_.GetMouseButtonUp(button); }
    platform::Vector2 mousePosition() const override { return frame_.mousePosition(); }

    // The played phone, for hands that are no event of the window's: a web page's own tilt
    // control and shake button, where the phone's motion never reaches the page.
    TiltModel& hands() { return tilt_; }

    // How far the played phone is turned, clockwise, for the window's hand-held view: none while
    // a real sensor reads the tilt (the player turns the real thing, whose screen is upright).
    float turn() const { return sensor_ ? 0.0f : tilt_.roll(); }

private:
    enum class Pointer { None, Mouse, Finger };

    void Press(Pointer by, platform::Vector2 windowPoint);
    void Key(SDL_Scancode key, bool down, bool repeat);
    void RightButton(const SDL_Event& event);
    TiltKeys Keys() const;
    bool Held(SDL_Scancode key) const { return held_.test(static_cast<std::size_t>(key)); }
    platform::Vector2 FingerPoint(const SDL_TouchFingerEvent& finger) const;

    const RealTimeClock& clock_;
    const Letterbox& view_;
    const GameControllers& controllers_;
    const Accelerometer& accelerometer_;
    // The frame's pointer edges are the headless input's: the events play into it as a script would.
    headless::ScriptedInput frame_;
    TiltModel tilt_;
    MouseShake mouseShake_;
    std::bitset<SDL_NUM_SCANCODES> held_;
    Pointer pointer_ = Pointer::None;
    SDL_FingerID finger_ = 0;
    bool rightHeld_ = false;
    float rightX_ = 0.0f;  // logical pixels the right-button drag has moved, for the shake gesture
    std::optional<platform::Vector3> sensor_;  // a real sensor's reading, which plays the tilt
};

}  // namespace sdl2
