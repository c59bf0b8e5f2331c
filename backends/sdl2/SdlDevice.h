#pragma once

#include <functional>
#include <utility>

#include "platform/Device.h"

namespace sdl2 {

class GameControllers;
class WindowShake;

// The desktop as the game's phone. The game lays its world and its UI out for the display it is
// told of, and the window letterboxes the picture to that display's shape, so the game is told
// of the reference display (1080 x 1920) whatever the window's size. The network counts as
// reachable (the services are local stand-ins); the clocks are the computer's.
class SdlDevice final : public platform::Device {
public:
    // How long one vibration rumbles a controller: about a phone's default buzz.
    static constexpr unsigned kVibrationMilliseconds = 400;

    SdlDevice(const GameControllers& controllers, WindowShake& shake)
        : controllers_(controllers), shake_(shake) {}

    // A phone's own vibration motor, which the game's vibration goes to first (in a web page on a
    // phone, the browser's navigator.vibrate); it answers whether it buzzed.
    using Motor = std::function<bool(unsigned milliseconds)>;
    void SetMotor(Motor motor) { motor_ = std::move(motor); }

    // Buzzes the phone's own motor when there is one; else rumbles the controllers that can, and
    // with none the window's picture shakes instead.
    void Vibrate() override;
    int screenWidth() const override;
    int screenHeight() const override;
    platform::NetworkReachability internetReachability() const override {
        return platform::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    platform::UtcTime UtcNow() const override;
    platform::LocalTime LocalNow() const override;

    // Pixels per inch of the main display, as SDL reads it; 96 when it cannot tell.
    static float Dpi();

private:
    const GameControllers& controllers_;  // the backend bundle owns these
    WindowShake& shake_;
    Motor motor_;
};

}  // namespace sdl2
