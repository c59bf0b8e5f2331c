#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/host/Vector3.h"

namespace sdl2 {

// The game controllers plugged in, opened as SDL reports them and closed when they go. A
// controller's motion sensor stands in for the phone's accelerometer, and its rumble for the
// phone's vibration. Needs SDL's game controller subsystem; without it no controller ever comes.
class GameControllers {
public:
    // Opens or closes a controller on SDL's device events; other events are ignored.
    void HandleEvent(const SDL_Event& event);

    // The reading of the first controller with an accelerometer, in the game's units and axes,
    // or none when no controller has one.
    std::optional<platform::Vector3> acceleration() const;
    // Rumbles every controller that can for `milliseconds`; false when none can.
    bool Rumble(Uint32 milliseconds) const;

private:
    struct Close {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    struct Controller {
        SDL_JoystickID id;
        std::unique_ptr<SDL_GameController, Close> handle;
        bool accelerometer;
    };

    void Open(int deviceIndex);

    std::vector<Controller> controllers_;
};

}  // namespace sdl2
