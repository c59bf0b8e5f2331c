#include "scene/GameScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ads/IronSourceDemoScript.h"
#include "ads/OpenAdsManager.h"
#include "engine/AudioMixerImpl.h"
#include "engine/AudioSourceImpl.h"
#include "engine/BoxCollider2DImpl.h"
#include "engine/Rigidbody2DImpl.h"
#include "foundation/AudioManager.h"
#include "foundation/DataManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/CupLid.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/ShakePanel.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "notifications/MobileNotificationManager.h"
#include "platform/Device.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "platform/host/FloatMath.h"
#include "scene/GameResources.h"
#include "scene/GameScreens.h"
#include "screens/GameplayPanel.h"
#include "screens/MainPanel.h"
#include "screens/UIManager.h"
#include "telemetry/FirebaseManager.h"

namespace {

platform::SceneObject& Child(platform::Scene& scene, const char* name, platform::SceneObject& parent,
                             bool active = true) {
    platform::SceneObject& child = scene.CreateObject(name, &parent.transform());
    child.SetActive(active);
    return child;
}

// A source routed to the mixer group whose volume it plays at.
engine::AudioSourceImpl& Source(platform::Scene& scene, const char* name, platform::SceneObject& parent,
                                const char* group = "Sound") {
    auto& source = Child(scene, name, parent).AddComponent<engine::AudioSourceImpl>();
    source.outputAudioMixerGroup = group;
    return source;
}

}  // namespace

GameScene::Built GameScene::Build(platform::Scene& scene, const GameDefinition& definition) {
    const GameDefinition::Parts& parts = definition.parts;
    Built built;
    if (parts.camera) BuildCamera(scene, built);
    if (parts.playerData) BuildData(scene, definition.catalogue, built);
    if (parts.pool) built.pool = platform::RefTo(scene.CreateObject("SmartPool").AddComponent<SmartPool>());
    if (parts.audio) BuildAudio(scene, built);
    if (parts.liquid) BuildLiquid(scene, built);
    if (parts.cupAndDrink) BuildCupAndDrink(scene, built);
    if (parts.liquid) BuildTeas(definition.catalogue, built);
    if (parts.analytics) BuildAnalytics(scene, definition.settings, built);
    if (parts.ads) BuildAds(scene, definition.settings, built);
    if (parts.notifications) BuildNotifications(scene, definition.settings, built);
    // Last, so that the screens sit above the managers they talk to.
    if (parts.screens) built.screens = platform::RefTo(GameScreens::Build(scene, definition));
    Connect(built);
    return built;
}

GameScene::Built GameScene::Build(platform::Scene& scene, const GameContent& content) {
    return Build(scene, GameDefinition::Defaults(content));
}

// The joins between the subsystems, set here and nowhere else: the liquid and the drink reach
// the screens, the ads, the sound and analytics only through the contracts they hold, and the
// screens reach the world's background and the mixer through theirs. A part that was not built
// leaves its contracts unset.
void GameScene::Connect(const Built& built) {
    UIManager* screens = built.screens.get();
    const platform::Ref<GameplayPanel> panel = screens != nullptr ? screens->gameplayPanel : nullptr;
    if (WaterController* water = built.water.get()) {
        water->gameplayManager = built.gameplay;
        water->gameplayPanel = panel;
        water->audioManager = built.audio;
        water->adManager = built.ads;
    }
    if (GameplayManager* gameplay = built.gameplay.get()) {
        gameplay->uiManager = built.screens;
        gameplay->gameplayPanel = panel;
        gameplay->firebaseManager = built.analytics;
        // The prompt to shake for another drink is the gameplay screen's; the drink shows it too.
        if (const GameplayPanel* p = panel.get()) gameplay->shakeToFillImage = p->shakeToFillImage;
    }
    if (screens == nullptr) return;
    if (const GameplayManager* gameplay = built.gameplay.get()) screens->bgGameplay = gameplay->bgCurrent;
    if (MainPanel* menu = screens->mainPanel.get())
        if (const AudioManager* audio = built.audio.get()) menu->audioMixer = audio->audioMixer;
    if (ShakePanel* shake = screens->shakePanel.get()) shake->firebaseManager = built.analytics;
}

void GameScene::BuildAnalytics(platform::Scene& scene, const BuildSettings& settings, Built& built) {
    // The analytics manager's object names the end-of-drink event.
    auto& analytics = scene.CreateObject("End_Making_Boba").AddComponent<FirebaseManager>();
    analytics.levelStartToken = settings.attributionLevelStartToken;
    built.analytics = platform::RefTo(analytics);
}

void GameScene::BuildAds(platform::Scene& scene, const BuildSettings& settings, Built& built) {
    auto& ads = scene.CreateObject("IronSourceDemoScript").AddComponent<IronSourceDemoScript>();
    ads.appKey = settings.adMediationAppKey;
    auto& openAds = scene.CreateObject("OpenAdsManager").AddComponent<OpenAdsManager>();
    openAds.AD_UNIT_ID = settings.appOpenAdUnitId;
    built.ads = platform::RefTo(ads);
    built.openAds = platform::RefTo(openAds);
}

