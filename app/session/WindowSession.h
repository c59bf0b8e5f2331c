#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/overlay/DevOverlay.h"
#include "app/overlay/OverlayReadout.h"
#include "backends/sdl2/AdOverlay.h"
#include "backends/sdl2/AppPause.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/SdlPlatform.h"
#include "backends/sdl2/WindowShake.h"
#include "engine/Engine.h"
#include "platform/Preferences.h"

namespace session {

// The game in an SDL window, the same on the desktop and in the page: the platform bundle, the
// engine on it, the test ads drawn as cards over the picture, the pause a phone gives the game
// and the developer overlay once it is opened. Whoever owns it keeps the loop (the desktop its
// own, the page the browser's frames) and calls its steps; the order within them is the game's
// on every platform: an event goes to the overlay first, then to the ads, and only what both
// leave reaches the game's input and the window. A full-screen ad pauses the game, and the
// pause stops the sound.
class WindowSession {
public:
    using Happening = sdl2::GameWindow::Happening;

    // Plays on `window` and `preferences`, which outlive it. `now` reads the steady seconds the
    // ads' cards age by; `seed` makes the session's play.
    WindowSession(sdl2::GameWindow& window, platform::PreferenceStore& preferences,
                  std::function<double()> now, std::uint64_t seed);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    sdl2::SdlPlatform& platform() { return platform_; }
    engine::Engine& engine() { return engine_; }
    const sdl2::AppPause& pause() const { return pause_; }
    const sdl2::AdOverlay& ads() const { return ads_; }
    const std::optional<overlay::DevOverlay>& developer() const { return developer_; }

    // Opens the developer overlay over the game, reading `sources`, in the game's `fontFile`;
    // its screenshot key calls `saveScreenshot` with the game's picture drawn and nothing over it.
    void OpenDeveloper(const std::string& fontFile, overlay::OverlayReadout::Sources sources,
                       std::function<void()> saveScreenshot);

    // Replaces the picture the frames draw (Draw by default): the engine's render hook, and
    // what is drawn again under a full-screen ad.
    void DrawBy(std::function<void(platform::Scene&)> draw);
    // The draw step: the game's picture, shaken by `shake`, the ads' cards over it and the
    // overlay over them, before presenting.
    void Draw(platform::Scene& scene, sdl2::WindowShake::Offset shake = {});

    // The frame step: the game's frame, or under a full-screen ad only the picture drawn again
    // over a game that stands still. Present the window after it.
    void Frame();
    // The event step: what happened since the last one, taken from SDL's queue until it is
    // empty or the game quits. The focus goes to the game; the window's other happenings,
    // which each platform hears in its own way, to `happened`.
    void Events(const std::function<void(Happening)>& happened);
    // The ads' cover passed on as the pause, and the pause to the sound. The event step does it
    // before and after the events; call it after presenting too.
    void Follow();
    // The phone's app in the background or back; the sound follows at once.
    void Minimised(bool minimised);

    // The steady seconds the game has stood under full-screen ads so far, the present cover
    // included.
    double secondsUnderAds() const;

private:
    void FollowPause();

    sdl2::GameWindow& window_;
    std::function<double()> now_;
    sdl2::SdlPlatform platform_;
    sdl2::AdOverlay ads_;
    engine::Engine engine_;
    sdl2::AppPause pause_;
    std::optional<overlay::DevOverlay> developer_;
    std::function<void()> saveScreenshot_;
    std::function<void(platform::Scene&)> draw_;
    bool soundPaused_ = false;
    double coveredSince_ = 0.0;
    double covered_ = 0.0;
};

}  // namespace session
