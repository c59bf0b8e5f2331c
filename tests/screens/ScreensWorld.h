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
#include "tests/support/HeadlessGame.h"

namespace screenstest {

// Teas with pictures in the resources; a tea index from here on has none.
constexpr int kTeasWithPictures = 10;
constexpr int kLiquidButtons = 5;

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

// The screens of the drink carousel and of the DIY mode on the headless engine, with the real
// managers behind them (data, analytics, ads, gameplay, screen manager) and the main menu and
// the gameplay screen as plain screens without content. Every screen starts hidden, as in the
// game. Everything the screens set off goes into one timeline, in order:
//   "GameplayPanel shown", "SelectDrinkPanel hidden"        screens shown and hidden
//   "ShowInter StartNormalMode"                              interstitial requests
//   "TOTAL_DRINK=5"                                          counters written to the store
//   "Last_Type_Drink=0007"                                   user properties
//   "Make_Boba(Mode=Play, Type=0007, Method=drink_button)"   analytics events
//   "game Play tea 7", "background BG5"                      a game started, the background set
// The last two have no call of their own to hear, so they are read at every other entry and
// written when they changed, just before the entry that noticed it.
// The ad network never fills an interstitial, so no advertisement's own reports get in the way.
struct ScreensWorld {
    HeadlessGame game;
    DataManager* data = nullptr;
    FirebaseManager* firebase = nullptr;
    IronSourceDemoScript* ads = nullptr;
    GameplayManager* gameplay = nullptr;
    UIManager* ui = nullptr;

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
        for (int k = 0; k < kTeasWithPictures; ++k)
            AddSprite("Drink/Drink " + std::to_string(k) + "/UI", "tea " + std::to_string(k),
                      {1.0f + 0.25f * static_cast<float>(k), 2.0f});
        AddSprite("BG/BG5", "BG5", {10.8f, 19.2f});
        game.platform.adNetwork.interstitialLoadFails = true;

