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
    // Where toppings appear: inside the glass under its rim, on the cup so it turns with it.
    static constexpr platform::Vector3 kToppingInput{0.0f, 7.0f, 0.0f};
    // The inside of the glass in the cup's frame, which turns about the view's centre: its floor
    // where an empty cup's liquid stands, its sides leaning out a little up to the rim. The glass's
    // picture is drawn to these numbers, and the walls that hold the toppings stand on them.
    static constexpr float kCupFloorY = -5.0f;
    static constexpr float kCupRimY = 9.0f;
    static constexpr float kCupFloorHalfWidth = 4.6f;
    static constexpr float kCupRimHalfWidth = 5.2f;
    // The bottom edge of the glass's picture: its thick base runs from there up to the floor.
    static constexpr float kGlassBottomY = -6.5f;
    static constexpr float kCupWallThickness = 1.0f;

    // How far a point of the cup's frame lies inside the glass: its distance from the nearest of
    // the floor and the two sides, negative outside them. The rim is left out: the glass's lid is
    // closed over it only while the drink is made and drunk (CupLid).
    static float DepthInGlass(platform::Vector2 p);
    // Inside the glass and below its rim.
    static bool InGlass(platform::Vector2 p) { return DepthInGlass(p) > 0.0f && p.y < kCupRimY; }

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
    static void BuildLiquid(platform::Scene& scene, Built& built);
    static void BuildCupAndDrink(platform::Scene& scene, Built& built);
    static void BuildCupWalls(platform::Scene& scene, platform::SceneObject& cup);
    static void BuildTeas(const Catalogue& catalogue, const Built& built);
    static void BuildAnalytics(platform::Scene& scene, const BuildSettings& settings, Built& built);
    static void BuildAds(platform::Scene& scene, const BuildSettings& settings, Built& built);
    static void BuildNotifications(platform::Scene& scene, const BuildSettings& settings, Built& built);
    static void Connect(const Built& built);
};
