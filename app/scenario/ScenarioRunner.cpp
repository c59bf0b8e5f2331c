#include "app/scenario/ScenarioRunner.h"

#include <cmath>
#include <memory>

#include "ads/IronSourceDemoScript.h"
#include "app/scenario/AdFinger.h"
#include "app/scenario/Monkey.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ServiceScript.h"
#include "app/scenario/TraceRecorder.h"
#include "app/scenario/UiReach.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

using Kind = ScenarioStep::Kind;

std::string Where(const Scenario& scenario, const ScenarioStep& step) {
    return scenario.file + ":" + std::to_string(step.line) + ": ";
}

// One session: the platform, the engine on it and the trace recorder in its scene.
class Session {
public:
    Session(const GameContent& content, const Scenario& scenario, TraceWriter& trace,
            InvariantChecker::Limits limits, ScenarioRunner::StoreOpener openStore,
            const std::function<bool(platform::Scene&)>& frameHook,
            const std::function<void(headless::HeadlessPlatform&)>& platformHook)
        : content_(content),
          trace_(trace),
          frameHook_(frameHook),
          platformHook_(platformHook),
          seed_(scenario.seed),
          openStore_(std::move(openStore)),
          checks_(limits),
          monkey_(scenario.seed),
          fps_(scenario.framesPerSecond) {}

    // Builds the game's scene; false when the durable store cannot be opened.
    bool Start(std::string& error) {
        std::unique_ptr<headless::HeadlessPlatform> platform = NewPlatform(error);
        if (!platform) return false;
        Launch(std::move(platform));
        return true;
    }

    // The game's first frame (every first-frame step, the services' start-up calls) runs after
    // the leading service lines and before every other step: on a phone no button can be pressed
    // before the scene has shown one frame.
    void Begin() { engine_->Frame(); }

    bool Play(const Scenario& scenario, const ScenarioStep& step, std::string& error);
    bool quit() const { return engine_->hasQuit(); }
    const std::optional<InvariantChecker::Failure>& failure() const { return checks_.failure(); }
    const std::vector<std::string>& monkeySteps() const { return monkeySteps_; }
    std::int64_t framesRun() const { return framesRun_; }
    // The last record; what the teardown of the scene does afterwards is not part of the run.
    void End() {
        TraceRecorder* recorder = recorder_.get();
        if (recorder == nullptr) return;
        recorder->Write("end").Int("frames", engine_->scene().time().frameCount + 1);
        recorder->Detach();
    }

private:
    // A platform whose preferences start from the durable store and write through to it, when the
    // run has one.
    std::unique_ptr<headless::HeadlessPlatform> NewPlatform(std::string& error) const {
        auto platform = std::make_unique<headless::HeadlessPlatform>(fps_);
        if (openStore_ && !openStore_(platform->preferences, error)) return nullptr;
        return platform;
    }
    // Builds the game's scene on `platform`, with the recorder in it.
    void Launch(std::unique_ptr<headless::HeadlessPlatform> platform) {
        platform_ = std::move(platform);
        GameResources::Register(content_, platform_->resources);
        platform_->services.remoteConfig.serverTemplate = content_.remoteTemplate;
        for (const std::vector<std::string>& words : scripted_) ServiceScript::Apply(words, *platform_);
        if (platformHook_) platformHook_(*platform_);
        engine_ = std::make_unique<engine::Engine>(platform_->backends(), seed_);
        engine_->Load([&](platform::Scene& scene) {
            recorder_ = platform::RefTo(scene.CreateObject("Trace").AddComponent<TraceRecorder>());
            recorder_->AttachBackends(*platform_, trace_, checks_);
            GameScene::Build(scene, content_);
        });
        recorder_->AttachGame();
        if (checks_.enabled()) checks_.Attach(engine_->scene());
        engine_->SetRenderHook([this](platform::Scene& scene) {
            ++framesRun_;
            if (TraceRecorder* recorder = recorder_.get()) recorder->AfterFrame();
            checks_.AfterFrame(scene);
            if (frameHook_ && !frameHook_(scene)) engine_->Quit();
        });
        engine_->SetQuitHook([this](platform::Scene&) { End(); });
    }
    // The player closes the game and opens it again on the same phone: the game quits, and a new
    // scene starts on a new platform with what the preference store held, the phone's date and
    // the services scripted so far. The game's clock starts again from zero.
    bool Restart(std::string& error);
    // Plays the step, by the group it belongs to (the groups of the scenario format).
    bool Perform(const Scenario& scenario, const ScenarioStep& step, GameplayManager* gameplay,
                 std::string& error);
    void PlayTime(const ScenarioStep& step);
    void PlayDevice(const ScenarioStep& step);
    // Turns the phone to `to` over `seconds`, one reading per frame, ending there.
    void Ramp(platform::Vector3 to, double seconds);
    void Shake(double g);
    bool PlayApplication(const ScenarioStep& step, std::string& error);
    bool PlayGame(const Scenario& scenario, const ScenarioStep& step, GameplayManager* gameplay,
                  std::string& error);
    bool Back(const Scenario& scenario, const ScenarioStep& step, GameplayManager* gameplay,
              std::string& error);
    void PlayScreenRequest(const ScenarioStep& step);
    void EnableChecks() {
        checks_.Enable();
        checks_.Attach(engine_->scene());
    }
    // Plays the monkey's actions, each as the scenario step it stands for, until `step`'s
    // seconds of frames have run or an invariant fails.
    bool PlayMonkey(const Scenario& scenario, const ScenarioStep& step, std::string& error);
    bool PlayTap(const Scenario& scenario, const ScenarioStep& step, std::string& error);
    bool TapButton(const Scenario& scenario, const ScenarioStep& step, std::string& error);
    bool TapEmpty(const Scenario& scenario, const ScenarioStep& step, std::string& error);
    // Presses at `from`, moves to `to` over `seconds`, one move per frame, and releases.
    void Drag(platform::Vector2 from, platform::Vector2 to, double seconds);
    // A finger down in one frame and up in the next, where the screen's event system sees them.
    void Tap(platform::Vector2 screen) {
        finger_.Down(*platform_, screen);
        Frames(1);
        finger_.Up(*platform_);
        Frames(1);
    }
    // A full-screen ad covers the whole screen, as a popup's backdrop covers what is under it:
    // a tap aimed at something of the game's is refused while one is up (true, with `error`).
    bool UnderAd(const Scenario& scenario, const ScenarioStep& step, const std::string& expected,
                 std::string& error) const {
        if (!AdFinger::Covered(*platform_)) return false;
        error = Where(scenario, step) + "expected " + expected + ", got '" + step.text +
                "': a full-screen ad covers the screen";
        return true;
    }
    // Over the cup, below the screens' buttons.
    platform::Vector2 EmptySpot() const {
        return {static_cast<float>(platform_->device.screenWidth()) * 0.5f,
                static_cast<float>(platform_->device.screenHeight()) * 0.35f};
    }

