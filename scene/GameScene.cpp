#include "scene/GameScene.h"

#include "ads/IronSourceDemoScript.h"
#include "ads/OpenAdsManager.h"
#include "foundation/AudioManager.h"
#include "foundation/DataManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/ShakePanel.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "notifications/MobileNotificationManager.h"
#include "platform/Resources.h"
#include "scene/GameResources.h"
#include "scene/GameScreens.h"
#include "screens/UIManager.h"
#include "services/LocalNotifications.h"
#include "telemetry/FirebaseManager.h"

namespace {

platform::SceneObject& Child(platform::Scene& scene, const char* name, platform::SceneObject& parent,
                             bool active = true) {
    platform::SceneObject& child = scene.CreateObject(name, &parent.transform());
    child.SetActive(active);
    return child;
}

platform::AudioSource& Source(platform::Scene& scene, const char* name, platform::SceneObject& parent) {
    return Child(scene, name, parent).AddComponent<platform::AudioSource>();
}

}  // namespace

void GameScene::Build(platform::Scene& scene, const GameContent& content) {
    const Catalogue& catalogue = content.catalogue;
    BuildCamera(scene);
    BuildData(scene, catalogue);
    scene.CreateObject("SmartPool").AddComponent<SmartPool>();
    AudioManager& audio = BuildAudio(scene);
    WaterController& water = BuildLiquid(scene, catalogue);
    GameplayManager& gameplay = BuildCupAndDrink(scene);
    const Services services = BuildServices(scene, content.settings);
    GameScreens::Wiring wiring{audio.audioMixer, gameplay.bgCurrent, {}};
    UIManager& screens = GameScreens::Build(scene, catalogue, wiring);
    gameplay.shakeToFillImage = wiring.shakeToFillImage;
    Connect(water, gameplay, audio, screens, services);
}

// The joins between the subsystems, set here and nowhere else: the liquid and the drink reach
// the screens, the ads, the sound and analytics only through the contracts they hold.
void GameScene::Connect(WaterController& water, GameplayManager& gameplay, AudioManager& audio,
                        UIManager& screens, const Services& services) {
    water.gameplayManager = platform::RefTo(gameplay);
    water.gameplayPanel = screens.gameplayPanel;
    water.audioManager = platform::RefTo(audio);
    water.adManager = platform::RefTo(services.ads);
    gameplay.uiManager = platform::RefTo(screens);
    gameplay.gameplayPanel = screens.gameplayPanel;
    gameplay.firebaseManager = platform::RefTo(services.analytics);
    if (ShakePanel* shake = screens.shakePanel.get())
        shake->firebaseManager = platform::RefTo(services.analytics);
}

GameScene::Services GameScene::BuildServices(platform::Scene& scene, const BuildSettings& settings) {
    // The analytics manager's object names the end-of-drink event.
    auto& analytics = scene.CreateObject("End_Making_Boba").AddComponent<FirebaseManager>();
    analytics.levelStartToken = settings.attributionLevelStartToken;
    auto& ads = scene.CreateObject("IronSourceDemoScript").AddComponent<IronSourceDemoScript>();
    ads.appKey = settings.adMediationAppKey;
    scene.CreateObject("OpenAdsManager").AddComponent<OpenAdsManager>().AD_UNIT_ID = settings.appOpenAdUnitId;

    platform::SceneObject& notifications = scene.CreateObject("MobileNotificationManager");
    auto& reminders = notifications.AddComponent<MobileNotificationManager>();
    reminders.dayLoop = settings.notificationDays;
    for (const auto& [hour, minute] : settings.notificationTimes)
        reminders.hourNotification.push_back({static_cast<float>(hour), static_cast<float>(minute)});
    for (const BuildSettings::Reminder& r : settings.notifications)
        reminders.notificationContents.push_back(NotificationContent{r.title, r.body});
    auto& service =
        Child(scene, "NotificationsManager", notifications).AddComponent<services::LocalNotifications>();
    reminders._manager = platform::Ref<platform::NotificationsManager>(service, &service);
    return {analytics, ads};
}

void GameScene::BuildCamera(platform::Scene& scene) {
    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<platform::Camera>().orthographicSize = kOrthographicSize;
}

