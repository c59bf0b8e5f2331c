#include "app/scenario/InvariantChecker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/IronSourceDemoScript.h"
#include "foundation/PreferenceKeys.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakePanel.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/EngineHost.h"
#include "platform/Physics2D.h"
#include "platform/Preferences.h"
#include "platform/WaterBody.h"
#include "scene/GameScene.h"
#include "screens/DIYPanel.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/LoaddingPanel.h"
#include "screens/MainPanel.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"

namespace {

// The counters of the player data store: each only ever grows by one.
constexpr std::array<std::string_view, 6> kCounters = {
    keys::LEVEL_START, keys::LEVEL_START_PLAYMODE, keys::LEVEL_START_DIYMODE,
    keys::TOTAL_DRINK, keys::TOTAL_SHOW_INTER_ADS, keys::TOTAL_SHOW_REWARD_ADS};

using S = InvariantChecker::Screen;
// Every switch between full screens the game's screens make (the shake screen and the unlock
// popup are drawn over the gameplay screen and switch nothing).
constexpr std::pair<S, S> kScreenGraph[] = {
    {S::Loading, S::Main},         {S::Main, S::SelectDrink},   {S::Main, S::ListWater},
    {S::SelectDrink, S::Gameplay}, {S::SelectDrink, S::Main},   {S::Gameplay, S::SelectDrink},
    {S::Gameplay, S::ListWater},   {S::ListWater, S::Main},     {S::ListWater, S::Gameplay},
    {S::DiySlots, S::Main},        {S::DiySlots, S::ListWater},
};

// The one error line the game writes on purpose: the analytics services' dependency check
// answered that they cannot run, which the game reports and plays on without them.
constexpr std::string_view kExpectedError = "Could not resolve all Firebase dependencies: ";

// Ad indexes both this table and adUp_, so the three must keep the same order.
constexpr std::array<std::string_view, 3> kAdNames = {"interstitial", "rewarded video", "app-open ad"};
enum Ad : std::size_t { Interstitial, Rewarded, AppOpen };

bool Finite(platform::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The first field of that name, or an empty view when there is none, which equals none of the
// event names compared below.
std::string_view Field(const services::ServiceFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return {};
}

// Wraps the ad manager's reward callback so that each run of it is counted.
struct CountedReward {
    // The wrapped callback may be empty, hence the test before it is called. The tally is shared,
    // so copies that std::function makes of this object all add to the same count.
    std::function<void()> reward;
    std::shared_ptr<std::int64_t> paid;
    void operator()() const {
        ++*paid;
        if (reward) reward();
    }
};

}  // namespace

void InvariantChecker::Attach(platform::Scene& scene) {
    gameplay_ = {};
    water_ = {};
    cup_ = {};
    tipped_ = 0;
    gravityTurned_ = false;
    ads_ = {};
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay_ = platform::RefTo(*gameplay);
    if (WaterController* water = WaterController::Instance()) water_ = platform::RefTo(*water);
    if (Spaceship* cup = Spaceship::Instance()) cup_ = platform::RefTo(*cup);
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads_ = platform::RefTo(*ads);
    screens_ = {};
    shakeScreen_ = {};
    if (const UIManager* ui = UIManager::Instance()) {
        const auto object = [](const auto& screen) {
            return screen ? screen->gameObject().ref() : platform::Ref<platform::SceneObject>();
        };
        screens_[S::Main] = object(ui->mainPanel);
        screens_[S::SelectDrink] = object(ui->selectDrinkPanel);
        screens_[S::Gameplay] = object(ui->gameplayPanel);
        screens_[S::ListWater] = object(ui->listWaterPanel);
        screens_[S::DiySlots] = object(ui->dIYPanel);
        shakeScreen_ = object(ui->shakePanel);
    }
    if (LoaddingPanel* loading = scene.FindFirstActive<LoaddingPanel>())
        screens_[S::Loading] = loading->gameObject().ref();
    // A new scene opens on its loading screen, wherever the last one was.
    shownScreen_.reset();
    adUp_ = {};
    for (std::size_t i = 0; i < kCounters.size(); ++i)
        if (!counters_[i]) counters_[i] = scene.preferences().GetInt(kCounters[i], 0);
}

// Later failures are dropped once one is kept, so when several rules break in one frame, the order
// of the checks decides which is reported.
void InvariantChecker::Fail(std::int64_t frame, std::string_view invariant, std::string detail) {
    if (!enabled_ || failure_) return;
    failure_ = Failure{std::string(invariant), std::move(detail), frame};
}

void InvariantChecker::AfterFrame(platform::Scene& scene) {
    if (!enabled_ || failure_) return;
    const std::int64_t frame = scene.time().frameCount;
    CheckCup(frame);
    CheckGlass(scene, frame);
    CheckFinite(scene, frame);
    CheckScreens(frame);
    CountRewardsPaid();
    CheckRewards(frame);
}

void InvariantChecker::CheckCup(std::int64_t frame) {
    const GameplayManager* gameplay = gameplay_.get();
    if (gameplay == nullptr) return;
    const auto toppings = static_cast<int>(gameplay->listTopping.size());
    // The limit itself is allowed: with 41, a cup of 41 toppings passes and one of 42 fails.
    if (toppings > limits_.mostToppings)
        Fail(frame, "toppings",
             "at most " + std::to_string(limits_.mostToppings) + " toppings in the cup, got " +
                 std::to_string(toppings));
}

// From its drop until the end of a drink turns the gravity along the cup, a topping in play (shown,
// not one of the DIY toppings hidden while the shaken drink waits) stays in the glass, its centre
// within the walls and below the rim in the cup's own frame, however the phone turns the cup. The
// toppings of the list when the gravity turned, and those dropped while it was turned (up to the
// frame that sets it back: a tap comes before the clean-up in a frame), are tipped out and may lie
// anywhere until the game clears the list: a clean-up that an earlier drink's took over leaves them
// where they fell, and sets the cup upright at once, for the next drink to clear.
void InvariantChecker::CheckGlass(platform::Scene& scene, std::int64_t frame) {
    const GameplayManager* gameplay = gameplay_.get();
    const Spaceship* cup = cup_.get();
    if (gameplay == nullptr || cup == nullptr) return;
    const auto& toppings = gameplay->listTopping;
    if (tipped_ > 0 && (toppings.size() < tipped_ || !(toppings.front() == firstTipped_))) tipped_ = 0;
    const bool wasTurned = std::exchange(
        gravityTurned_, scene.physics().gravity() != platform::Vector2{0.0f, -GameplayManager::GRAVITY});
    if (gravityTurned_ || wasTurned) {
        tipped_ = toppings.size();
        firstTipped_ = toppings.empty() ? platform::Ref<platform::SceneObject>() : toppings.front();
        return;
    }
    for (std::size_t i = tipped_; i < toppings.size(); ++i) {
        const platform::SceneObject* topping = toppings[i].get();
        if (topping == nullptr || !topping->activeInHierarchy()) continue;
        const platform::Vector3 p = cup->transform().InverseTransformPoint(topping->transform().position());
        if (GameScene::InGlass({p.x, p.y})) continue;
        Fail(frame, "glass",
             "every topping in play inside the glass until the gravity turns, got '" + topping->name() +
                 "' at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") in the cup");
        return;
    }
}

// Goes from the liquid level to gravity to the positions of the objects. A bad level or gravity is
// therefore reported ahead of an object's position that is broken in the same frame.
void InvariantChecker::CheckFinite(platform::Scene& scene, std::int64_t frame) {
    if (const WaterController* water = water_.get())
        if (const platform::WaterBody2D* body = water->zippyWater.get(); body && !std::isfinite(body->height))
            Fail(frame, "finite", "a finite liquid level, got " + std::to_string(body->height));
    const platform::Vector2 g = scene.physics().gravity();
    if (!std::isfinite(g.x) || !std::isfinite(g.y))
        Fail(frame, "finite",
             "a finite gravity, got (" + std::to_string(g.x) + ", " + std::to_string(g.y) + ")");
    const platform::SceneObject* bad = nullptr;
    // Returning false at the first bad object ends the visit, so that object is the one named.
    scene.VisitObjects([&bad](platform::SceneObject& o) {
        if (Finite(o.transform().position())) return true;
        bad = &o;
        return false;
    });
    if (bad != nullptr)
        Fail(frame, "finite", "finite positions, got a non-finite one on '" + bad->name() + "'");
}

void InvariantChecker::CheckScreens(std::int64_t frame) {
    std::optional<std::size_t> shown;
    int count = 0;
    for (std::size_t i = 0; i < kScreens; ++i) {
        const platform::SceneObject* screen = screens_[i].get();
        if (screen == nullptr || !screen->activeInHierarchy()) continue;
        ++count;
        shown = i;
    }
    if (count != 1) {
        Fail(frame, "screens", "exactly one full screen shown, got " + std::to_string(count));
        return;
    }
    if (shownScreen_ && *shownScreen_ != *shown) {
        const auto edge = std::pair{static_cast<S>(*shownScreen_), static_cast<S>(*shown)};
        if (std::find(std::begin(kScreenGraph), std::end(kScreenGraph), edge) == std::end(kScreenGraph))
            Fail(frame, "screens",
                 "a switch the screen graph allows, got " + GameScreens::Name(static_cast<S>(*shownScreen_)) +
                     " to " + GameScreens::Name(static_cast<S>(*shown)));
    }
    shownScreen_ = shown;
    const platform::SceneObject* shake = shakeScreen_.get();
    if (shake != nullptr && shake->activeInHierarchy() && *shown != S::Gameplay)
        Fail(frame, "screens",
             "the shake screen only over the gameplay screen, got it over " +
                 GameScreens::Name(static_cast<S>(*shown)));
}

void InvariantChecker::CountRewardsPaid() {
    IronSourceDemoScript* ads = ads_.get();
    // Finding its own wrapper as the target means this callback is already counted; wrapping it
    // again would count one run twice. An empty callback is left empty, so code that tests it
    // still sees none.
    if (ads == nullptr || !ads->callBackReward || ads->callBackReward.target<CountedReward>() != nullptr)
        return;
    ads->callBackReward = CountedReward{std::move(ads->callBackReward), rewardsPaid_};
}

// The tallies must keep the order paid <= granted <= shown over the whole session. With 2 shown
// and 2 granted, a third payment fails the first test; a third grant would fail the second.
void InvariantChecker::CheckRewards(std::int64_t frame) {
    if (*rewardsPaid_ > rewardsGranted_)
        Fail(frame, "rewards",
             "a reward paid at most once per rewarded video, got " + std::to_string(*rewardsPaid_) +
                 " paid for " + std::to_string(rewardsGranted_) + " granted");
    if (rewardsGranted_ > rewardedShows_)
        Fail(frame, "rewards",
             "a reward granted only for a shown video, got " + std::to_string(rewardsGranted_) + " for " +
                 std::to_string(rewardedShows_) + " shown");
}

// Follows each write reported for a counter; other keys are ignored. A write without a value
// counts as 0, so a counter at 3 that loses its value fails.
void InvariantChecker::OnCounterWrite(std::int64_t frame, std::string_view key, std::optional<int> value) {
    const auto it = std::find(kCounters.begin(), kCounters.end(), key);
    if (it == kCounters.end()) return;
    std::optional<int>& last = counters_[static_cast<std::size_t>(it - kCounters.begin())];
    const int now = value.value_or(0);
    const int before = last.value_or(0);
    // Stored before the checks, so the next write is compared with what was really written, even
    // while checking is off.
    last = now;
    // Tested first because the step rule alone would let a negative value through, such as -1
    // written over -1.
    if (now < 0)
        Fail(frame, "counters", std::string(key) + " never negative, got " + std::to_string(now));
    else if (now != before && now != before + 1)
        Fail(frame, "counters",
             std::string(key) + " to go from " + std::to_string(before) + " to " +
                 std::to_string(before + 1) + ", got " + std::to_string(now));
}

// The loop includes the ad's own kind, so a second interstitial without a close in between fails
// too. The ad is marked only after the loop, or it would collide with itself.
void InvariantChecker::CheckAdOpening(std::int64_t frame, std::size_t ad) {
    for (std::size_t other = 0; other < adUp_.size(); ++other)
        if (adUp_[other])
            Fail(frame, "ads",
                 "no full-screen ad shown while another is up, got the " + std::string(kAdNames[ad]) +
                     " over the " + std::string(kAdNames[other]));
    adUp_[ad] = true;
}

// Turns ad reports into the state the ad and reward rules need. An overlap is judged at once,
// while shows and grants are just tallied here and compared in CheckRewards at the end of the
// frame, so their order within a frame does not matter.
void InvariantChecker::OnService(std::int64_t frame, std::string_view type,
                                 const services::ServiceFields& fields) {
    if (type == "app_open_notification") {
        const std::string_view event = Field(fields, "event");
        if (event == "opened") CheckAdOpening(frame, AppOpen);
        if (event == "closed") adUp_[AppOpen] = false;
        return;
    }
    if (type != "ads_notification") return;
    const std::string_view event = Field(fields, "event");
    if (event == "InterstitialAdShowSucceededEvent") {
        CheckAdOpening(frame, Interstitial);
    } else if (event == "InterstitialAdClosedEvent") {
        adUp_[Interstitial] = false;
    } else if (event == "ImpressionDataReadyEvent" && Field(fields, "unit") == "rewarded_video") {
        // A rewarded video makes its impression as it opens.
        ++rewardedShows_;
        CheckAdOpening(frame, Rewarded);
    } else if (event == "RewardedVideoAdRewardedEvent") {
        // Counts the grant the network reports, which is separate from the callback run that pays
        // it; a granted video that is never paid breaks no rule.
        ++rewardsGranted_;
    } else if (event == "RewardedVideoAdClosedEvent") {
        adUp_[Rewarded] = false;
    }
}

void InvariantChecker::OnLog(std::int64_t frame, platform::LogLevel level, std::string_view message) {
    // The expected line is matched by its beginning alone, as what follows it can vary. Levels
    // other than Error are never judged.
    if (level != platform::LogLevel::Error || message.starts_with(kExpectedError)) return;
    Fail(frame, "errors", "no error line the game does not expect, got '" + std::string(message) + "'");
}