    std::int64_t FramesFor(double seconds) const {
        return static_cast<std::int64_t>(std::ceil(seconds * fps_ - 1e-9));
    }
    // While the invariants are checked, the frames stop at the first one that breaks one.
    void Frames(std::int64_t n) {
        if (!checks_.enabled()) return engine_->RunFrames(n);
        for (std::int64_t i = 0; i < n && !failure() && !quit(); ++i) engine_->RunFrames(1);
    }

    const GameContent& content_;
    TraceWriter& trace_;
    const std::function<bool(platform::Scene&)>& frameHook_;  // the runner's, which outlives the session
    const std::function<void(headless::HeadlessPlatform&)>& platformHook_;  // likewise
    std::uint64_t seed_;
    ScenarioRunner::StoreOpener openStore_;
    // Every service line played, so that a restarted game meets the same services.
    std::vector<std::vector<std::string>> scripted_;
    // Declared before the engine, whose frames it checks.
    InvariantChecker checks_;
    Monkey monkey_;
    std::vector<std::string> monkeySteps_;
    std::int64_t framesRun_ = 0;  // over every restart
    // Declared before the engine, which runs on it.
    std::unique_ptr<headless::HeadlessPlatform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    platform::Ref<TraceRecorder> recorder_;
    AdFinger finger_;
    platform::Vector3 held_{0.0f, -1.0f, 0.0f};
    double fps_;
};

