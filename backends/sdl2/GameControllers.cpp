/*
 * Keeps a list of open controllers in step with SDL's device events and serves motion and rumble
 * from it. The list is in order of opening, which decides whose motion reading is used.
 */
#include "backends/sdl2/GameControllers.h"

#include <algorithm>

#include "backends/sdl2/Accelerometer.h"

namespace sdl2 {

void GameControllers::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device `which` is a device index, but for a removed one it is the instance
        // id, so Open looks up the id that removal will match.
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        std::erase_if(controllers_, [&](const Controller& c) { return c.id == event.cdevice.which; });
    }
}

void GameControllers::Open(int deviceIndex) {
    SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
    if (opened == nullptr) {
        SDL_Log("game controller %d could not be opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    // Owned from here on, so the early return for a duplicate closes this extra open; SDL counts
    // opens, and the first handle stays valid.
    std::unique_ptr<SDL_GameController, Close> handle(opened);
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
    // SDL reports a controller present at start-up as added too; it is opened once.
    if (std::any_of(controllers_.begin(), controllers_.end(),
                    [id](const Controller& c) { return c.id == id; }))
        return;
    // SDL leaves controller sensors off until enabled, so the flag needs both steps to succeed.
    const bool accelerometer = SDL_GameControllerHasSensor(opened, SDL_SENSOR_ACCEL) == SDL_TRUE &&
                               SDL_GameControllerSetSensorEnabled(opened, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    controllers_.push_back(Controller{id, std::move(handle), accelerometer});
}

std::optional<platform::Vector3> GameControllers::acceleration() const {
    for (const Controller& c : controllers_) {
        float data[3] = {0.0f, 0.0f, 0.0f};
        // A failed read moves on to the next controller.
        if (c.accelerometer &&
            SDL_GameControllerGetSensorData(c.handle.get(), SDL_SENSOR_ACCEL, data, 3) == 0)
            return Accelerometer::ToGame(data);
    }
    return std::nullopt;
}

bool GameControllers::Rumble(Uint32 milliseconds) const {
    bool rumbled = false;
    // Does not stop at the first success, so every controller gets the request.
    for (const Controller& c : controllers_)
        if (SDL_GameControllerRumble(c.handle.get(), 0xC000, 0xC000, milliseconds) == 0) rumbled = true;
    return rumbled;
}

}  // namespace sdl2
