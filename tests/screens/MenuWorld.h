#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "ads/OpenAdsManager.h"
#include "foundation/AudioManager.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakePanel.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/host/Camera.h"
#include "platform/host/SpriteRenderer.h"
#include "screens/DIYPanel.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/LoaddingPanel.h"
#include "screens/MainPanel.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "telemetry/FirebaseManager.h"
#include "tests/support/HeadlessGame.h"

namespace menutest {

// Frames of 1/8 s: the 5.5 s fill of the loading screen ends exactly on a frame.
constexpr double kFps = 8.0;

// Put on a scene object to hear it being shown and hidden.
class ActivationProbe final : public platform::Component {
public:
    std::function<void(std::string)> tell;

protected:
    void OnEnable() override { Tell(" shown"); }
    void OnDisable() override { Tell(" hidden"); }

private:
    void Tell(const char* what) {
        if (tell) tell(gameObject().name() + what);
    }
};

// Where the game is when the scene loads: at launch on the loading screen, or already on the
// main menu (the loading screen done and hidden).
enum class Launch { Loading, Menu };

// The screens of the game under the screen manager, with the managers they call, on the local
// services (ad loads answer in the next frame; the app-open ad loads 1.5 s after the first
// frame). Every screen starts hidden but the one of `Launch`. One timeline keeps, in order, what
// the services were asked and told ("ads_load_banner size=BANNER position=bottom",
// "analytics_event event=show_interstitial_ads _available=True _placement=StartNormalMode",
// "app_open_show"), the mixer's snapshot moves ("snapshot snapPlay 1"), the sources started
// ("play AudioClick click") and the screens and hint texts shown and hidden ("MainPanel hidden").
// Set the scene up through the fields and `game.platform` before Start().
struct MenuWorld {
    HeadlessGame game;
    std::vector<std::string> timeline;
    // Runs after each timeline entry: lets a test look at the game at that moment.
    std::function<void(std::string_view)> onEntry;
    // Adds a test's own objects to the scene, after the game's.
    std::function<void(platform::Scene&)> extra;

    Launch launch = Launch::Menu;
    bool withCamera = true;
    platform::SpriteRef bgSprite = Sprite("BG/BG1", 10.8f, 19.2f);
    platform::SpriteRef steamSprite = Sprite("Steam", 12.0f, 6.0f);
    platform::AudioMixerSnapshotRef snapPlay = Snapshot("snapPlay");
    platform::AudioMixerSnapshotRef snapDIY = Snapshot("snapDIY");

    AudioManager* audio = nullptr;
    FirebaseManager* firebase = nullptr;
    IronSourceDemoScript* ads = nullptr;
    OpenAdsManager* openAds = nullptr;
    GameplayManager* gameplay = nullptr;
    UIManager* ui = nullptr;
    platform::Camera* camera = nullptr;
    platform::SpriteRenderer* bgGameplay = nullptr;
    platform::SpriteRenderer* steam = nullptr;
    std::vector<platform::UiImage*> bgImages;

    LoaddingPanel* loading = nullptr;
    platform::UiImage* iconCup = nullptr;
    MainPanel* menu = nullptr;
    platform::UiButton* buttonPlay = nullptr;
    platform::UiButton* buttonDIY = nullptr;
    platform::UiButton* buttonMusic = nullptr;
    platform::UiButton* buttonVibration = nullptr;
    platform::UiImage* iconOnMusic = nullptr;
    platform::UiImage* iconOffMusic = nullptr;
    platform::UiImage* iconOnVibration = nullptr;
    platform::UiImage* iconOffVibration = nullptr;
    SelectDrinkPanel* selectDrink = nullptr;
    GameplayPanel* gameplayPanel = nullptr;
    platform::SceneObject* textStep2 = nullptr;
    platform::SceneObject* textStep3 = nullptr;
    DIYPanel* diy = nullptr;
    ListWaterPanel* listWater = nullptr;
    ShakePanel* shake = nullptr;

    static platform::SpriteRef Sprite(std::string name, float width, float height) {
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->name = std::move(name);
        sprite->size = {width, height};
        return sprite;
    }
    static platform::AudioMixerSnapshotRef Snapshot(std::string name) {
        return std::make_shared<platform::AudioMixerSnapshot>(platform::AudioMixerSnapshot{std::move(name)});
    }

