#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/GameplayManager.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "screens/ButtonBGInGameplay.h"
#include "screens/ButtonToppingGameplay.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/PopupUnlockToppings.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "telemetry/FirebaseManager.h"
#include "tests/support/HeadlessGame.h"

namespace gameplayscreentest {

// Frames of 1/8 s: tween times land exactly on frame boundaries.
constexpr double kFps = 8.0;
constexpr float kFrame = 0.125f;
// Toppings 0-5 and backgrounds 1-10. Topping 5 and background 10 have no assets.
constexpr int kToppings = 6;
constexpr int kBackgrounds = 10;
constexpr int kToppingWithoutAssets = 5;
constexpr int kBackgroundWithoutAssets = 10;

// A list button as the scene builds one: its rectangle, button and picture, the list button
// component, and a lock icon on a child.
template <class ListButton>
platform::TemplateRef ListButtonTemplate(const char* name) {
    return std::make_shared<platform::Template>(name, [](platform::SceneObject& o) {
        o.AddComponent<platform::UiRect>().sizeDelta = {120.0f, 120.0f};
        o.AddComponent<platform::UiButton>();
        auto& picture = o.AddComponent<platform::UiImage>();
        auto& button = o.AddComponent<ListButton>();
        platform::SceneObject& lock = o.scene().CreateObject("Lock", &o.transform());
        lock.AddComponent<platform::UiRect>().sizeDelta = {40.0f, 40.0f};
        auto& icon = lock.AddComponent<platform::UiImage>();
        icon.raycastTarget = false;
        button.iconLock = platform::RefTo(icon);
        if constexpr (std::is_same_v<ListButton, ButtonToppingGameplay>)
            button.imageTopping = platform::RefTo(picture);
        else
            button.spriteDemo = platform::RefTo(picture);
    });
}

// The gameplay screen in a small scene of its own, with the managers it talks to: the data store
// (6 toppings, 10 backgrounds), the drink controller and its pool, the screen manager with the
// screens that Back leads to (placeholders under a hidden holder: showing one sets its own flag
// and runs none of its code), the ad manager on the local ad network and analytics. The screen
// starts hidden, as at launch; ShowScreen() opens it as the drink screens do.
//
// The camera shows 20 units over 1920 pixels, so a unit is 96 screen pixels and the view's
// centre, the world origin, is empty space. Everything the services were asked and every
// interstitial request goes into one timeline: "inter GameplayPanel", "ads_destroy_banner",
// "analytics_event event=ui_appear screen_name=Gameplay name=UnlockTopping", ...
class GameplayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.platform.clock.SetRate(kFps);
        game.platform.adNetwork.loadLatency = 0.0;
        game.platform.adNetwork.showSeconds = 1.0;
        auto record = [this](std::string_view type, const services::ServiceFields& fields) {
            std::string entry(type);
            for (const auto& [name, value] : fields) entry += " " + name + "=" + value;
            timeline.push_back(entry);
        };
        game.platform.adNetwork.SetObserver(record);
        game.platform.analytics.SetObserver(record);
        Script();
        RegisterAssets();
        game.Load([this](platform::Scene& s) { Build(s); });
        ads->onShowInterRequest.Add(
            [this](std::string_view p) { timeline.push_back("inter " + std::string(p)); });
        // Analytics takes events and a rewarded video is loaded by then.
        RunFor(2.0f);
        ASSERT_TRUE(firebase->FirebaseInitialized());
    }

    // Scripts the services before the scene loads.
    virtual void Script() {}

    void RegisterAssets() {
        engine::ResourceRegistry& r = game.platform.resources;
        for (int id = 0; id < kToppings; ++id) {
            if (id == kToppingWithoutAssets) continue;
            const std::string base = "Topping/Topping " + std::to_string(id);
            r.Add(base + "/GameObject", std::make_shared<platform::Template>(
                                            "Topping " + std::to_string(id), [](platform::SceneObject& o) {
                                                o.AddComponent<platform::SpriteRenderer>();
                                            }));
            r.Add(base + "/UI", Sprite(base + " button"));
            r.Add(base + "/image", Sprite(base + " picture"));
        }
        for (int id = 1; id <= kBackgrounds; ++id)
            if (id != kBackgroundWithoutAssets)
                r.Add("BG/BG" + std::to_string(id), Sprite("BG" + std::to_string(id)));
    }

    static platform::SpriteRef Sprite(std::string name) {
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->name = std::move(name);
        sprite->size = {10.8f, 19.2f};
        return sprite;
    }

    platform::SceneObject& Child(platform::Scene& s, const char* name, platform::SceneObject& parent,
                                 platform::Vector3 world = {}, bool active = true) {
        platform::SceneObject& o = s.CreateObject(name, &parent.transform());
        o.transform().SetPosition(world);
        o.SetActive(active);
        return o;
    }
    platform::UiButton& Button(platform::Scene& s, const char* name, platform::SceneObject& parent,
                               platform::Vector3 world) {
        platform::SceneObject& o = Child(s, name, parent, world);
        o.AddComponent<platform::UiRect>().sizeDelta = {150.0f, 150.0f};
        o.AddComponent<platform::UiImage>();
        return o.AddComponent<platform::UiButton>();
    }

    void Build(platform::Scene& s) {
        platform::SceneObject& camera = s.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<platform::Camera>().orthographicSize = 10.0f;

        data = &s.CreateObject("DataManager").AddComponent<DataManager>();
        data->max_water = 1;
        data->max_topping = kToppings;
        data->max_bg = kBackgrounds;
        s.CreateObject("SmartPool").AddComponent<SmartPool>();
        firebase = &s.CreateObject("End_Making_Boba").AddComponent<FirebaseManager>();
        ads = &s.CreateObject("IronSourceDemoScript").AddComponent<IronSourceDemoScript>();
        ads->appKey = "0a1b2c3d4";
        s.CreateObject("EventSystem").AddComponent<platform::UiEventSystem>();

        platform::SceneObject& gameplayObject = s.CreateObject("GameplayManager");
        gameplay = &gameplayObject.AddComponent<GameplayManager>();
        gameplay->inputTopping =
            Child(s, "InputTopping", gameplayObject, {0.0f, 3.0f, 0.0f}).transform().ref();
        gameplayShakeHint = &Child(s, "ShakeToFillImage", gameplayObject, {}, false);
        gameplay->shakeToFillImage = gameplayShakeHint->ref();

        platform::SceneObject& backgroundObject = s.CreateObject("Background");
        background = &backgroundObject.AddComponent<platform::SpriteRenderer>();
        background->sprite = s.resources().LoadSprite("BG/BG1");

        platform::SceneObject& others = s.CreateObject("OtherScreens");
        others.SetActive(false);
        selectDrink = &Child(s, "SelectDrinkPanel", others, {}, false);
        listWater = &Child(s, "ListWaterPanel", others, {}, false);

        platform::SceneObject& uiObject = s.CreateObject("UIManager");
        ui = &uiObject.AddComponent<UIManager>();
        ui->bgGameplay = platform::RefTo(*background);
        ui->selectDrinkPanel = platform::RefTo(selectDrink->AddComponent<SelectDrinkPanel>());
        ui->listWaterPanel = platform::RefTo(listWater->AddComponent<ListWaterPanel>());

        BuildScreen(s);
        ui->gameplayPanel = platform::RefTo(*panel);
        gameplay->uiManager = platform::RefTo(*ui);
        gameplay->gameplayPanel = ui->gameplayPanel;
        gameplay->firebaseManager = platform::RefTo(*firebase);
    }

    void BuildScreen(platform::Scene& s) {
        screen = &s.CreateObject("GameplayPanel");
        screen->transform().SetPosition(kScreenPosition);
        screen->SetActive(false);
        panel = &screen->AddComponent<GameplayPanel>();

        panelCanHide = &Child(s, "PanelCanHide", *screen);
        panel->panelCanHide = panelCanHide->ref();
        buttonBack = &Button(s, "ButtonBack", *panelCanHide, {-4.5f, 8.5f, 0.0f});
        buttonTopping = &Button(s, "ButtonSelectTopping", *panelCanHide, {4.5f, -8.5f, 0.0f});
        buttonBG = &Button(s, "ButtonSelectBG", *panelCanHide, {-4.5f, -8.5f, 0.0f});
        panel->buttonBackToSelectLevel = platform::RefTo(*buttonBack);
        panel->buttonSelectTopping = platform::RefTo(*buttonTopping);
        panel->buttonSelectBG = platform::RefTo(*buttonBG);

        // The lists sit at the sides, in front of the cup; their content starts higher up.
        auto list = [&](const char* name, const char* contentName, float x) {
            platform::SceneObject& view = Child(s, name, *screen, {x, -1.0f, -1.0f});
            view.AddComponent<platform::UiRect>().sizeDelta = {160.0f, 0.0f};
            platform::SceneObject& content = Child(s, contentName, view, {x, 3.0f, -1.0f});
            view.AddComponent<platform::UiScrollView>().content =
                platform::RefTo(content.AddComponent<platform::UiRect>());
            content.AddComponent<platform::UiColumn>();
            return std::pair{&view, &content};
        };
        auto [toppingView, toppingContent] = list("ScrollViewTopping", "ContentTopping", 4.5f);
        auto [bgView, bgContent] = list("ScrollViewBG", "ContentBG", -4.5f);
        viewTopping = toppingView->GetComponent<platform::UiRect>();
        viewBG = bgView->GetComponent<platform::UiRect>();
        contentTopping = toppingContent;
        contentBG = bgContent;
        panel->scrollviewTopping = toppingView->transform().ref();
        panel->contentParrent = toppingContent->transform().ref();
        panel->prefabButtonTopping = ListButtonTemplate<ButtonToppingGameplay>("ButtonTopping");
        panel->scrollviewBG = bgView->transform().ref();
        panel->contentParrentBG = bgContent->transform().ref();
        panel->prefabButtonBG = ListButtonTemplate<ButtonBGInGameplay>("ButtonBG");

        screenShakeHint = &Child(s, "ShakeToFillImage", *screen, {}, false);
        panel->shakeToFillImage = screenShakeHint->ref();
        textStep2 = &Child(s, "TextStep2", *screen, {0.0f, 5.0f, 0.0f}, false);
        textStep2->AddComponent<platform::UiText>().text = "Hold to fill";
        textStep3 = &Child(s, "TextStep3", *screen, {0.0f, 5.0f, 0.0f}, false);
        textStep3->AddComponent<platform::UiText>().text = "Add toppings";
        panel->textStep2 = textStep2->ref();
        panel->textStep3 = textStep3->ref();
        hand = &Child(s, "Hand", *screen, {}, false);
        hand->AddComponent<platform::UiRect>();
        hand->AddComponent<platform::UiImage>().raycastTarget = false;
        panel->hand = hand->ref();

        BuildPopup(s);
    }

    void BuildPopup(platform::Scene& s) {
        popupObject = &Child(s, "PopupUnlockToppings", *screen, {}, false);
        popup = &popupObject->AddComponent<PopupUnlockToppings>();
        platform::SceneObject& black = Child(s, "BgBlack", *popupObject);
        black.AddComponent<platform::UiRect>().sizeDelta = {1080.0f, 1920.0f};
        bgBlack = &black.AddComponent<platform::UiImage>();
        bgBlack->alpha = 0.8f;
        window = &Child(s, "Window", *popupObject).transform();
        popupToppingPart = &Child(s, "Topping", window->gameObject());
        popupBGPart = &Child(s, "BG", window->gameObject());
        iconTopping = &popupToppingPart->AddComponent<platform::UiImage>();
        iconBG = &popupBGPart->AddComponent<platform::UiImage>();
        buttonVideo = &Button(s, "ButtonVideo", window->gameObject(), {0.0f, -2.0f, 0.0f});
        buttonX = &Button(s, "ButtonX", window->gameObject(), {3.0f, 3.0f, 0.0f});
        popup->iconTopping = platform::RefTo(*iconTopping);
        popup->iconBG = platform::RefTo(*iconBG);
        popup->topping = popupToppingPart->ref();
        popup->bg = popupBGPart->ref();
        popup->button = platform::RefTo(*buttonVideo);
        popup->buttonX = platform::RefTo(*buttonX);
        popup->popup = window->ref();
        popup->bgBlack = platform::RefTo(*bgBlack);
        panel->popupUnlockToppings = platform::RefTo(*popup);
    }

    // Opens the screen as the drink screens do and runs its first frame.
    void ShowScreen() {
        ui->ActiveGameplayPanel();
        Frames(1);
    }
    // A drink in progress, so toppings go into the cup and the end of the game is reported.
    void StartDrink(bool normal) {
        gameplay->modePlayNormal = normal;
        gameplay->normalBack = normal;
        gameplay->ClearListCountTopping();
    }

    void Frames(std::int64_t n = 1) { game.Frames(n); }
    void RunFor(float seconds) { Frames(static_cast<std::int64_t>(seconds / kFrame + 0.5f)); }
    // Runs frames until `done` holds after one; the number of frames run, or -1 after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            Frames();
            if (done()) return n;
        }
        return -1;
    }

    // A finger down and up again at a world point, one frame each.
    void Tap(platform::Vector3 world) {
        const platform::Vector2 at = platform::UiEventSystem::WorldToScreen(game.scene(), world);
        game.platform.input.PointerDown(at);
        Frames(1);
        game.platform.input.PointerUp();
        Frames(1);
    }

    std::size_t Mark() const { return timeline.size(); }
    // Timeline entries from `mark` on that start with `prefix`.
    std::vector<std::string> Since(std::size_t mark, std::string_view prefix = "") const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < timeline.size(); ++i)
            if (timeline[i].starts_with(prefix)) out.push_back(timeline[i]);
        return out;
    }
    // Interstitial placements requested from `mark` on.
    std::vector<std::string> Inters(std::size_t mark) const {
        std::vector<std::string> out;
        for (const std::string& entry : Since(mark, "inter ")) out.push_back(entry.substr(6));
        return out;
    }
    // Position of the first entry from `mark` on that starts with `prefix`, or -1.
    int IndexOf(std::size_t mark, std::string_view prefix) const {
        for (std::size_t i = mark; i < timeline.size(); ++i)
            if (timeline[i].starts_with(prefix)) return static_cast<int>(i);
        return -1;
    }

    ButtonToppingGameplay& ToppingButton(int id) {
        return *panel->listButtonToppings.at(static_cast<std::size_t>(id));
    }
    ButtonBGInGameplay& BGButton(int id) {
        return *panel->listButtonBGs.at(static_cast<std::size_t>(id - 1));
    }
    static bool Locked(const platform::Ref<platform::UiImage>& icon) { return icon->enabled; }
    platform::SpriteRef Asset(const std::string& path) { return game.scene().resources().LoadSprite(path); }

    static constexpr platform::Vector3 kScreenPosition{0.5f, 1.0f, 0.0f};
    static constexpr platform::Vector3 kEmptySpace{0.0f, 0.0f, 0.0f};

    // Before the game: the screen still talks to the services while the engine tears it down.
    std::vector<std::string> timeline;
    HeadlessGame game;

    DataManager* data = nullptr;
    FirebaseManager* firebase = nullptr;
    IronSourceDemoScript* ads = nullptr;
    GameplayManager* gameplay = nullptr;
    UIManager* ui = nullptr;
    platform::SpriteRenderer* background = nullptr;
    platform::SceneObject* gameplayShakeHint = nullptr;
    platform::SceneObject* selectDrink = nullptr;
    platform::SceneObject* listWater = nullptr;

    platform::SceneObject* screen = nullptr;
    GameplayPanel* panel = nullptr;
    platform::SceneObject* panelCanHide = nullptr;
    platform::UiButton* buttonBack = nullptr;
    platform::UiButton* buttonTopping = nullptr;
    platform::UiButton* buttonBG = nullptr;
    platform::UiRect* viewTopping = nullptr;
    platform::UiRect* viewBG = nullptr;
    platform::SceneObject* contentTopping = nullptr;
    platform::SceneObject* contentBG = nullptr;
    platform::SceneObject* screenShakeHint = nullptr;
    platform::SceneObject* textStep2 = nullptr;
    platform::SceneObject* textStep3 = nullptr;
    platform::SceneObject* hand = nullptr;

    platform::SceneObject* popupObject = nullptr;
    PopupUnlockToppings* popup = nullptr;
    platform::UiImage* bgBlack = nullptr;
    platform::Transform* window = nullptr;
    platform::SceneObject* popupToppingPart = nullptr;
    platform::SceneObject* popupBGPart = nullptr;
    platform::UiImage* iconTopping = nullptr;
    platform::UiImage* iconBG = nullptr;
    platform::UiButton* buttonVideo = nullptr;
    platform::UiButton* buttonX = nullptr;
};

}  // namespace gameplayscreentest
