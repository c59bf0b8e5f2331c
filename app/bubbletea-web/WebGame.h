#pragma once

#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/overlay/FrameTiming.h"
#include "app/session/WindowSession.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/web/DeviceMotion.h"
#include "backends/web/browser/BrowserServiceLog.h"
#include "platform/host/Ref.h"
#include "platform/host/SceneObject.h"
#include "scene/GameContent.h"
#include "scene/GameScreens.h"

namespace sdl2 {
class GameWindow;
}

// The game in a web page: the real scene on the desktop's SDL backends, a frame each time the
// browser draws one, the preferences in the browser's storage (the page told when the browser
// refuses it), the phone's device motion as its tilt (the page's own tilt control and shake
// button where no motion comes), the phone's buzz as its vibration, and the page's visibility as
// the app going to the background and back. The test ads are
// cards over the picture, the game paused behind a full-screen one until the player closes it;
// what the services receive goes to the page's log. The developer overlay opens over it with a
// three-finger tap (or F1), listing the preferences as the browser's storage holds them; its F2
// hands the page a screenshot to download. The page around it (web/index.html) hears which
// screens are shown and when the first frame is drawn, and can ask how the frames went.
class WebGame {
public:
    // Plays on `window`, which outlives the game: both live for the whole page.
    WebGame(const GameContent& content, sdl2::GameWindow& window);
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Hands the frames to the browser. It never returns: the page keeps running after main ends,
    // with main's stack, and so this game, left in place.
    [[noreturn]] void Run();

    // Where a finger reaches the named button on the page now (PageProbe::Button).
    std::string Button(std::string_view name, int index);
    // How the frames went since the last call with `restart` (PageProbe::Frames); `restart`
    // then begins a new measurement.
    std::string Frames(bool restart);
    // A reading of the phone's accelerometer, as the page hears it.
    void Motion(web::DeviceMotion::Reading reading);
    // The page's stand-ins for the phone's motion (web/page.js): its tilt control, held and
    // turned by `degrees`, and its shake button.
    void Hands(bool held, float degrees);
    void Shake();

private:
    static void OnFrame(void* game);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* visibility, void* game);

    void KeepPreferencesInBrowser();
    void Frame();
    void DownloadScreenshot() const;
    void TellPageScreens();
    void TellPageDrink();
    void TellPageAd();
    void TellPageOverlay();

    sdl2::GameWindow& window_;
    // Read from memory, written on to the browser's storage; the platform bundle plays on it.
    headless::MemoryPreferenceStore preferences_;
    // Outlives the stand-ins that write to it.
    web::BrowserServiceLog log_;
    session::WindowSession game_;
    sdl2::SdlPlatform& platform_;
    // Each frame the browser asked for, timed on the page's clock around all the game did in it.
    overlay::FrameTiming frames_;
    std::array<platform::Ref<platform::SceneObject>, GameScreens::kNames.size()> screens_;
    std::uint32_t shownScreens_ = 0;
    std::string lastDrink_;
    std::string lastAd_;
    std::string lastOverlay_;
    bool firstFrameDrawn_ = false;
    bool motionInverted_ = false;
};
