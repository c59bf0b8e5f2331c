#include "app/bubbletea/WindowGame.h"

#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "app/bubbletea/DataFolderScreenshots.h"
#include "app/bubbletea/ShownSignal.h"
#include "app/desktop/DesktopSession.h"
#include "app/session/WindowSession.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/RealTimeClock.h"
#include "backends/sdl2/SdlLibrary.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/Engine.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"
#include "services/AdFailures.h"

namespace {

// What the window's happenings are to the game besides its focus: the phone's app going to the
// background and back, or closed.
void Apply(session::WindowSession::Happening happening, session::WindowSession& game) {
    using Happening = session::WindowSession::Happening;
    switch (happening) {
        case Happening::Closed:
            game.engine().Quit();
            break;
        case Happening::Minimised:
            game.Minimised(true);
            break;
        case Happening::Restored:
            game.Minimised(false);
            break;
        case Happening::FocusLost:
        case Happening::FocusGained:
        case Happening::None:
            break;
    }
}

}  // namespace

int WindowGame::Play(const GameContent& content, DesktopSession& session, sdl2::GameWindow& window,
                     const std::optional<Screenshot>& shot, std::string_view adFailures) {
    // Each session plays differently, as on a phone; the headless runs keep their fixed seeds.
    session::WindowSession game(window, session.preferences(), sdl2::RealTimeClock::SteadySeconds,
                                std::random_device{}());
    sdl2::SdlPlatform& platform = game.platform();
    engine::Engine& engine = game.engine();
    GameResources::Register(content, platform.resources);
    session.Attach(platform.services);
    services::AdFailures::Apply(adFailures, platform.services);
    engine.Load([&](platform::Scene& scene) { GameScene::Build(scene, content); });
    session.AttachScene(platform.services);
    // The game schedules its reminders as it quits; the scene goes right after.
    engine.SetQuitHook([&session](platform::Scene&) { session.Finish(); });

    // The sound, the controllers and sensors and the developer overlay are no part of the first
    // frame: they open once that frame is on screen, so that the player sees the game sooner.
    // What the first frame played waits for the sound (the loading screen's music), and the
    // controllers and the overlay are there before the first event can reach them.
    const auto openTheRest = [&] {
        if (game.developer()) return;
        platform.audio.Open(std::string(BUBBLETEA_RESOURCE_DIR) + "/sounds");
        sdl2::SdlLibrary::OpenControllers();
        platform.accelerometer.OpenFirst();
        game.OpenDeveloper(std::string(BUBBLETEA_RESOURCE_DIR) + "/fonts/Comfortaa-Bold.ttf",
                           {platform.services, [&session] { return session.StoredValues(); }},
                           [&window] { DataFolderScreenshots::Save(window); });
    };

    int status = 0;
    std::string error;
    bool shotTaken = false;
    game.DrawBy([&](platform::Scene& scene) {
        const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
        game.Draw(scene, platform.shake.At(now));
        // Seconds spent under ads count toward the screenshot's time, so that one can show an ad.
        if (!shot || scene.time().time + game.secondsUnderAds() < shot->after) return;
        if (!window.SavePng(shot->path, error)) {
            std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
            status = 1;
        }
        shotTaken = true;
    });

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
            game.Frame();
            if (shotTaken) {
                engine.Quit();
                break;
            }
            window.Present();
            shown.Shown();
            openTheRest();
        }
        game.Events([&game](session::WindowSession::Happening happening) { Apply(happening, game); });
    }
    return status;
}
