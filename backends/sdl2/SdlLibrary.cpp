#include "backends/sdl2/SdlLibrary.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "backends/sdl2/QuietStderr.h"

namespace sdl2 {

namespace {

// SDL tries the video drivers it has in turn. Wayland's client library, asked to connect where
// there is no Wayland session, complains on stderr ("error: XDG_RUNTIME_DIR is invalid or not
// set in the environment.") whether or not another driver then opens the window; what SDL makes
// of it all is in SDL_GetError, and the game says in its own one line what it does without a
// display.
bool InitVideo() {
    const QuietStderr quiet;
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

}  // namespace

SdlLibrary::SdlLibrary(Controllers controllers) {
    // A player's controllers stay live while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!InitVideo()) {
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
    if (controllers == Controllers::AtOnce) OpenControllers();
}

void SdlLibrary::OpenControllers() {
    constexpr Uint32 kControllers = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_WasInit(kControllers) == kControllers) return;
    if (SDL_InitSubSystem(kControllers) != 0) SDL_Log("no game controllers or sensors: %s", SDL_GetError());
}

SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

}  // namespace sdl2
