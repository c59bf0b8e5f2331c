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
#include "tests/support/SceneGame.h"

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
// main menu (the loading screen done).
enum class Launch { Loading, Menu };

// The game's scene as the scene's builders make it, on the local services (ad loads answer in
// the next frame; the app-open ad loads 1.5 s after the first frame). Every screen starts hidden
// but the one of `Launch`; without the loading screen it is not built at all. One timeline keeps,
// in order, what the services were asked and told ("ads_load_banner size=BANNER position=bottom",
// "analytics_event event=show_interstitial_ads _available=True _placement=StartNormalMode",
// "app_open_show"), the mixer's snapshot moves ("snapshot Play 1"), the sources started
// ("play Click Click") and the screens and hint texts shown and hidden ("MainPanel hidden").
// Set the scene up through the fields and `game.platform` before Start().
struct MenuWorld {
    SceneGame game;
    std::vector<std::string> timeline;
    // Runs after each timeline entry: lets a test look at the game at that moment.
    std::function<void(std::string_view)> onEntry;
    // Adds a test's own objects to the scene, after the game's, or changes the game's.
    std::function<void(platform::Scene&)> extra;

    Launch launch = Launch::Menu;
    bool withCamera = true;
    // The pictures of the gameplay background and the steam, of sizes of their own so that each
    // is seen fitted to its own sprite.
    platform::SpriteRef bgSprite = Sprite("BG/BG1", 10.8f, 19.2f);
    platform::SpriteRef steamSprite = Sprite("Steam", 12.0f, 6.0f);

    // The scene's own handles to its managers.
    const platform::Ref<AudioManager>& audio = game.built.audio;
    const platform::Ref<FirebaseManager>& firebase = game.built.analytics;
    const platform::Ref<IronSourceDemoScript>& ads = game.built.ads;
    const platform::Ref<OpenAdsManager>& openAds = game.built.openAds;
    const platform::Ref<GameplayManager>& gameplay = game.built.gameplay;
    const platform::Ref<UIManager>& ui = game.built.screens;
    const platform::Ref<platform::Camera>& camera = game.built.camera;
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

    MenuWorld() {
        game.platform.clock.SetRate(kFps);
        game.platform.services.adNetwork.loadLatency = 0.0;
        auto record = [this](std::string_view type, const services::ServiceFields& fields) {
            std::string entry(type);
            for (const auto& [name, value] : fields) entry += " " + name + "=" + value;
            Add(std::move(entry));
        };
        game.platform.services.adNetwork.SetObserver(record);
        game.platform.services.appOpenAds.SetObserver(record);
        game.platform.services.analytics.SetObserver(record);
        game.platform.audio.SetObserver([this](const headless::RecordingAudio::Event& e) {
            using Kind = headless::RecordingAudio::Kind;
            std::ostringstream value;
            value << e.value;
            if (e.kind == Kind::Snapshot) Add("snapshot " + e.clip + " " + value.str());
            if (e.kind == Kind::Play) Add("play " + e.source + " " + e.clip);
        });
        // Each screen is heard before it acts on being shown.
        game.definition.onScreenMade = [this](platform::SceneObject& screen) { Probe(screen); };
    }
    // The scene goes down after the timeline and the test's locals: nothing it says on the way
    // (screens hiding, the banner asked for again) may reach them.
    ~MenuWorld() {
        onEntry = nullptr;
        for (ActivationProbe* probe : probes_) probe->tell = nullptr;
        game.platform.services.adNetwork.SetObserver(nullptr);
        game.platform.services.appOpenAds.SetObserver(nullptr);
        game.platform.services.analytics.SetObserver(nullptr);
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
        game.definition.parts.camera = withCamera;
        game.definition.parts.loadingScreen = launch == Launch::Loading;
        game.Build([this](platform::Scene& s) {
            Find(s);
            if (launch == Launch::Menu) menu->gameObject().SetActive(true);
            bgGameplay->sprite = bgSprite;
            steam->sprite = steamSprite;
            LeaveTheHintsUp();
            if (extra) extra(s);
        });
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
        ASSERT_TRUE(game.platform.services.adNetwork.IsInterstitialReady());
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
    // A probe that writes the object's showing and hiding into the timeline.
    void Probe(platform::SceneObject& o) {
        ActivationProbe& probe = o.AddComponent<ActivationProbe>();
        probe.tell = [this](std::string what) { Add(std::move(what)); };
        probes_.push_back(&probe);
    }

    void Find(platform::Scene& s) {
        bgGameplay = ui->bgGameplay.get();
        steam = ui->steam.get();
        for (const auto& image : ui->listBGGameplay) bgImages.push_back(image.get());

        if (platform::SceneObject* screen = s.FindObject("LoaddingPanel")) {
            loading = screen->GetComponent<LoaddingPanel>();
            iconCup = loading->iconCup.get();
        }
        menu = ui->mainPanel.get();
        buttonPlay = menu->buttonPlay.get();
        buttonDIY = menu->buttonDIY.get();
        buttonMusic = menu->buttonMusic.get();
        buttonVibration = menu->buttonVibration.get();
        iconOnMusic = menu->iconOnMusic.get();
        iconOffMusic = menu->iconOffMusic.get();
        iconOnVibration = menu->iconOnVibration.get();
        iconOffVibration = menu->iconOffVibration.get();
        selectDrink = ui->selectDrinkPanel.get();
        gameplayPanel = ui->gameplayPanel.get();
        textStep2 = gameplayPanel->textStep2.get();
        textStep3 = gameplayPanel->textStep3.get();
        diy = ui->dIYPanel.get();
        listWater = ui->listWaterPanel.get();
        shake = ui->shakePanel.get();
    }

    // The step hints as a DIY game leaves them: up, and moved out of the hidden gameplay screen
    // onto the canvas so that their probes hear them go.
    void LeaveTheHintsUp() {
        platform::Transform* canvas = gameplayPanel->transform().parent();
        for (platform::SceneObject* hint : {textStep2, textStep3}) {
            hint->transform().SetParent(canvas);
            hint->SetActive(true);
            Probe(*hint);
        }
    }

    std::vector<ActivationProbe*> probes_;  // the scene owns them and outlives this list
};

}  // namespace menutest
