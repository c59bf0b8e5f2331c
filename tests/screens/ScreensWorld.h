#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "gameplay/GameplayManager.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "screens/DIYPanel.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/MainPanel.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "screens/WaterDIY.h"
#include "screens/WaterInListWater.h"
#include "telemetry/FirebaseManager.h"
#include "tests/support/SceneGame.h"

namespace screenstest {

// Teas with pictures in the resources; a tea index from here on has none.
constexpr int kTeasWithPictures = 10;

// Calls `told` with " shown" or " hidden" as its object is shown and hidden.
class ActivationProbe final : public platform::Component {
public:
    std::function<void(std::string_view)> told;

protected:
    void OnEnable() override {
        if (told) told(" shown");
    }
    void OnDisable() override {
        if (told) told(" hidden");
    }
};

// The game's scene as the scene's builders make it, without the loading screen, so that every
// screen starts hidden and stays so until a test shows it. The catalogue's teas are "tea 0" on,
// the first ten with a picture of their own size (tea k's is 1 + k / 4 units wide), and its
// backgrounds "BG1" on; the carousel stands off the origin, so world and local positions differ.
// Everything the screens set off goes into one timeline, in order:
//   "GameplayPanel shown", "SelectDrinkPanel hidden"        screens shown and hidden
//   "ShowInter StartNormalMode"                              interstitial requests
//   "TOTAL_DRINK=5"                                          counters written to the store
//   "Last_Type_Drink=0007"                                   user properties
//   "Make_Boba(Mode=Play, Type=0007, Method=drink_button)"   analytics events
//   "game Play tea 7", "background BG5"                      a game started, the background set
// The last two have no call of their own to hear, so they are read at every other entry and
// written when they changed, just before the entry that noticed it. The buttons' click reports
// are left out: they are the click feedback's, which has tests of its own.
// The ad network never fills an interstitial, so no advertisement's own reports get in the way.
struct ScreensWorld {
    static constexpr platform::Vector3 kCarouselAt{0.5f, 1.0f, 0.0f};

    SceneGame game;
    // The scene's own handles to its managers.
    const platform::Ref<DataManager>& data = game.built.data;
    const platform::Ref<FirebaseManager>& firebase = game.built.analytics;
    const platform::Ref<IronSourceDemoScript>& ads = game.built.ads;
    const platform::Ref<GameplayManager>& gameplay = game.built.gameplay;
    const platform::Ref<UIManager>& ui = game.built.screens;

    platform::SceneObject* mainObject = nullptr;
    platform::SceneObject* selectObject = nullptr;
    SelectDrinkPanel* select = nullptr;
    platform::UiButton* buttonDrink = nullptr;
    platform::UiButton* buttonNext = nullptr;
    platform::UiButton* buttonBack = nullptr;
    platform::UiButton* buttonBackToMain = nullptr;
    // The carousel's scene images, left to right as the scene places them.
    std::array<platform::UiImage*, 3> carousel{};

    platform::SceneObject* gameplayObject = nullptr;
    platform::SceneObject* textStep2 = nullptr;
    platform::SpriteRenderer* background = nullptr;
    platform::UiImage* backgroundMirror = nullptr;

    platform::SceneObject* listObject = nullptr;
    ListWaterPanel* list = nullptr;
    platform::UiButton* listBack = nullptr;
    platform::UiButton* listOk = nullptr;
    std::vector<WaterInListWater*> liquids;

    platform::SceneObject* slotsObject = nullptr;
    DIYPanel* slots = nullptr;
    platform::UiButton* slotsBack = nullptr;
    platform::UiButton* slotsAdd = nullptr;
    std::vector<WaterDIY*> slotList;

    std::vector<std::string> timeline;

    ScreensWorld() {
        game.platform.services.adNetwork.interstitialLoadFails = true;
        game.definition.parts.loadingScreen = false;
        // Heard before the screen's own component, so a screen's entry comes before what it does.
        game.definition.onScreenMade = [this](platform::SceneObject& screen) { Listen(screen); };

        game.platform.services.analytics.SetObserver(
            [this](std::string_view type, const services::ServiceFields& f) {
                if (type == "user_property") Note(f.at(0).second + "=" + f.at(1).second);
                if (type != "analytics_event" || f.at(0).second == "button_click") return;
                std::string line = f.at(0).second + "(";
                for (std::size_t i = 1; i < f.size(); ++i)
                    line += (i > 1 ? ", " : "") + f[i].first + "=" + f[i].second;
                Note(line + ")");
            });
        game.platform.preferences.SetObserver([this](headless::MemoryPreferenceStore::Change change,
                                                     std::string_view key,
                                                     const headless::MemoryPreferenceStore::Value* value) {
            static constexpr std::array<std::string_view, 4> kCounters{"LEVEL_START", "LEVEL_START_PLAYMODE",
                                                                       "LEVEL_START_DIYMODE", "TOTAL_DRINK"};
            if (change != headless::MemoryPreferenceStore::Change::Write || value == nullptr) return;
            if (std::find(kCounters.begin(), kCounters.end(), key) == kCounters.end()) return;
            Note(std::string(key) + "=" + std::to_string(std::get<int>(*value)));
        });
    }
    // The engine tears the scene down after the members below are gone: stop listening first.
    ~ScreensWorld() { recording_ = false; }
    ScreensWorld(const ScreensWorld&) = delete;
    ScreensWorld& operator=(const ScreensWorld&) = delete;

