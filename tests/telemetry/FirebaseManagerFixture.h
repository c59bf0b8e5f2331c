#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/PreferenceKeys.h"
#include "platform/EngineHost.h"
#include "platform/Log.h"
#include "services/LocalAnalytics.h"
#include "telemetry/FirebaseManager.h"
#include "tests/support/SceneGame.h"

namespace telemetrytest {

// The name of the manager's scene object, which is also the name of the end-of-drink event.
inline constexpr std::string_view kManagerObject = "BobaDrinkEnded";
inline constexpr std::string_view kLevelStartToken = "k3x9qa";
inline constexpr std::string_view kIntervalKey = keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL;
inline constexpr std::string_view kFirstTeaKey = keys::INDEX_FIRST_TEA;

// An event as one line: "Lv_Start(Level=0003)". Integer parameters carry a '#' so that the
// integer 5 and the text "5" read differently.
inline std::string Describe(const services::LocalAnalytics::Event& event) {
    std::string out = event.name + "(";
    for (std::size_t i = 0; i < event.parameters.size(); ++i) {
        const platform::AnalyticsParameter& p = event.parameters[i];
        if (i > 0) out += ", ";
        out += p.name + "=";
        if (const auto* text = std::get_if<std::string>(&p.value))
            out += *text;
        else
            out += "#" + std::to_string(std::get<std::int64_t>(p.value));
    }
    return out + ")";
}

// The game's managers as the scene builds them: the player data (three toppings in the
// catalogue, which switches the log off) and the analytics manager, on the headless engine with
// the local stand-ins of the services. The manager's object is renamed after the build, so that
// the end-of-drink event is seen to take its name from the object. Every call the stand-ins take
// and every answer they give is written to `trace`, except the push token handed out on its own
// timer. Tables of cases make one per row.
struct TelemetryGame {
    TelemetryGame() {
        auto watch = [this](std::string_view type, const services::ServiceFields& fields) {
            if (type == "push_token") return;
            std::string line(type);
            for (const auto& [name, value] : fields) line += " " + name + "=" + value;
            trace.push_back(line);
        };
        game.platform.services.analytics.SetObserver(watch);
        game.platform.services.remoteConfig.SetObserver(watch);
        game.platform.services.pushMessaging.SetObserver(watch);
        game.definition.parts = {.playerData = true, .analytics = true};
        game.definition.catalogue = SceneGame::SmallCatalogue(12, 3, 14);
        game.definition.settings.attributionLevelStartToken = kLevelStartToken;
    }
    TelemetryGame(const TelemetryGame&) = delete;
    TelemetryGame& operator=(const TelemetryGame&) = delete;

    // Builds the scene; the start-up begins with the first frame.
    void Load() {
        game.Build([this](platform::Scene&) {
            managerObject = &manager->gameObject();
            managerObject->SetName(std::string(kManagerObject));
        });
    }

    // Runs frames until nothing is left in flight at the services.
    void RunUntilIdle() {
        for (int n = 0; n < 60 * 60; ++n) {
            game.Frames(1);
            if (game.platform.services.queue.empty()) return;
        }
        FAIL() << "the services never went quiet";
    }

    // Runs the start-up with every service answering well, until the event gate is open.
    void OpenGate() {
        for (int n = 0; n < 60 * 60 && !manager->FirebaseInitialized(); ++n) game.Frames(1);
        ASSERT_TRUE(manager->FirebaseInitialized());
    }

    // The analytics client keeps collection switched on from an earlier launch, as the real one
    // does; then only the manager's own gate holds events back.
    void CollectionLeftOnByAnEarlierLaunch() {
        game.platform.services.analytics.SetAnalyticsCollectionEnabled(true);
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : game.platform.services.analytics.events()) out.push_back(Describe(e));
        return out;
    }
    std::vector<std::string> Lines(platform::LogLevel level) { return game.Lines(level); }

    // How many times the services were asked for `type` (its answers, "<type>_done", not counted).
    int Calls(std::string_view type) const {
        int n = 0;
        for (const std::string& line : trace)
            if (line == type ||
                (line.starts_with(type) && line.size() > type.size() && line[type.size()] == ' '))
                ++n;
        return n;
    }

    headless::MemoryPreferenceStore& store() { return game.platform.preferences; }
    // The integer under `key`, or -999 when it is absent or not an integer.
    int StoredInt(std::string_view key) {
        const auto it = store().values().find(key);
        if (it == store().values().end()) return -999;
        const int* value = std::get_if<int>(&it->second);
        return value != nullptr ? *value : -999;
    }

    SceneGame game;
    // The scene's own handles to its managers.
    const platform::Ref<DataManager>& data = game.built.data;
    const platform::Ref<FirebaseManager>& manager = game.built.analytics;
    platform::SceneObject* managerObject = nullptr;
    std::vector<std::string> trace;
};

class FirebaseManagerTest : public ::testing::Test, protected TelemetryGame {};

}  // namespace telemetrytest
