#include "backends/sdl2/SdlLibrary.h"

#include <SDL.h>

#include <string>
#include <string_view>

namespace sdl2 {

SdlLibrary::SdlLibrary() {
    // A player's controllers stay live while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Without a display SDL falls back to drivers that show nothing; those count only when asked
    // for by name (SDL_VIDEODRIVER=dummy for a test, say).
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        error_ = "no display, only SDL's " + std::string(driver) + " video";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    video_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        SDL_Log("no game controllers or sensors: %s", SDL_GetError());
}

SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

}  // namespace sdl2
