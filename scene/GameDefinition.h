#pragma once

#include <functional>

#include "platform/EngineHost.h"
#include "scene/BuildSettings.h"
#include "scene/Catalogue.h"
#include "scene/GameContent.h"

// What the game's scene is built from, in the manner of a body definition: Defaults() fills it
// for the game as it ships, and whoever builds a scene of their own (a test) adjusts the copy
// before building: a smaller catalogue, other settings, only the parts it needs.
struct GameDefinition {
    // The parts of the scene. Each one is built with what it needs of itself; a part left out is
    // absent, and the contracts that would lead to it stay unset. All() is the game.
    struct Parts {
        bool camera = false;         // the main camera, 20 world units tall
        bool playerData = false;     // DataManager with the catalogue's sizes (it switches the log off)
        bool pool = false;           // SmartPool
        bool audio = false;          // AudioManager, its mixer and its sources
        bool liquid = false;         // WaterController with a liquid body per tea
        bool cupAndDrink = false;    // the cup, the shake detector, the background, GameplayManager
        bool analytics = false;      // FirebaseManager on "End_Making_Boba"
        bool ads = false;            // IronSourceDemoScript and OpenAdsManager
        bool notifications = false;  // MobileNotificationManager and its service
        bool screens = false;        // the canvas, every screen, the screen manager, the steam
        bool loadingScreen = false;  // with the screens: shown at launch; without it all start hidden

        static constexpr Parts All() {
            return {.camera = true,
                    .playerData = true,
                    .pool = true,
                    .audio = true,
                    .liquid = true,
                    .cupAndDrink = true,
                    .analytics = true,
                    .ads = true,
                    .notifications = true,
                    .screens = true,
                    .loadingScreen = true};
        }
    };

    Catalogue catalogue;
    BuildSettings settings;
    Parts parts = Parts::All();
    // Called with each screen's object as it is made, before the screen's own component: what a
    // listener put there hears the screen shown or hidden before the screen acts on it.
    std::function<void(platform::SceneObject&)> onScreenMade;

    // The game as it ships: every part, from `content`'s catalogue and build settings.
    static GameDefinition Defaults(const GameContent& content);
};
