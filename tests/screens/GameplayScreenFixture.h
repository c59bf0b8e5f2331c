#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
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
#include "tests/support/SceneGame.h"

namespace gameplayscreentest {

// Frames of 1/8 s: tween times land exactly on frame boundaries.
constexpr double kFps = 8.0;
constexpr float kFrame = 0.125f;
// Toppings 0-5 and backgrounds 1-10. Topping 5 and background 10 have no assets.
constexpr int kToppings = 6;
constexpr int kBackgrounds = 10;
constexpr int kToppingWithoutAssets = 5;
constexpr int kBackgroundWithoutAssets = 10;

// The gameplay screen in the game's scene as the scene's builders make it, without the loading
// screen, so that it starts hidden as at launch; ShowScreen() opens it as the drink screens do.
// The catalogue has one tea, 6 toppings and 10 backgrounds, and the resources leave the last of
// each out. The screen stands off the origin, where the hold-to-pour hint points.
//
// The camera shows 20 units over 1920 pixels, so a unit is 96 screen pixels and the view's
// centre, the world origin, is empty space. Everything the services were asked and every
// interstitial request goes into one timeline: "inter GameplayPanel", "ads_destroy_banner",
// "analytics_event event=ui_appear screen_name=Gameplay name=UnlockTopping", ...
class GameplayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.platform.clock.SetRate(kFps);
        game.platform.services.adNetwork.loadLatency = 0.0;
        game.platform.services.adNetwork.showSeconds = 1.0;
        auto record = [this](std::string_view type, const services::ServiceFields& fields) {
            std::string entry(type);
            for (const auto& [name, value] : fields) entry += " " + name + "=" + value;
            timeline.push_back(entry);
        };
        game.platform.services.adNetwork.SetObserver(record);
        game.platform.services.analytics.SetObserver(record);
        Script();
        game.definition.parts.loadingScreen = false;
        game.definition.catalogue = SceneGame::SmallCatalogue(1, kToppings, kBackgrounds);
        // The topping and the background without assets are the catalogue's last.
        game.content.catalogue =
            SceneGame::SmallCatalogue(1, kToppingWithoutAssets, kBackgroundWithoutAssets - 1);
        game.Build([this](platform::Scene&) {
            Find();
            screen->transform().SetPosition(kScreenPosition);
        });
        ads->onShowInterRequest.Add(
            [this](std::string_view p) { timeline.push_back("inter " + std::string(p)); });
        // Analytics takes events and a rewarded video is loaded by then.
        RunFor(2.0f);
        ASSERT_TRUE(firebase->FirebaseInitialized());
    }

    // Scripts the services before the scene loads.
    virtual void Script() {}

    void Find() {
        background = ui->bgGameplay.get();
        gameplayShakeHint = gameplay->shakeToFillImage.get();
        selectDrink = &ui->selectDrinkPanel->gameObject();
        listWater = &ui->listWaterPanel->gameObject();

        panel = ui->gameplayPanel.get();
        screen = &panel->gameObject();
        panelCanHide = panel->panelCanHide.get();
        buttonBack = panel->buttonBackToSelectLevel.get();
        buttonTopping = panel->buttonSelectTopping.get();
        buttonBG = panel->buttonSelectBG.get();
        viewTopping = panel->scrollviewTopping->gameObject().GetComponent<platform::UiRect>();
        viewBG = panel->scrollviewBG->gameObject().GetComponent<platform::UiRect>();
        contentTopping = &panel->contentParrent->gameObject();
        contentBG = &panel->contentParrentBG->gameObject();
        screenShakeHint = panel->shakeToFillImage.get();
        textStep2 = panel->textStep2.get();
        textStep3 = panel->textStep3.get();
        hand = panel->hand.get();

        popup = panel->popupUnlockToppings.get();
        popupObject = &popup->gameObject();
        bgBlack = popup->bgBlack.get();
        window = popup->popup.get();
        popupToppingPart = popup->topping.get();
        popupBGPart = popup->bg.get();
        iconTopping = popup->iconTopping.get();
        iconBG = popup->iconBG.get();
        buttonVideo = popup->button.get();
        buttonX = popup->buttonX.get();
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
    SceneGame game;

    // The scene's own handles to its managers.
    const platform::Ref<DataManager>& data = game.built.data;
    const platform::Ref<FirebaseManager>& firebase = game.built.analytics;
    const platform::Ref<IronSourceDemoScript>& ads = game.built.ads;
    const platform::Ref<GameplayManager>& gameplay = game.built.gameplay;
    const platform::Ref<UIManager>& ui = game.built.screens;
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
