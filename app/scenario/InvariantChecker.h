#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/host/Ref.h"
#include "scene/GameScreens.h"
#include "services/ServiceReport.h"

class GameplayManager;
class IronSourceDemoScript;
class Spaceship;
class WaterController;

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// The rules a session keeps whatever the player does (docs/scenarios.md, "Invariants"), checked
// after every frame while a monkey plays or after `check invariants`. The first rule broken is
// kept with its frame, and the run stops there. The per-frame checks read what the scene holds
// and allocate nothing; the rest follow the preference writes, service reports and log lines
// the trace recorder passes on.
class InvariantChecker {
public:
    // What the rules allow. Only the soak's own tests tighten them, to plant a fault on purpose.
    struct Limits {
        int mostToppings = 41;  // the cup holds the 41st topping of a DIY drink, no more
    };
    struct Failure {
        std::string invariant;  // the rule's short name, as docs/scenarios.md lists it
        std::string detail;     // what was expected and what was found
        std::int64_t frame = 0;
    };

    explicit InvariantChecker(Limits limits) : limits_(limits) {}

    // Finds the managers and screens of a freshly built scene: at the start and after a restart.
    void Attach(platform::Scene& scene);
    void Enable() { enabled_ = true; }
    bool enabled() const { return enabled_; }
    const std::optional<Failure>& failure() const { return failure_; }

    void AfterFrame(platform::Scene& scene);
    void OnCounterWrite(std::int64_t frame, std::string_view key, std::optional<int> value);
    void OnService(std::int64_t frame, std::string_view type, const services::ServiceFields& fields);
    void OnLog(std::int64_t frame, platform::LogLevel level, std::string_view message);

    // The screens that fill the display, one at a time.
    using Screen = GameScreens::Screen;
    static constexpr std::size_t kScreens = GameScreens::kFullScreens;

private:
    void Fail(std::int64_t frame, std::string_view invariant, std::string detail);
    void CheckCup(std::int64_t frame);
    void CheckGlass(platform::Scene& scene, std::int64_t frame);
    void CheckFinite(platform::Scene& scene, std::int64_t frame);
    void CheckScreens(std::int64_t frame);
    void CountRewardsPaid();
    void CheckRewards(std::int64_t frame);
    void CheckAdOpening(std::int64_t frame, std::size_t ad);

    Limits limits_;
    bool enabled_ = false;
    std::optional<Failure> failure_;

    platform::Ref<GameplayManager> gameplay_;
    platform::Ref<WaterController> water_;
    platform::Ref<Spaceship> cup_;
    // How many of the drink's toppings, from the first of them, a turned gravity tipped out.
    std::size_t tipped_ = 0;
    platform::Ref<platform::SceneObject> firstTipped_;
    bool gravityTurned_ = false;  // at the last check
    platform::Ref<IronSourceDemoScript> ads_;
    std::array<platform::Ref<platform::SceneObject>, kScreens> screens_;
    platform::Ref<platform::SceneObject> shakeScreen_;
    std::optional<std::size_t> shownScreen_;

    // The store's counters as last written, read from the store when first attached.
    std::array<std::optional<int>, 6> counters_;
    // Reward callbacks the game ran, counted by a wrapper around the ad manager's callback.
    std::shared_ptr<std::int64_t> rewardsPaid_ = std::make_shared<std::int64_t>(0);
    std::int64_t rewardsGranted_ = 0;
    std::int64_t rewardedShows_ = 0;
    // Full-screen ads on the display now: interstitial, rewarded video, app-open ad.
    std::array<bool, 3> adUp_{};
};