    // Builds the scene with `teas` teas in the catalogue, lets `adjust` change the scene before
    // anything in it is created, and runs until analytics takes events.
    void Load(int teas = kTeasWithPictures, const std::function<void()>& adjust = {}) {
        UseCatalogue(teas);
        game.LoadScene([this, &adjust](platform::Scene&) {
            Find();
            selectObject->transform().SetPosition(kCarouselAt);
            if (adjust) adjust();
        });
        for (int n = 0; n < 600 && !firebase->FirebaseInitialized(); ++n) game.Frames(1);
        ASSERT_TRUE(firebase->FirebaseInitialized());
        ads->onShowInterRequest.Add(
            [this](std::string_view placement) { Note("ShowInter " + std::string(placement)); });
        Watch([this] {
            if (!gameplay->drinkButtonTrue) return std::string("none");
            return std::string(gameplay->modePlayNormal ? "game Play" : "game Diy") + " tea " +
                   std::to_string(gameplay->indexTeaCurrent);
        });
        Watch([this] {
            return background->sprite ? "background " + background->sprite->name : std::string("none");
        });
        timeline.clear();
    }

    void Frames(std::int64_t n = 1) { game.Frames(n); }
    // Presses a button as a tap would; false when it did not take the tap.
    static bool Tap(platform::UiButton* button) { return button->Click(); }

    void ShowCarousel() {
        ui->ActiveSelectDrinkPanel();
        Frames(1);
    }
    void ShowList() {
        ui->ActiveListWaterPanel(true);
        Frames(1);
    }

    // The teas the player sees on the carousel, left to right: "6 7 8"; "-" for a picture that
    // is missing.
    std::string Strip() const {
        std::array<platform::UiImage*, 3> seen = carousel;
        std::sort(seen.begin(), seen.end(), [](const platform::UiImage* a, const platform::UiImage* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        std::string out;
        for (const platform::UiImage* image : seen) {
            if (!out.empty()) out += " ";
            out += image->sprite ? image->sprite->name.substr(4) : std::string("-");
        }
        return out;
    }

    // Entries of the timeline that start with `prefix`.
    std::vector<std::string> Only(std::string_view prefix) {
        Flush();
        std::vector<std::string> out;
        for (const std::string& line : timeline)
            if (line.starts_with(prefix)) out.push_back(line);
        return out;
    }
    std::vector<std::string> Timeline() {
        Flush();
        return timeline;
    }

    // The integer stored under `key`, or -1 when there is none.
    int StoredInt(std::string_view key) const {
        const auto& values = game.platform.preferences.values();
        const auto it = values.find(key);
        return it == values.end() ? -1 : std::get<int>(it->second);
    }
    void Store(std::string_view key, int value) { game.platform.preferences.SetInt(key, value); }

private:
    struct Watched {
        std::function<std::string()> read;
        std::string last;
    };

    // The catalogue of `teas` teas, of which the resources hold the first ten's pictures, sized
    // so that each tea's picture tells itself from the others; registered.
    void UseCatalogue(int teas) {
        constexpr int kToppings = 3;
        constexpr int kBackgrounds = 9;
        game.definition.catalogue = SceneGame::SmallCatalogue(teas, kToppings, kBackgrounds);
        game.content.catalogue =
            SceneGame::SmallCatalogue(std::min(teas, kTeasWithPictures), kToppings, kBackgrounds);
        game.RegisterResources();
        for (int k = 0; k < std::min(teas, kTeasWithPictures); ++k) {
            auto sprite = std::make_shared<platform::Sprite>();
            sprite->name = "tea " + std::to_string(k);
            sprite->size = {1.0f + 0.25f * static_cast<float>(k), 2.0f};
            game.platform.resources.Add("Drink/Drink " + std::to_string(k) + "/UI",
                                        platform::SpriteRef(sprite));
        }
    }

    void Find() {
        background = ui->bgGameplay.get();
        backgroundMirror = ui->listBGGameplay.at(0).get();
        mainObject = &ui->mainPanel->gameObject();

        select = ui->selectDrinkPanel.get();
        selectObject = &select->gameObject();
        buttonDrink = select->buttonDrink.get();
        buttonNext = select->buttonNext.get();
        buttonBack = select->buttonBack.get();
        buttonBackToMain = select->buttonBackToMain.get();
        carousel = {select->imageWaterBack.get(), select->imageWater.get(), select->imageWaterNext.get()};

        GameplayPanel& gameplayPanel = *ui->gameplayPanel;
        gameplayObject = &gameplayPanel.gameObject();
        textStep2 = gameplayPanel.textStep2.get();
        Listen(*textStep2);

        list = ui->listWaterPanel.get();
        listObject = &list->gameObject();
        listBack = list->buttonBackToMain.get();
        listOk = list->buttonOk.get();
        for (const auto& liquid : list->waterInListWaters) liquids.push_back(liquid.get());

        slots = ui->dIYPanel.get();
        slotsObject = &slots->gameObject();
        slotsBack = slots->buttonBackToMain.get();
        slotsAdd = slots->buttonAddWaterDIY.get();
        for (const auto& slot : slots->waterDIYs) slotList.push_back(slot.get());
    }

    void Watch(std::function<std::string()> read) {
        std::string now = read();
        watched_.push_back(Watched{std::move(read), std::move(now)});
    }
    void Flush() {
        for (Watched& w : watched_) {
            std::string now = w.read();
            if (now == w.last) continue;
            w.last = now;
            timeline.push_back(std::move(now));
        }
    }
    void Note(std::string line) {
        if (!recording_) return;
        Flush();
        timeline.push_back(std::move(line));
    }

    // Writes the object's showing and hiding into the timeline.
    void Listen(platform::SceneObject& o) {
        o.AddComponent<ActivationProbe>().told = [this, name = o.name()](std::string_view what) {
            Note(name + std::string(what));
        };
    }

    std::vector<Watched> watched_;
    bool recording_ = true;
};

}  // namespace screenstest