bool Session::Play(const Scenario& scenario, const ScenarioStep& step, std::string& error) {
    // The frame hook may have quit the game in the middle of a step that plays several.
    if (quit()) return true;
    recorder_->Step(step.text, step.line);
    // Looked up before every step, whatever it is, as the runner always has: a lookup can make
    // the manager, and what it makes when belongs to the trace.
    GameplayManager* gameplay = GameplayManager::Instance();
    const bool played = Perform(scenario, step, gameplay, error);
    // What the step did is in the trace however it ended, the bodies that joined last included.
    if (TraceRecorder* recorder = recorder_.get()) recorder->WriteJoins();
    if (!played) return false;
    if (const auto& failed = failure()) {
        error = Where(scenario, step) + "invariant '" + failed->invariant + "' failed at frame " +
                std::to_string(failed->frame) + " (seed " + std::to_string(seed_) + "): expected " +
                failed->detail + ", during '" + step.text + "'";
        return false;
    }
    if (!quit() && engine_->scene().time().frameCount > 0) {
        recorder_->CheckScreens();
        recorder_->CheckLiquid();
    }
    return true;
}

bool Session::Perform(const Scenario& scenario, const ScenarioStep& step, GameplayManager* gameplay,
                      std::string& error) {
    switch (step.kind) {
        case Kind::Frames:
        case Kind::Seconds:
        case Kind::Rate:
        case Kind::Probe:
            PlayTime(step);
            return true;
        case Kind::Accel:
        case Kind::Ramp:
        case Kind::Shake:
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::Date:
            PlayDevice(step);
            return true;
        case Kind::Pause:
        case Kind::Resume:
        case Kind::FocusGained:
        case Kind::FocusLost:
        case Kind::Quit:
        case Kind::Restart:
            return PlayApplication(step, error);
        case Kind::StartNormal:
        case Kind::StartDiy:
        case Kind::Topping:
        case Kind::Back:
            return PlayGame(scenario, step, gameplay, error);
        case Kind::Service:
            ServiceScript::Apply(step.words, *platform_);
            scripted_.push_back(step.words);
            return true;
        case Kind::Interstitial:
        case Kind::RewardVideo:
        case Kind::Banner:
            PlayScreenRequest(step);
            return true;
        case Kind::TapName:
        case Kind::TapAt:
        case Kind::TapEmpty:
        case Kind::Drag:
            return PlayTap(scenario, step, error);
        case Kind::Monkey:
            return PlayMonkey(scenario, step, error);
        case Kind::Check:
            EnableChecks();
            return true;
    }
    return true;
}

void Session::PlayTime(const ScenarioStep& step) {
    switch (step.kind) {
        case Kind::Frames:
            Frames(step.count);
            break;
        case Kind::Seconds:
            Frames(FramesFor(step.amount));
            break;
        case Kind::Rate:
            fps_ = step.amount;
            platform_->clock.SetRate(step.amount);
            break;
        case Kind::Probe:
            recorder_->SetProbeInterval(step.amount);
            break;
        default:
            break;
    }
}

void Session::PlayDevice(const ScenarioStep& step) {
    switch (step.kind) {
        case Kind::Accel:
            held_ = step.vector;
            platform_->input.SetAcceleration(held_);
            break;
        case Kind::Ramp:
            Ramp(step.vector, step.amount);
            break;
        case Kind::Shake:
            Shake(step.amount);
            break;
        case Kind::PointerDown:
            finger_.Down(*platform_, step.vector.xy());
            break;
        case Kind::PointerMove:
            finger_.Move(*platform_, step.vector.xy());
            break;
        case Kind::PointerUp:
            finger_.Up(*platform_);
            break;
        case Kind::Date:
            platform_->device.SetLocalTime(step.date, step.utcOffset);
            break;
        default:
            break;
    }
}

void Session::Ramp(platform::Vector3 to, double seconds) {
    const platform::Vector3 from = held_;
    const std::int64_t n = std::max<std::int64_t>(1, FramesFor(seconds));
    for (std::int64_t i = 1; i <= n && !quit(); ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        platform_->input.SetAcceleration(from + (to - from) * k);
        Frames(1);
    }
    held_ = to;
}

// Six frames of a hard sideways swing, then the phone is held as before.
void Session::Shake(double g) {
    for (int i = 0; i < 6 && !quit(); ++i) {
        const float swing = static_cast<float>(i % 2 == 0 ? g : -g);
        platform_->input.SetAcceleration({held_.x + swing, held_.y, held_.z});
        Frames(1);
    }
    platform_->input.SetAcceleration(held_);
}

bool Session::PlayApplication(const ScenarioStep& step, std::string& error) {
    switch (step.kind) {
        case Kind::Pause:
            engine_->Pause(true);
            break;
        case Kind::Resume:
            engine_->Pause(false);
            break;
        case Kind::FocusGained:
            engine_->Focus(true);
            break;
        case Kind::FocusLost:
            engine_->Focus(false);
            break;
        case Kind::Quit:
            engine_->Quit();
            break;
        case Kind::Restart:
            return Restart(error);
        default:
            break;
    }
    return true;
}

