#pragma once

#include "platform/EngineHost.h"
#include "scene/Catalogue.h"
#include "scene/GameContent.h"

class AudioManager;
class FirebaseManager;
class GameplayManager;
class IronSourceDemoScript;
class UIManager;
class WaterController;

// The composition root: builds the game's one scene (objects, references, scene values) from
// the catalogue. The only place that knows the whole wiring.
class GameScene {
public:
    static constexpr float kOrthographicSize = 10.0f;  // the view is 20 world units tall
    // Where toppings appear: above the cup's opening, on the cup so it turns with it.
    static constexpr platform::Vector3 kToppingInput{0.0f, 7.0f, 0.0f};

    // Builds into `scene`; call inside Engine::Load so every reference is set before Awake.
    static void Build(platform::Scene& scene, const GameContent& content);

private:
    struct Services {
        FirebaseManager& analytics;
        IronSourceDemoScript& ads;
    };

    static void BuildCamera(platform::Scene& scene);
    static void BuildData(platform::Scene& scene, const Catalogue& catalogue);
    static AudioManager& BuildAudio(platform::Scene& scene);
    static WaterController& BuildLiquid(platform::Scene& scene, const Catalogue& catalogue);
    static GameplayManager& BuildCupAndDrink(platform::Scene& scene);
    static Services BuildServices(platform::Scene& scene, const BuildSettings& settings);
    static void Connect(WaterController& water, GameplayManager& gameplay, AudioManager& audio,
                        UIManager& screens, const Services& services);
};