    MenuWorld() {
        game.platform.clock.SetRate(kFps);
        game.platform.adNetwork.loadLatency = 0.0;
        auto record = [this](std::string_view type, const services::ServiceFields& fields) {
            std::string entry(type);
            for (const auto& [name, value] : fields) entry += " " + name + "=" + value;
            Add(std::move(entry));
        };
        game.platform.adNetwork.SetObserver(record);
        game.platform.appOpenAds.SetObserver(record);
        game.platform.analytics.SetObserver(record);
        game.platform.audio.SetObserver([this](const headless::RecordingAudio::Event& e) {
            using Kind = headless::RecordingAudio::Kind;
            std::ostringstream value;
            value << e.value;
            if (e.kind == Kind::Snapshot) Add("snapshot " + e.clip + " " + value.str());
            if (e.kind == Kind::Play) Add("play " + e.source + " " + e.clip);
        });
    }
    // The scene goes down after the timeline and the test's locals: nothing it says on the way
    // (screens hiding, the banner asked for again) may reach them.
    ~MenuWorld() {
        onEntry = nullptr;
        for (ActivationProbe* probe : probes_) probe->tell = nullptr;
        game.platform.adNetwork.SetObserver(nullptr);
        game.platform.appOpenAds.SetObserver(nullptr);
        game.platform.analytics.SetObserver(nullptr);
        game.platform.audio.SetObserver(nullptr);
    }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    void Add(std::string entry) {
        timeline.push_back(std::move(entry));
        if (onEntry) onEntry(timeline.back());
    }

    // Loads the scene; the first frame has not run yet.
    void Load() {
        game.Load([this](platform::Scene& s) { Build(s); });
    }
    // Loads the scene and runs its first frame, where the managers and screens start.
    void Start() {
        Load();
        game.Frames(1);
    }
    // Started and run to 2 s: analytics takes events and an interstitial is ready, so every
    // interstitial request shows up in the timeline with its placement.
    void StartAndSettle() {
        Start();
        RunTo(2.0);
        ASSERT_TRUE(firebase->FirebaseInitialized());
        ASSERT_TRUE(game.platform.adNetwork.IsInterstitialReady());
    }

    double Now() { return game.scene().time().realtimeSinceStartup; }
    // Runs frames until the real-time clock reads `seconds` (it reads a frame's start).
    void RunTo(double seconds) {
        while (Now() < seconds) game.Frames(1);
    }

    std::size_t Mark() const { return timeline.size(); }
    // Timeline entries from `mark` on that start with one of `prefixes`.
    std::vector<std::string> Since(std::size_t mark, std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < timeline.size(); ++i)
            for (std::string_view prefix : prefixes)
                if (timeline[i].starts_with(prefix)) {
                    out.push_back(timeline[i]);
                    break;
                }
        return out;
    }
    int Count(std::string_view entry) const {
        int n = 0;
        for (const std::string& e : timeline) n += e == entry ? 1 : 0;
        return n;
    }

    // The timeline entry of an interstitial request that the ad manager showed.
    static std::string Interstitial(std::string_view placement) {
        return "analytics_event event=show_interstitial_ads _available=True _placement=" +
               std::string(placement);
    }
    static inline const std::string kBanner = "ads_load_banner size=BANNER position=bottom";

private:
    platform::SceneObject& Object(platform::Scene& s, const char* name, platform::SceneObject* parent,
                                  bool active = true) {
        platform::SceneObject& o = s.CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
        o.SetActive(active);
        return o;
    }
    // A screen: hidden unless `shown`, with a probe that writes its showing and hiding.
    template <class Screen>
    Screen& AddScreen(platform::Scene& s, const char* name, platform::SceneObject& canvas, bool shown) {
        platform::SceneObject& o = Object(s, name, &canvas, shown);
        Probe(o);
        return o.AddComponent<Screen>();
    }
    void Probe(platform::SceneObject& o) {
        ActivationProbe& probe = o.AddComponent<ActivationProbe>();
        probe.tell = [this](std::string what) { Add(std::move(what)); };
        probes_.push_back(&probe);
    }
    platform::UiButton& Button(platform::Scene& s, const char* name, platform::SceneObject& parent) {
        platform::SceneObject& o = Object(s, name, &parent);
        o.AddComponent<platform::UiRect>();
        o.AddComponent<platform::UiImage>();
        return o.AddComponent<platform::UiButton>();
    }
    platform::UiImage& Image(platform::Scene& s, const char* name, platform::SceneObject& parent) {
        platform::SceneObject& o = Object(s, name, &parent);
        o.AddComponent<platform::UiRect>();
        return o.AddComponent<platform::UiImage>();
    }