bool Session::PlayGame(const Scenario& scenario, const ScenarioStep& step, GameplayManager* gameplay,
                       std::string& error) {
    if (step.kind == Kind::Back) return Back(scenario, step, gameplay, error);
    if (gameplay == nullptr) return true;
    switch (step.kind) {
        case Kind::StartNormal:
            gameplay->normalBack = true;
            gameplay->StartGame(step.id);
            break;
        case Kind::StartDiy:
            gameplay->normalBack = false;
            gameplay->StartGameDIY(step.id);
            break;
        case Kind::Topping:
            gameplay->InputTopping(engine_->scene().resources().LoadTemplate(
                                       "Topping/Topping " + std::to_string(step.id) + "/GameObject"),
                                   step.id);
            break;
        default:
            break;
    }
    return true;
}

bool Session::Back(const Scenario& scenario, const ScenarioStep& step, GameplayManager* gameplay,
                   std::string& error) {
    const WaterController* water = WaterController::Instance();
    if (gameplay == nullptr || water == nullptr || !water->zippyWater) {
        error =
            Where(scenario, step) + "expected a game in progress to go back from, got '" + step.text + "'";
        return false;
    }
    gameplay->EndGame(false, false);
    return true;
}

bool Session::PlayTap(const Scenario& scenario, const ScenarioStep& step, std::string& error) {
    switch (step.kind) {
        case Kind::TapName:
            return TapButton(scenario, step, error);
        case Kind::TapAt:
            Tap(step.vector.xy());
            return true;
        case Kind::TapEmpty:
            return TapEmpty(scenario, step, error);
        case Kind::Drag:
            Drag(step.vector.xy(), step.to.xy(), step.amount);
            return true;
        default:
            return true;
    }
}

bool Session::TapEmpty(const Scenario& scenario, const ScenarioStep& step, std::string& error) {
    const platform::Vector2 empty = EmptySpot();
    if (platform::UiEventSystem::IsPointerOverUI(engine_->scene(), empty)) {
        error = Where(scenario, step) + "expected a spot without UI to tap, got '" + step.text + "'";
        return false;
    }
    if (UnderAd(scenario, step, "a spot without UI to tap", error)) return false;
    Tap(empty);
    return true;
}

void Session::Drag(platform::Vector2 from, platform::Vector2 to, double seconds) {
    const std::int64_t n = std::max<std::int64_t>(1, FramesFor(seconds));
    finger_.Down(*platform_, from);
    Frames(1);
    for (std::int64_t i = 1; i <= n && !quit(); ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        finger_.Move(*platform_, from + (to - from) * k);
        Frames(1);
    }
    finger_.Up(*platform_);
    Frames(1);
}

bool Session::Restart(std::string& error) {
    recorder_->Write("restart");
    engine_->SetQuitHook({});
    engine_->Quit();
    if (TraceRecorder* recorder = recorder_.get()) recorder->Detach();
    const headless::HeadlessDevice& phone = platform_->device;
    const auto localNow = phone.LocalNow();
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(localNow.time_since_epoch() -
                                                                         phone.UtcNow().time_since_epoch());
    const auto kept = platform_->preferences.values();
    engine_.reset();
    // The closed game's store is closed before the new game opens it, as on a real relaunch.
    if (openStore_) platform_.reset();
    std::unique_ptr<headless::HeadlessPlatform> next = NewPlatform(error);
    if (!next) return false;
    if (!openStore_) next->preferences.Restore(kept);
    // The new game starts with no finger on the screen, the ad's or its own.
    finger_ = {};
    next->device.SetLocalTime(localNow, offset);
    next->input.SetAcceleration(held_);
    Launch(std::move(next));
    Begin();
    return true;
}