void GameScene::BuildData(platform::Scene& scene, const Catalogue& catalogue) {
    auto& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.max_water = static_cast<std::int32_t>(catalogue.teas().size());
    data.max_topping = static_cast<std::int32_t>(catalogue.toppings().size());
    data.max_bg = static_cast<std::int32_t>(catalogue.backgrounds().size());
}

AudioManager& GameScene::BuildAudio(platform::Scene& scene) {
    platform::SceneObject& holder = scene.CreateObject("AudioManager");
    auto& audio = holder.AddComponent<AudioManager>();
    audio.audioMixer =
        platform::RefTo(Child(scene, "Audio Mixer", holder).AddComponent<platform::AudioMixer>());
    const platform::Resources& resources = scene.resources();

    platform::AudioSource& menu = Source(scene, "Music Main", holder);
    menu.clip = resources.LoadAudioClip("Audio/MusicMain");
    menu.loop = true;
    menu.playOnAwake = true;
    platform::AudioSource& game = Source(scene, "Music Gameplay", holder);
    game.clip = resources.LoadAudioClip("Audio/MusicGameplay");
    game.loop = true;
    platform::AudioSource& click = Source(scene, "Click", holder);
    click.clip = resources.LoadAudioClip("Audio/Click");

    audio.audioMain = platform::RefTo(menu);
    audio.audioGamePlay = platform::RefTo(game);
    audio.audioSoundEffect = platform::RefTo(Source(scene, "Sound Effect", holder));
    audio.audioClick = platform::RefTo(click);
    audio.audioSourceDrink = platform::RefTo(Source(scene, "Drink", holder));
    audio.audioSourceShakeDrink = platform::RefTo(Source(scene, "Shake Drink", holder));
    return audio;
}

WaterController& GameScene::BuildLiquid(platform::Scene& scene, const Catalogue& catalogue) {
    platform::SceneObject& holder = scene.CreateObject("WaterController");
    auto& water = holder.AddComponent<WaterController>();

    // The drink picture behind the liquid, moved with the level.
    platform::SceneObject& picture = Child(scene, "Drink Picture", holder);
    picture.AddComponent<platform::SpriteRenderer>().sortingOrder = 1;
    picture.transform().SetPosition({0.0f, -10.07f, 0.0f});
    water.spriteMask = picture.transform().ref();

    for (const Catalogue::Tea& tea : catalogue.teas())
        water.listWater.push_back(GameResources::LiquidBody(tea));
    const platform::Resources& resources = scene.resources();
    water.audioFill = resources.LoadAudioClip("Audio/Fill");
    water.audioDrink = resources.LoadAudioClip("Audio/Drink");
    water.audioDrinkDone = resources.LoadAudioClip("Audio/DrinkDone");
    return water;
}

GameplayManager& GameScene::BuildCupAndDrink(platform::Scene& scene) {
    // The cup turns about the view's centre; its rim points and the toppings turn with it.
    platform::SceneObject& cupObject = scene.CreateObject("Spaceship");
    auto& cup = cupObject.AddComponent<Spaceship>();
    Child(scene, "Cup", cupObject).AddComponent<platform::SpriteRenderer>().sprite =
        scene.resources().LoadSprite("Cup/Cup");
    cup.leftUpCup = Child(scene, "LeftUpCup", cupObject).transform().ref();
    cup.rightUpCup = Child(scene, "RightUpCup", cupObject).transform().ref();
    cup.listTopping = Child(scene, "ListTopping", cupObject).transform().ref();
    platform::SceneObject& input = Child(scene, "InputTopping", cupObject);
    input.transform().SetPosition(kToppingInput);

    scene.CreateObject("ShakeDetectControll").AddComponent<ShakeDetectControll>();

    platform::SceneObject& background = scene.CreateObject("Background");
    auto& bg = background.AddComponent<platform::SpriteRenderer>();
    bg.sprite = scene.resources().LoadSprite("BG/BG1");
    bg.sortingOrder = -10;

    auto& gameplay = scene.CreateObject("GameplayManager").AddComponent<GameplayManager>();
    gameplay.inputTopping = input.transform().ref();
    gameplay.bgCurrent = platform::RefTo(bg);
    return gameplay;
}