    void Build(platform::Scene& s) {
        if (withCamera) {
            platform::SceneObject& eye = Object(s, "Main Camera", nullptr);
            eye.SetTag("MainCamera");
            eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
            camera = &eye.AddComponent<platform::Camera>();
            camera->orthographicSize = 10.0f;
        }

        platform::SceneObject& sound = Object(s, "AudioManager", nullptr);
        platform::AudioMixer& mixer = sound.AddComponent<platform::AudioMixer>();
        platform::AudioSource& click = Object(s, "AudioClick", &sound).AddComponent<platform::AudioSource>();
        click.clip = std::make_shared<platform::AudioClip>(platform::AudioClip{"click", 0.2f});
        audio = &sound.AddComponent<AudioManager>();
        audio->audioMixer = platform::RefTo(mixer);
        audio->audioClick = platform::RefTo(click);

        firebase = &Object(s, "FirebaseManager", nullptr).AddComponent<FirebaseManager>();
        ads = &Object(s, "IronSourceDemoScript", nullptr).AddComponent<IronSourceDemoScript>();
        ads->appKey = "0a1b2c3d4";
        openAds = &Object(s, "OpenAdsManager", nullptr).AddComponent<OpenAdsManager>();
        openAds->AD_UNIT_ID = "ca-app-pub-0000000000000000/0000000000";
        gameplay = &Object(s, "GameplayManager", nullptr).AddComponent<GameplayManager>();

        platform::SceneObject& world = Object(s, "BGGameplay", nullptr);
        bgGameplay = &world.AddComponent<platform::SpriteRenderer>();
        bgGameplay->sprite = bgSprite;
        steam = &Object(s, "Steam", nullptr).AddComponent<platform::SpriteRenderer>();
        steam->sprite = steamSprite;

        platform::SceneObject& canvas = Object(s, "Canvas", nullptr);

        loading = &AddScreen<LoaddingPanel>(s, "LoaddingPanel", canvas, launch == Launch::Loading);
        platform::SceneObject& loadingScreen = loading->gameObject();
        iconCup = &Image(s, "IconCup", loadingScreen);
        iconCup->fillAmount = 0.0f;
        loading->iconCup = platform::RefTo(*iconCup);

        menu = &AddScreen<MainPanel>(s, "MainPanel", canvas, launch == Launch::Menu);
        platform::SceneObject& menuScreen = menu->gameObject();
        buttonPlay = &Button(s, "ButtonPlay", menuScreen);
        buttonDIY = &Button(s, "ButtonDIY", menuScreen);
        platform::SceneObject& musicSwitch = Object(s, "Music", &menuScreen);
        buttonMusic = &Button(s, "ButtonMusic", musicSwitch);
        iconOnMusic = &Image(s, "IconOnMusic", musicSwitch);
        iconOffMusic = &Image(s, "IconOffMusic", musicSwitch);
        platform::SceneObject& vibrationSwitch = Object(s, "Vibration", &menuScreen);
        buttonVibration = &Button(s, "ButtonVibration", vibrationSwitch);
        iconOnVibration = &Image(s, "IconOnVibration", vibrationSwitch);
        iconOffVibration = &Image(s, "IconOffVibration", vibrationSwitch);
        menu->buttonPlay = platform::RefTo(*buttonPlay);
        menu->buttonDIY = platform::RefTo(*buttonDIY);
        menu->buttonMusic = platform::RefTo(*buttonMusic);
        menu->buttonVibration = platform::RefTo(*buttonVibration);
        menu->iconOnMusic = platform::RefTo(*iconOnMusic);
        menu->iconOffMusic = platform::RefTo(*iconOffMusic);
        menu->iconOnVibration = platform::RefTo(*iconOnVibration);
        menu->iconOffVibration = platform::RefTo(*iconOffVibration);
        menu->snapPlay = snapPlay;
        menu->snapDIY = snapDIY;
        menu->audioMixer = platform::RefTo(mixer);

        selectDrink = &AddScreen<SelectDrinkPanel>(s, "SelectDrinkPanel", canvas, false);
        gameplayPanel = &AddScreen<GameplayPanel>(s, "GameplayPanel", canvas, false);
        // The step hints as a DIY game leaves them: up, and outside the hidden screen so their
        // probes hear them go.
        textStep2 = &Object(s, "TextStep2", &canvas);
        textStep3 = &Object(s, "TextStep3", &canvas);
        Probe(*textStep2);
        Probe(*textStep3);
        gameplayPanel->textStep2 = textStep2->ref();
        gameplayPanel->textStep3 = textStep3->ref();
        for (const char* name : {"BGImage1", "BGImage2"})
            bgImages.push_back(&Image(s, name, gameplayPanel->gameObject()));
        diy = &AddScreen<DIYPanel>(s, "DIYPanel", canvas, false);
        listWater = &AddScreen<ListWaterPanel>(s, "ListWaterPanel", canvas, false);
        shake = &AddScreen<ShakePanel>(s, "ShakePanel", canvas, false);

        ui = &Object(s, "UIManager", nullptr).AddComponent<UIManager>();
        ui->mainPanel = platform::RefTo(*menu);
        ui->selectDrinkPanel = platform::RefTo(*selectDrink);
        ui->gameplayPanel = platform::RefTo(*gameplayPanel);
        ui->dIYPanel = platform::RefTo(*diy);
        ui->listWaterPanel = platform::RefTo(*listWater);
        ui->shakePanel = platform::RefTo(*shake);
        for (platform::UiImage* image : bgImages) ui->listBGGameplay.push_back(platform::RefTo(*image));
        ui->bgGameplay = platform::RefTo(*bgGameplay);
        ui->steam = platform::RefTo(*steam);

        if (extra) extra(s);
    }

    std::vector<ActivationProbe*> probes_;  // the scene owns them and outlives this list
};

}  // namespace menutest
