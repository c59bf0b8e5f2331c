#include "app/bubbletea/WindowGame.h"

#include <cstdio>
#include <random>
#include <string>

#include "app/overlay/DevOverlay.h"
#include "app/overlay/ScreenshotFolder.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/Engine.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

// What the window's happenings are to the game: the phone's app going to the background and
// back, losing and regaining focus, or closed.
void Apply(sdl2::GameWindow::Happening happening, engine::Engine& engine, sdl2::SdlPlatform& platform) {
    using Happening = sdl2::GameWindow::Happening;
    switch (happening) {
        case Happening::Closed:
            engine.Quit();
            break;
        case Happening::Minimised:
            engine.Pause(true);
            break;
        case Happening::Restored:
            // The time in the background is no frame's time.
            platform.clock.Restart();
            engine.Pause(false);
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

int WindowGame::Play(const GameContent& content, sdl2::GameWindow& window,
                     const std::optional<Screenshot>& shot) {
    sdl2::SdlPlatform platform;
    platform.accelerometer.OpenFirst();
    GameResources::Register(content, platform.resources);
    platform.services.remoteConfig.serverTemplate = content.remoteTemplate;
    // Each session plays differently, as on a phone; the headless runs keep their fixed seeds.
    engine::Engine engine(platform.backends(), std::random_device{}());
    engine.Load([&](platform::Scene& scene) { GameScene::Build(scene, content); });

    overlay::DevOverlay developer(window.sdlWindow(), window.renderer(),
                                  std::string(BUBBLETEA_RESOURCE_DIR) + "/fonts/Comfortaa-Bold.ttf");
    developer.Watch({platform.services, [&platform] { return platform.preferences.values(); }});

    int status = 0;
    bool shotTaken = false;
    engine.SetRenderHook([&](platform::Scene& scene) {
        window.Draw(scene, platform.input.turn(), platform.view);
        // The game as the player sees it, without the overlay.
        if (developer.TakeScreenshotRequest()) overlay::ScreenshotFolder::SaveInDataFolder(window);
        developer.Draw(scene);
        if (!shot || scene.time().time < shot->after) return;
        std::string error;
        if (!window.SavePng(shot->path, error)) {
            std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
            status = 1;
        }
        shotTaken = true;
    });

    // A frame, then what happened meanwhile: the scene has shown its first frame before the
    // player can touch it or the window's focus reaches it, as on a phone.
    while (!engine.hasQuit()) {
        if (window.minimised()) {
            // Nothing runs in the background; wake for the event that brings the window back.
            SDL_WaitEventTimeout(nullptr, 250);
        } else {
            engine.Frame();
            if (shotTaken) {
                engine.Quit();
                break;
            }
            window.Present();
        }
        SDL_Event event;
        while (!engine.hasQuit() && SDL_PollEvent(&event) != 0) {
            if (developer.HandleEvent(event)) continue;
            platform.HandleEvent(event);
            Apply(window.HandleEvent(event), engine, platform);
        }
    }
    return status;
}
