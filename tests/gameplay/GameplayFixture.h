#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/ShakePanel.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "screens/UIManager.h"
#include "tests/support/SceneGame.h"

namespace gameplaytest {

// Something that happened in the game, with the frame and the scaled time it happened at.
struct Event {
    std::string name;
    std::int64_t frame = 0;
    double time = 0.0;
};

struct MakeReport {
    ModePlay mode;
    int tea;
    std::string method;
};

struct EndReport {
    ModePlay mode;
    int tea;
    std::string method;
    std::string complete;
    std::string background;
    std::vector<int> counts;
};

// Stands in for the screen manager, the gameplay screen and the analytics manager the scene
// gave the drink, and keeps one timeline with what the engine's services saw (gravity, pool,
// physics bodies, sounds), so a test can read the order in which a drink did things. The shake
// screen request is passed on to the scene's screens so the DIY shake screen really shows.
class Recorder final : public platform::Component,
                       public UIManagerLink,
                       public GameplayPanelLink,
                       public FirebaseManagerLink {
public:
    std::vector<Event> events;
    std::vector<MakeReport> makeReports;
    std::vector<EndReport> endReports;
    std::vector<int> totals;
    platform::Ref<UIManagerLink> screens;
    // Runs after an event is recorded: lets a test look at the game at that moment.
    std::function<void(std::string_view)> onEvent;

    void Record(std::string name) {
        const platform::Time& t = scene().time();
        events.push_back(Event{name, t.frameCount, t.time});
        if (onEvent) onEvent(events.back().name);
    }

    void ActiveShakePanel() override {
        Record("ActiveShakePanel");
        if (UIManagerLink* s = screens.get()) s->ActiveShakePanel();
    }
    void SetPanelCanHide(bool active) override { Record(active ? "ShowPanelCanHide" : "HidePanelCanHide"); }
    void HideHand() override { Record("HideHand"); }
    void ShowStep2() override { Record("ShowStep2"); }
    void ShowStep3() override { Record("ShowStep3"); }
    void UnShowStep() override { Record("UnShowStep"); }
    void ActiveButtonSelectTopping(bool active) override {
        Record(active ? "ActiveButtonSelectTopping true" : "ActiveButtonSelectTopping false");
    }
    void Log_Make_Boba(ModePlay mode, int tea, std::string_view method) override {
        makeReports.push_back(MakeReport{mode, tea, std::string(method)});
        Record("Log_Make_Boba");
    }
    void Log_End_Making_Boba(ModePlay mode, int tea, std::string_view method, std::string_view complete,
                             std::string_view background, const std::vector<int>& counts) override {
        endReports.push_back(EndReport{mode, tea, std::string(method), std::string(complete),
                                       std::string(background), counts});
        Record("Log_End_Making_Boba " + std::string(complete));
    }
    void SetUserPropertyTotalDrink(int total) override {
        totals.push_back(total);
        Record("SetUserPropertyTotalDrink " + std::to_string(total));
    }
};

// Put on a scene object to hear it being shown and hidden.
class ActivationProbe final : public platform::Component {
public:
    platform::Ref<Recorder> recorder;

protected:
    void OnEnable() override { Tell(" shown"); }
    void OnDisable() override { Tell(" hidden"); }

private:
    void Tell(const char* what) {
        if (Recorder* r = recorder.get()) r->Record(gameObject().name() + what);
    }
};

// The game's real scene as the scene's builders make it (camera of 20 units, the cup "Spaceship"
// with its rim points, "ListTopping" and "InputTopping" at (0, 7) on the cup, the liquid, both
// shake detectors, the DIY shake screen), with the contracts that lead from the drink to the
// screens and analytics set to the recorder.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Load();
        Frames(1);
    }

    void Load() {
        game.Build([this](platform::Scene& s) { Build(s); });

        game.platform.physics.SetGravityObserver([this](platform::Vector2 g) {
            rec->Record("gravity " + std::to_string(g.x) + " " + std::to_string(g.y));
        });
        game.platform.physics.SetBodyObserver([this](const platform::Rigidbody2D& body, bool joined) {
            if (joined) rec->Record("body " + body.gameObject().name());
        });
        game.platform.audio.SetObserver([this](const headless::RecordingAudio::Event& e) {
            using Kind = headless::RecordingAudio::Kind;
            if (e.kind == Kind::PlayOneShot) rec->Record("sound " + e.source + " " + e.clip);
            if (e.kind == Kind::Mute) rec->Record("mute " + e.source);
            if (e.kind == Kind::Unmute) rec->Record("unmute " + e.source);
        });
        SmartPool* pool = game.built.pool.get();
        ASSERT_NE(pool, nullptr);
        pool->onSpawn.push_back([this](platform::SceneObject& o) { rec->Record("spawn " + o.name()); });
        pool->onDespawn.push_back([this](platform::SceneObject& o) { rec->Record("despawn " + o.name()); });
    }

    // After the scene's own build: the recorder takes the contracts the scene set to the screens
    // and analytics.
    void Build(platform::Scene& s) {
        const GameScene::Built& built = game.built;
        rec = &s.CreateObject("Recorder").AddComponent<Recorder>();
        UIManager* screens = built.screens.get();
        shakePanel = screens->shakePanel.get();
        shakeScreen = &shakePanel->gameObject();
        input = gameplay->inputTopping.get();
        hint = gameplay->shakeToFillImage.get();

        rec->screens = built.screens;
        gameplay->uiManager = platform::Ref<UIManagerLink>(*rec, rec);
        gameplay->gameplayPanel = platform::Ref<GameplayPanelLink>(*rec, rec);
        gameplay->firebaseManager = platform::Ref<FirebaseManagerLink>(*rec, rec);
        shakePanel->firebaseManager = platform::Ref<FirebaseManagerLink>(*rec, rec);
        shakeScreen->AddComponent<ActivationProbe>().recorder = platform::RefTo(*rec);
    }

    void Frames(std::int64_t n = 1) { game.Frames(n); }
    // Runs frames until `done` holds after one; the number of frames run, or -1 after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int n = 1; n <= limit; ++n) {
            Frames();
            if (done()) return n;
        }
        return -1;
    }
    double Now() { return game.scene().time().time; }
    void Accelerate(float x, float y, float z = 0.0f) { game.platform.input.SetAcceleration({x, y, z}); }

    platform::TemplateRef Topping(int id) {
        return game.scene().resources().LoadTemplate("Topping/Topping " + std::to_string(id) + "/GameObject");
    }
    void AddToppings(int count, int id) {
        const platform::TemplateRef t = Topping(id);
        for (int i = 0; i < count; ++i) gameplay->InputTopping(t, id);
    }
    // The tea poured to the top: the cup may tilt from here.
    void FillToTheTop() {
        ASSERT_GT(RunUntil([this] { return cup->canAcceleration; }), 0);
    }
    // The phone on its right side until the cup has drained and the drink is over.
    void DrinkToTheEnd() {
        Accelerate(1.0f, 0.0f);
        ASSERT_GT(RunUntil([this] { return detector->canShake; }), 0);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Event& e : rec->events) out.push_back(e.name);
        return out;
    }
    int Count(std::string_view prefix) const {
        return static_cast<int>(
            std::count_if(rec->events.begin(), rec->events.end(),
                          [prefix](const Event& e) { return e.name.starts_with(prefix); }));
    }
    const Event* First(std::string_view prefix) const {
        for (const Event& e : rec->events)
            if (e.name.starts_with(prefix)) return &e;
        return nullptr;
    }
    // Position of the first event starting with `prefix`, or -1.
    int IndexOf(std::string_view prefix) const {
        for (std::size_t i = 0; i < rec->events.size(); ++i)
            if (rec->events[i].name.starts_with(prefix)) return static_cast<int>(i);
        return -1;
    }

    static float Degrees(platform::Quaternion q) { return q.ViewAxisDegrees(); }

    SceneGame game;
    Recorder* rec = nullptr;
    // The scene's own handles to its managers.
    const platform::Ref<GameplayManager>& gameplay = game.built.gameplay;
    const platform::Ref<Spaceship>& cup = game.built.cup;
    const platform::Ref<WaterController>& water = game.built.water;
    const platform::Ref<ShakeDetectControll>& detector = game.built.shakeDetector;
    platform::SceneObject* shakeScreen = nullptr;
    ShakePanel* shakePanel = nullptr;
    platform::Transform* input = nullptr;
    platform::SceneObject* hint = nullptr;
};

}  // namespace gameplaytest