        game.platform.analytics.SetObserver([this](std::string_view type, const services::ServiceFields& f) {
            if (type == "user_property") Note(f.at(0).second + "=" + f.at(1).second);
            if (type != "analytics_event") return;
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

    // Builds the scene with `teas` teas in the catalogue, lets `adjust` change the wiring, and
    // runs until analytics takes events.
    void Load(int teas = kTeasWithPictures, const std::function<void()>& adjust = {}) {
        game.Load([this, teas, &adjust](platform::Scene& s) {
            Build(s, teas);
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

    void AddSprite(const std::string& path, std::string name, platform::Vector2 size) {
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->name = std::move(name);
        sprite->size = size;
        game.platform.resources.Add(path, platform::SpriteRef(sprite));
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

    // A hidden object whose showing and hiding go into the timeline.
    platform::SceneObject& Screen(platform::Scene& s, const std::string& name) {
        platform::SceneObject& o = s.CreateObject(name);
        // Before the screen's own component, so its entry comes first.
        o.AddComponent<ActivationProbe>().told = [this, name](std::string_view what) {
            Note(name + std::string(what));
        };
        o.SetActive(false);
        return o;
    }
    static platform::SceneObject& Child(platform::Scene& s, const std::string& name,
                                        platform::SceneObject& parent, platform::Vector3 local = {}) {
        platform::SceneObject& o = s.CreateObject(name, &parent.transform());
        o.transform().SetLocalPosition(local);
        return o;
    }
    static platform::UiButton& ButtonOn(platform::SceneObject& o) {
        o.AddComponent<platform::UiRect>();
        return o.AddComponent<platform::UiButton>();
    }
    static platform::UiImage& ImageOn(platform::SceneObject& o) {
        o.AddComponent<platform::UiRect>();
        return o.AddComponent<platform::UiImage>();
    }

    void Build(platform::Scene& s, int teas) {
        data = &s.CreateObject("DataManager").AddComponent<DataManager>();
        data->max_water = teas;
        firebase = &s.CreateObject("BobaDrinkEnded").AddComponent<FirebaseManager>();
        firebase->levelStartToken = "k3x9qa";
        ads = &s.CreateObject("IronSourceDemoScript").AddComponent<IronSourceDemoScript>();
        ads->appKey = "0a1b2c3d4";
        gameplay = &s.CreateObject("GameplayManager").AddComponent<GameplayManager>();
        ui = &s.CreateObject("UIManager").AddComponent<UIManager>();

        platform::SceneObject& bg = s.CreateObject("BGGameplay");
        background = &bg.AddComponent<platform::SpriteRenderer>();
        ui->bgGameplay = platform::RefTo(*background);
        backgroundMirror = &ImageOn(s.CreateObject("BGMirror"));
        ui->listBGGameplay.push_back(platform::RefTo(*backgroundMirror));

        mainObject = &Screen(s, "MainPanel");
        ui->mainPanel = platform::RefTo(mainObject->AddComponent<MainPanel>());

        BuildCarousel(s);

        gameplayObject = &Screen(s, "GameplayPanel");
        auto& gameplayPanel = gameplayObject->AddComponent<GameplayPanel>();
        ui->gameplayPanel = platform::RefTo(gameplayPanel);
        textStep2 = &Screen(s, "TextStep2");
        textStep2->transform().SetParent(&gameplayObject->transform(), false);
        gameplayPanel.textStep2 = textStep2->ref();
        gameplayPanel.panelCanHide = Child(s, "PanelCanHide", *gameplayObject).ref();
        platform::SceneObject& hand = Child(s, "Hand", *gameplayObject);
        hand.SetActive(false);
        gameplayPanel.hand = hand.ref();

        BuildList(s);
        BuildSlots(s);
    }

    void BuildCarousel(platform::Scene& s) {
        selectObject = &Screen(s, "SelectDrinkPanel");
        // Off the origin, so world and local positions differ.
        selectObject->transform().SetPosition({0.5f, 1.0f, 0.0f});
        select = &selectObject->AddComponent<SelectDrinkPanel>();
        buttonDrink = &ButtonOn(Child(s, "ButtonDrink", *selectObject, {0.0f, -6.0f, 0.0f}));
        buttonNext = &ButtonOn(Child(s, "ButtonNext", *selectObject, {4.0f, -3.0f, 0.0f}));
        buttonBack = &ButtonOn(Child(s, "ButtonBack", *selectObject, {-4.0f, -3.0f, 0.0f}));
        buttonBackToMain = &ButtonOn(Child(s, "ButtonBackToMain", *selectObject, {-4.0f, 8.0f, 0.0f}));
        select->buttonDrink = platform::RefTo(*buttonDrink);
        select->buttonNext = platform::RefTo(*buttonNext);
        select->buttonBack = platform::RefTo(*buttonBack);
        select->buttonBackToMain = platform::RefTo(*buttonBackToMain);
        const std::array<std::pair<const char*, float>, 3> places{
            {{"WaterBack", -3.0f}, {"Water", 0.0f}, {"WaterNext", 3.0f}}};
        for (std::size_t i = 0; i < places.size(); ++i) {
            platform::SceneObject& o =
                Child(s, places[i].first, *selectObject, {places[i].second, 0.0f, 0.0f});
            const float scale = i == 1 ? 2.0f : 0.2f;
            o.transform().SetLocalScale({scale, scale, scale});
            carousel[i] = &ImageOn(o);
        }
        select->imageWaterBack = platform::RefTo(*carousel[0]);
        select->imageWater = platform::RefTo(*carousel[1]);
        select->imageWaterNext = platform::RefTo(*carousel[2]);
        ui->selectDrinkPanel = platform::RefTo(*select);
    }

    void BuildList(platform::Scene& s) {
        listObject = &Screen(s, "ListWaterPanel");
        list = &listObject->AddComponent<ListWaterPanel>();
        listBack = &ButtonOn(Child(s, "ButtonBackToMain", *listObject));
        listOk = &ButtonOn(Child(s, "ButtonOk", *listObject));
        list->buttonBackToMain = platform::RefTo(*listBack);
        list->buttonOk = platform::RefTo(*listOk);
        list->spriteBG5 = s.resources().LoadSprite("BG/BG5");
        for (int i = 0; i < kLiquidButtons; ++i) {
            platform::SceneObject& o = Child(s, "Water " + std::to_string(i), *listObject);
            ButtonOn(o);
            auto& liquid = o.AddComponent<WaterInListWater>();
            liquid.iconWater = platform::RefTo(ImageOn(Child(s, "Icon", o)));
            platform::UiImage& mark = ImageOn(Child(s, "V", o));
            mark.enabled = false;
            liquid.iconV = platform::RefTo(mark);
            liquids.push_back(&liquid);
            list->waterInListWaters.push_back(platform::RefTo(liquid));
        }
        ui->listWaterPanel = platform::RefTo(*list);
    }

    void BuildSlots(platform::Scene& s) {
        slotsObject = &Screen(s, "DIYPanel");
        slots = &slotsObject->AddComponent<DIYPanel>();
        slotsBack = &ButtonOn(Child(s, "ButtonBackToMain", *slotsObject));
        slotsAdd = &ButtonOn(Child(s, "ButtonAddWaterDIY", *slotsObject));
        slots->buttonBackToMain = platform::RefTo(*slotsBack);
        slots->buttonAddWaterDIY = platform::RefTo(*slotsAdd);
        for (int i = 0; i < 3; ++i) {
            platform::SceneObject& o = Child(s, "Slot " + std::to_string(i), *slotsObject);
            ButtonOn(o);
            auto& slot = o.AddComponent<WaterDIY>();
            slot.imageWater = platform::RefTo(ImageOn(Child(s, "Water", o)));
            slotList.push_back(&slot);
            slots->waterDIYs.push_back(platform::RefTo(slot));
        }
        ui->dIYPanel = platform::RefTo(*slots);
    }

    std::vector<Watched> watched_;
    bool recording_ = true;
};

}  // namespace screenstest