void GameScene::BuildNotifications(platform::Scene& scene, const BuildSettings& settings, Built& built) {
    platform::SceneObject& notifications = scene.CreateObject("MobileNotificationManager");
    auto& reminders = notifications.AddComponent<MobileNotificationManager>();
    reminders.dayLoop = settings.notificationDays;
    for (const auto& [hour, minute] : settings.notificationTimes)
        reminders.hourNotification.push_back({static_cast<float>(hour), static_cast<float>(minute)});
    for (const BuildSettings::Reminder& r : settings.notifications)
        reminders.notificationContents.push_back(NotificationContent{r.title, r.body});
    platform::NotificationsManager& service =
        scene.AddNotificationsManager(Child(scene, "NotificationsManager", notifications));
    reminders._manager = platform::Ref<platform::NotificationsManager>(service, &service);
    built.notifications = platform::RefTo(reminders);
}

void GameScene::BuildCamera(platform::Scene& scene, Built& built) {
    platform::SceneObject& holder = scene.CreateObject("Main Camera");
    holder.SetTag("MainCamera");
    holder.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = holder.AddComponent<platform::Camera>();
    camera.orthographicSize = kOrthographicSize;
    built.camera = platform::RefTo(camera);
}

void GameScene::BuildData(platform::Scene& scene, const Catalogue& catalogue, Built& built) {
    auto& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.max_water = static_cast<std::int32_t>(catalogue.teas().size());
    data.max_topping = static_cast<std::int32_t>(catalogue.toppings().size());
    data.max_bg = static_cast<std::int32_t>(catalogue.backgrounds().size());
    built.data = platform::RefTo(data);
}

void GameScene::BuildAudio(platform::Scene& scene, Built& built) {
    platform::SceneObject& holder = scene.CreateObject("AudioManager");
    auto& audio = holder.AddComponent<AudioManager>();
    audio.audioMixer =
        platform::RefTo(Child(scene, "Audio Mixer", holder).AddComponent<engine::AudioMixerImpl>());
    const platform::Resources& resources = scene.resources();

    engine::AudioSourceImpl& menu = Source(scene, "Music Main", holder, "Music");
    menu.clip = resources.LoadAudioClip("Audio/MusicMain");
    menu.loop = true;
    menu.playOnAwake = true;
    engine::AudioSourceImpl& game = Source(scene, "Music Gameplay", holder, "Music");
    game.clip = resources.LoadAudioClip("Audio/MusicGameplay");
    game.loop = true;
    engine::AudioSourceImpl& click = Source(scene, "Click", holder);
    click.clip = resources.LoadAudioClip("Audio/Click");

    audio.audioMain = platform::RefTo(menu);
    audio.audioGamePlay = platform::RefTo(game);
    audio.audioSoundEffect = platform::RefTo(Source(scene, "Sound Effect", holder));
    audio.audioClick = platform::RefTo(click);
    audio.audioSourceDrink = platform::RefTo(Source(scene, "Drink", holder));
    audio.audioSourceShakeDrink = platform::RefTo(Source(scene, "Shake Drink", holder));
    built.audio = platform::RefTo(audio);
}

void GameScene::BuildLiquid(platform::Scene& scene, Built& built) {
    platform::SceneObject& holder = scene.CreateObject("WaterController");
    auto& water = holder.AddComponent<WaterController>();

    // The drink picture behind the liquid, moved with the level.
    platform::SceneObject& picture = Child(scene, "Drink Picture", holder);
    auto& pictureRenderer = picture.AddComponent<platform::SpriteRenderer>();
    pictureRenderer.sortingOrder = GameResources::kDrinkPictureOrder;
    // Seen only through the tea the liquid body beside it holds.
    pictureRenderer.insideLiquid = true;
    picture.transform().SetPosition({0.0f, -10.07f, 0.0f});
    water.spriteMask = picture.transform().ref();

    const platform::Resources& resources = scene.resources();
    water.audioFill = resources.LoadAudioClip("Audio/Fill");
    water.audioDrink = resources.LoadAudioClip("Audio/Drink");
    water.audioDrinkDone = resources.LoadAudioClip("Audio/DrinkDone");
    built.water = platform::RefTo(water);
}

// An empty cup's liquid stands on the glass's floor, so a drained drink shows no tea.
static_assert(GameScene::kCupFloorY == WaterController::MIN_HEIGHT_WATER + WaterController::OFFSET_Y_WATER);

float GameScene::DepthInGlass(platform::Vector2 p) {
    // The right side runs from (floor half-width, floor) to (rim half-width, rim); the glass is
    // the same on the left.
    const float rise = kCupRimY - kCupFloorY;
    const float spread = kCupRimHalfWidth - kCupFloorHalfWidth;
    const float length = platform::FloatMath::Hypot(rise, spread);
    const float fromSide =
        ((kCupFloorHalfWidth - std::abs(p.x)) * rise + (p.y - kCupFloorY) * spread) / length;
    return std::min(p.y - kCupFloorY, fromSide);
}

