/*
 * Answers the game's device calls from SDL and the standard clocks: a vibration goes down a chain
 * of fallbacks, the screen size is a constant, and local time is worked out from the same kind of
 * UTC reading the game can ask for.
 */
#include "backends/sdl2/SdlDevice.h"

#include <SDL.h>

#include <ctime>

#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/WindowShake.h"

namespace sdl2 {

void SdlDevice::Vibrate() {
    // An empty motor_ is tested first, since calling it would throw; one that answers false falls
    // through to the controllers.
    if (motor_ && motor_(kVibrationMilliseconds)) return;
    if (!controllers_.Rumble(kVibrationMilliseconds))
        shake_.Start(static_cast<double>(SDL_GetTicks64()) / 1000.0);
}

int SdlDevice::screenWidth() const {
    return Letterbox::kLogicalWidth;
}

int SdlDevice::screenHeight() const {
    return Letterbox::kLogicalHeight;
}

platform::UtcTime SdlDevice::UtcNow() const {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

platform::LocalTime SdlDevice::LocalNow() const {
    using namespace std::chrono;
    const platform::UtcTime now = UtcNow();
    const std::time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(now));
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    const year_month_day day{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                             std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    // A tm holds whole seconds, so the milliseconds come from the same reading: 12:34:56.789 gives
    // 56 s here plus 789 ms.
    return platform::LocalTime(local_days(day)) + hours(local.tm_hour) + minutes(local.tm_min) +
           std::chrono::seconds(local.tm_sec) + (now - floor<std::chrono::seconds>(now));
}

float SdlDevice::Dpi() {
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0.0f) return 96.0f;
    return diagonal;
}

}  // namespace sdl2
