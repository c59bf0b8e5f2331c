#pragma once

#include "platform/Audio.h"
#include "platform/EngineHost.h"
#include "scene/Catalogue.h"

class UIManager;

// Every screen of the game on one canvas, with the screen manager that switches them and the
// pointer's event system. The loading screen is shown at launch; every other screen starts
// hidden and is first created when first shown.
class GameScreens {
public:
    struct Wiring {
        platform::Ref<platform::AudioMixer> mixer;              // whose snapshots the menu moves between
        platform::Ref<platform::SpriteRenderer> background;     // the gameplay background behind the cup
        platform::Ref<platform::SceneObject> shakeToFillImage;  // set to the screen's shake prompt
    };

    // Call after the managers the screens talk to are built, so that the screens sit above them.
    static UIManager& Build(platform::Scene& scene, const Catalogue& catalogue, Wiring& wiring);

private:
    static platform::Ref<platform::SpriteRenderer> BuildSteam(platform::Scene& scene);
};