// A tap on a named button: what the player's finger on it does, without the detour through the
// pointer, so that buttons stacked in a list are told apart by name and index, and reached where
// a finger would first scroll the list.
bool Session::TapButton(const Scenario& scenario, const ScenarioStep& step, std::string& error) {
    std::int64_t seen = 0;
    platform::UiButton* target = nullptr;
    engine_->scene().VisitComponents([&](platform::Component& c) {
        auto* button = dynamic_cast<platform::UiButton*>(&c);
        if (button == nullptr || c.gameObject().name() != step.name || !UiReach::Visible(c.gameObject()))
            return true;
        if (seen++ < step.count) return true;
        target = button;
        return false;
    });
    if (target == nullptr || !target->interactable) {
        error = Where(scenario, step) + "expected a shown, interactable button named '" + step.name +
                "', got '" + step.text + "'";
        return false;
    }
    // A finger cannot press what a screen or a popup drawn over it hides, so neither can a tap.
    if (platform::UiEventSystem::IsCovered(engine_->scene(), target->gameObject())) {
        error = Where(scenario, step) + "expected a button named '" + step.name +
                "' that a finger can reach, got '" + step.text + "': an element drawn over it covers it";
        return false;
    }
    if (UnderAd(scenario, step, "a button named '" + step.name + "' that a finger can reach", error))
        return false;
    recorder_->Write("tap").Text("object", step.name);
    target->Click();
    return true;
}

bool Session::PlayMonkey(const Scenario& scenario, const ScenarioStep& step, std::string& error) {
    EnableChecks();
    const std::int64_t until = framesRun_ + FramesFor(step.amount);
    while (framesRun_ < until && !quit()) {
        for (const std::string& line : monkey_.Next(engine_->scene())) {
            // Read back from its text, so that what runs is what a replay of the line runs.
            std::optional<Scenario> parsed = ScenarioParser::Parse(line, scenario.file, error);
            if (!parsed || parsed->steps.size() != 1) return false;
            ScenarioStep action = std::move(parsed->steps.front());
            action.line = step.line;
            monkeySteps_.push_back(line);
            if (!Play(scenario, action, error)) return false;
        }
    }
    return true;
}

// The requests the screens make of the ad managers, with the continuations the screens give.
void Session::PlayScreenRequest(const ScenarioStep& step) {
    IronSourceDemoScript* ads = IronSourceDemoScript::Instance();
    const platform::Ref<TraceRecorder> recorder = recorder_;
    switch (step.kind) {
        case Kind::Interstitial:
            if (ads != nullptr) ads->ShowInter(step.name);
            break;
        case Kind::RewardVideo:
            if (ads != nullptr)
                ads->ShowVideoReward(
                    [recorder, placement = step.name] {
                        if (TraceRecorder* r = recorder.get())
                            r->Write("reward_callback").Text("placement", placement);
                    },
                    step.name);
            break;
        case Kind::Banner:
            if (ads == nullptr) break;
            if (step.count == 1)
                ads->ShowBannerBottom();
            else
                ads->HideBanner();
            break;
        default:
            break;
    }
}

}  // namespace

bool ScenarioRunner::Validate(const Scenario& scenario, std::string& error) const {
    bool quitSeen = false;
    for (const ScenarioStep& step : scenario.steps) {
        if (quitSeen) {
            error = Where(scenario, step) + "expected nothing after quit, got '" + step.text + "'";
            return false;
        }
        quitSeen = step.kind == Kind::Quit;
        const auto check = [&](std::size_t count, const char* what) {
            if (step.id < static_cast<int>(count)) return true;
            error = Where(scenario, step) + "expected a " + what + " from 0 to " + std::to_string(count - 1) +
                    ", got '" + step.text + "'";
            return false;
        };
        if ((step.kind == Kind::StartNormal || step.kind == Kind::StartDiy) &&
            !check(content_.catalogue.teas().size(), "tea"))
            return false;
        if (step.kind == Kind::Topping && !check(content_.catalogue.toppings().size(), "topping"))
            return false;
    }
    return true;
}

bool ScenarioRunner::Run(const Scenario& scenario, std::string& error) {
    failure_.reset();
    monkeySteps_.clear();
    framesRun_ = 0;
    if (!Validate(scenario, error)) return false;
    Session session(content_, scenario, trace_, limits_, openStore_, frameHook_, platformHook_);
    const auto played = [&] {
        if (!session.Start(error)) return false;
        std::size_t next = 0;
        while (next < scenario.steps.size() && scenario.steps[next].kind == Kind::Service)
            if (!session.Play(scenario, scenario.steps[next++], error)) return false;
        session.Begin();
        for (; next < scenario.steps.size() && !session.quit(); ++next)
            if (!session.Play(scenario, scenario.steps[next], error)) return false;
        if (!session.quit()) session.End();
        return true;
    }();
    failure_ = session.failure();
    monkeySteps_ = session.monkeySteps();
    framesRun_ = session.framesRun();
    return played;
}