// The teas are made once the cup stands, so that each pours into its glass and shows only inside it.
void GameScene::BuildTeas(const Catalogue& catalogue, const Built& built) {
    WaterController* water = built.water.get();
    if (water == nullptr) return;
    const Spaceship* cup = built.cup.get();
    const platform::Ref<platform::Transform> glass = cup != nullptr ? cup->transform().ref() : nullptr;
    for (const Catalogue::Tea& tea : catalogue.teas())
        water->listWater.push_back(GameResources::LiquidBody(tea, glass));
}

// The cup holds the toppings along the inside of its glass: the floor, the two sides that lean
// out toward the rim, and the lid over the rim while the drink is made and drunk (CupLid). The
// walls stand outside that line, thick enough that a fast topping cannot cross one in a step, the
// sides reach down past the floor so that no corner has a gap, and the lid spans the sides' tops.
// They are one kinematic body that the world moves by velocity toward the cup's pose, so a turning
// cup pushes the toppings along.
void GameScene::BuildCupWalls(platform::Scene& scene, platform::SceneObject& cup) {
    cup.AddComponent<engine::Rigidbody2DImpl>().bodyType = platform::BodyType::Kinematic;
    const float t = kCupWallThickness;
    const auto wall = [&](const char* name, platform::Vector2 centre, platform::Vector2 size,
                          float degrees) -> platform::SceneObject& {
        platform::SceneObject& object = Child(scene, name, cup);
        object.transform().SetLocalPosition({centre.x, centre.y, 0.0f});
        object.transform().SetLocalRotation(platform::Quaternion::AboutViewAxis(degrees));
        object.AddComponent<engine::BoxCollider2DImpl>().size = size;
        return object;
    };
    // The right side's inner face, from a wall's thickness under the floor up to the rim.
    const float lean = (kCupRimHalfWidth - kCupFloorHalfWidth) / (kCupRimY - kCupFloorY);
    const platform::Vector2 low{kCupFloorHalfWidth - lean * t, kCupFloorY - t};
    const platform::Vector2 high{kCupRimHalfWidth, kCupRimY};
    const float length = platform::FloatMath::Hypot(high.x - low.x, high.y - low.y);
    const platform::Vector2 along{(high.x - low.x) / length, (high.y - low.y) / length};
    const platform::Vector2 outward{along.y, -along.x};
    const platform::Vector2 centre{0.5f * (low.x + high.x) + 0.5f * t * outward.x,
                                   0.5f * (low.y + high.y) + 0.5f * t * outward.y};
    const float degrees = -platform::FloatMath::Atan2(along.x, along.y) * 180.0f / std::numbers::pi_v<float>;
    wall("LeftWall", {-centre.x, centre.y}, {t, length}, -degrees);
    wall("RightWall", centre, {t, length}, degrees);
    wall("Floor", {0.0f, kCupFloorY - 0.5f * t}, {2.0f * (kCupFloorHalfWidth + t), t}, 0.0f);
    cup.AddComponent<CupLid>().lid =
        wall("Lid", {0.0f, kCupRimY + 0.5f * t}, {2.0f * (kCupRimHalfWidth + t), t}, 0.0f).ref();
}

void GameScene::BuildCupAndDrink(platform::Scene& scene, Built& built) {
    // The cup turns about the view's centre; its rim points and the toppings turn with it.
    platform::SceneObject& cupObject = scene.CreateObject("Spaceship");
    auto& cup = cupObject.AddComponent<Spaceship>();
    platform::SceneObject& glassObject = Child(scene, "Cup", cupObject);
    auto& glass = glassObject.AddComponent<platform::SpriteRenderer>();
    glass.sprite = scene.resources().LoadSprite("Cup/Cup");
    glass.sortingOrder = GameResources::kCupOrder;
    // The picture's inside is drawn where the walls and the liquid stand.
    if (glass.sprite)
        glassObject.transform().SetLocalPosition({0.0f, kGlassBottomY + 0.5f * glass.sprite->size.y, 0.0f});
    cup.leftUpCup = Child(scene, "LeftUpCup", cupObject).transform().ref();
    cup.rightUpCup = Child(scene, "RightUpCup", cupObject).transform().ref();
    cup.listTopping = Child(scene, "ListTopping", cupObject).transform().ref();
    BuildCupWalls(scene, cupObject);
    platform::SceneObject& input = Child(scene, "InputTopping", cupObject);
    input.transform().SetPosition(kToppingInput);

    auto& detector = scene.CreateObject("ShakeDetectControll").AddComponent<ShakeDetectControll>();

    platform::SceneObject& background = scene.CreateObject("Background");
    auto& bg = background.AddComponent<platform::SpriteRenderer>();
    bg.sprite = scene.resources().LoadSprite("BG/BG1");
    bg.sortingOrder = -10;

    auto& gameplay = scene.CreateObject("GameplayManager").AddComponent<GameplayManager>();
    gameplay.inputTopping = input.transform().ref();
    gameplay.bgCurrent = platform::RefTo(bg);
    built.cup = platform::RefTo(cup);
    built.shakeDetector = platform::RefTo(detector);
    built.gameplay = platform::RefTo(gameplay);
}
