#include "app/bubbletea/WindowGame.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "app/bubbletea/DataFolderScreenshots.h"
#include "app/bubbletea/ShownSignal.h"
#include "app/desktop/DesktopSession.h"
#include "app/overlay/DevOverlay.h"
#include "backends/sdl2/AdOverlay.h"
#include "backends/sdl2/AppPause.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/RealTimeClock.h"
#include "backends/sdl2/SdlLibrary.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/Engine.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"
#include "services/AdFailures.h"

namespace {

// What the window's happenings are to the game: the phone's app going to the background and
// back, losing and regaining focus, or closed.
void Apply(sdl2::GameWindow::Happening happening, engine::Engine& engine, sdl2::AppPause& pause) {
    using Happening = sdl2::GameWindow::Happening;
    switch (happening) {
        case Happening::Closed:
            engine.Quit();
            break;
        case Happening::Minimised:
            pause.Minimised(true);
            break;
        case Happening::Restored:
            pause.Minimised(false);
            break;
        case Happening::FocusLost:
            engine.Focus(false);
            break;
        case Happening::FocusGained:
            engine.Focus(true);
            break;
        case Happening::None:
            break;
    }
}

}  // namespace

int WindowGame::Play(const GameContent& content, DesktopSession& session, sdl2::GameWindow& window,
                     const std::optional<Screenshot>& shot, std::string_view adFailures) {
    sdl2::SdlPlatform platform(session.preferences());
    GameResources::Register(content, platform.resources);
    session.Attach(platform.services);
    services::AdFailures::Apply(adFailures, platform.services);
    // The player closes the ads: they stay up as cards over the game until then.
    platform.services.adCards.Present(sdl2::RealTimeClock::SteadySeconds);
    sdl2::AdOverlay ads(window.renderer(), window.fontFile(), platform.services.adCards,
                        platform.services.adNetwork);
    window.SetPictureOverlay([&ads](sdl2::Letterbox::Size picture) { ads.Draw(picture); });
    window.KeepControlsAbove([&ads] { return ads.bottomShare(); });
    // Each session plays differently, as on a phone; the headless runs keep their fixed seeds.
    engine::Engine engine(platform.backends(), std::random_device{}());
    engine.Load([&](platform::Scene& scene) { GameScene::Build(scene, content); });
    session.AttachScene(platform.services);
    // The game schedules its reminders as it quits; the scene goes right after.
    engine.SetQuitHook([&session](platform::Scene&) { session.Finish(); });
    // The time the game stood still in the background or under an ad is no frame's time.
    sdl2::AppPause pause(engine, [&platform] { platform.clock.Restart(); });

    // The sound, the controllers and sensors and the developer overlay are no part of the first
    // frame: they open once that frame is on screen, so that the player sees the game sooner.
    // What the first frame played waits for the sound (the loading screen's music), and the
    // controllers and the overlay are there before the first event can reach them.
    std::optional<overlay::DevOverlay> developer;
    const auto openTheRest = [&] {
        if (developer) return;
        platform.audio.Open(std::string(BUBBLETEA_RESOURCE_DIR) + "/sounds");
        sdl2::SdlLibrary::OpenControllers();
        platform.accelerometer.OpenFirst();
        developer.emplace(window.sdlWindow(), window.renderer(),
                          std::string(BUBBLETEA_RESOURCE_DIR) + "/fonts/Comfortaa-Bold.ttf");
        developer->Watch({platform.services, [&session] { return session.StoredValues(); }});
    };

    int status = 0;
    std::string error;
    bool shotTaken = false;
    // Seconds spent under ads count toward the screenshot's time, so that one can show an ad.
    double coveredSince = 0.0;
    double covered = 0.0;
    const std::function<void(platform::Scene&)> draw = [&](platform::Scene& scene) {
        const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
        window.Draw(scene, platform.input.turn(), platform.view, platform.shake.At(now));
        // The game as the player sees it, without the overlay.
        if (developer) {
            if (developer->TakeScreenshotRequest()) DataFolderScreenshots::Save(window);
            developer->Draw(scene);
        }
        const double underAds =
            covered + (pause.covered() ? sdl2::RealTimeClock::SteadySeconds() - coveredSince : 0.0);
        if (!shot || scene.time().time + underAds < shot->after) return;
        if (!window.SavePng(shot->path, error)) {
            std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
            status = 1;
        }
        shotTaken = true;
    };
    engine.SetRenderHook(draw);
    const auto cover = [&] {
        if (ads.covers() == pause.covered()) return;
        if (ads.covers())
            coveredSince = sdl2::RealTimeClock::SteadySeconds();
        else
            covered += sdl2::RealTimeClock::SteadySeconds() - coveredSince;
        pause.Covered(ads.covers());
    };
    // The sound stops with the game, in the background and under an ad.
    bool soundPaused = false;
    const auto pauseSound = [&] {
        if (pause.paused() == soundPaused) return;
        soundPaused = pause.paused();
        platform.audio.Pause(soundPaused);
    };

    ShownSignal shown;
    // A frame, then what happened meanwhile: the scene has shown its first frame before the
    // player can touch it or the window's focus reaches it, as on a phone.
    while (!engine.hasQuit()) {
        if (window.minimised()) {
            // Nothing runs in the background but the reminders; wake for the event that brings
            // the window back.
            session.Background(platform.device.LocalNow());
            SDL_WaitEventTimeout(nullptr, 250);
        } else {
            // Under a full-screen ad the game stands still, and only the ad's card moves.
            platform.Frame(engine, pause, draw);
            if (shotTaken) {
                engine.Quit();
                break;
            }
            window.Present();
            shown.Shown();
            openTheRest();
        }
        cover();
        SDL_Event event;
        while (!engine.hasQuit() && SDL_PollEvent(&event) != 0) {
            if ((developer && developer->HandleEvent(event)) || ads.Takes(event, platform.view)) continue;
            platform.HandleEvent(event);
            Apply(window.HandleEvent(event), engine, pause);
        }
        cover();
        pauseSound();
    }
    // The window outlives the overlay it drew.
    window.SetPictureOverlay(nullptr);
    window.KeepControlsAbove(nullptr);
    return status;
}
