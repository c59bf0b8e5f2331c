#pragma once

#include "platform/EngineHost.h"
#include "scene/BuildSettings.h"
#include "scene/Catalogue.h"
#include "scene/GameContent.h"
#include "scene/GameDefinition.h"

class AudioManager;
class DataManager;
class FirebaseManager;
class GameplayManager;
class IronSourceDemoScript;
class MobileNotificationManager;
class OpenAdsManager;
class ShakeDetectControll;
class SmartPool;
class Spaceship;
class UIManager;
class WaterController;

// The composition root: builds the game's one scene (objects, references, scene values) from a
// definition. The only place that knows the whole wiring.
class GameScene {
public:
    static constexpr float kOrthographicSize = 10.0f;  // the view is 20 world units tall
    // Where toppings appear: above the cup's opening, on the cup so it turns with it.
    static constexpr platform::Vector3 kToppingInput{0.0f, 7.0f, 0.0f};
    static constexpr float kCupWallThickness = 1.0f;

    // The managers of a built scene, from which every other object is reached through their
    // references; a part the definition left out reads as none.
    struct Built {
        platform::Ref<platform::Camera> camera;
        platform::Ref<DataManager> data;
        platform::Ref<SmartPool> pool;
        platform::Ref<AudioManager> audio;
        platform::Ref<WaterController> water;
        platform::Ref<Spaceship> cup;
        platform::Ref<ShakeDetectControll> shakeDetector;
        platform::Ref<GameplayManager> gameplay;
        platform::Ref<FirebaseManager> analytics;
        platform::Ref<IronSourceDemoScript> ads;
        platform::Ref<OpenAdsManager> openAds;
        platform::Ref<MobileNotificationManager> notifications;
        platform::Ref<UIManager> screens;
    };

    // Builds into `scene`; call inside Engine::Load so every reference is set before Awake.
    static Built Build(platform::Scene& scene, const GameDefinition& definition);
    // The game as it ships: every part, from the content's catalogue and settings.
    static Built Build(platform::Scene& scene, const GameContent& content);

private:
    static void BuildCamera(platform::Scene& scene, Built& built);
    static void BuildData(platform::Scene& scene, const Catalogue& catalogue, Built& built);
    static void BuildAudio(platform::Scene& scene, Built& built);
    static void BuildLiquid(platform::Scene& scene, const Catalogue& catalogue, Built& built);
    static void BuildCupAndDrink(platform::Scene& scene, Built& built);
    static void BuildCupWalls(platform::Scene& scene, platform::SceneObject& cup);
    static void BuildAnalytics(platform::Scene& scene, const BuildSettings& settings, Built& built);
    static void BuildAds(platform::Scene& scene, const BuildSettings& settings, Built& built);
    static void BuildNotifications(platform::Scene& scene, const BuildSettings& settings, Built& built);
    static void Connect(const Built& built);
};
