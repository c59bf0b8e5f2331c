#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "ads/OpenAdsManager.h"
#include "platform/Log.h"
#include "telemetry/FirebaseManager.h"
#include "tests/support/SceneGame.h"

namespace adstest {

// Frames of 1/8 s: every moment of the run is exact in float and double, so a test can stand
// exactly on a pacing boundary.
constexpr double kFps = 8.0;
constexpr std::string_view kAppKey = "0a1b2c3d4";
constexpr std::string_view kAdUnit = "ca-app-pub-0000000000000000/0000000000";

// The three managers the ads need, built by the scene alone (the analytics and ads parts), on the
// local ad network (whose loads answer in the next frame), the app-open stand-in, analytics and
// attribution. Everything those services were asked and told goes into one timeline, in order:
// "ads_show_interstitial", "analytics_event event=show_interstitial_ads _available=True ...",
// "user_property name=Last_Show_Ads value=DrinkDone", "app_open_show", "ad_revenue source=...".
// Script the services through game.platform before Start().
struct AdsWorld {
    SceneGame game;
    // The scene's own handles to its managers.
    const platform::Ref<IronSourceDemoScript>& ads = game.built.ads;
    const platform::Ref<OpenAdsManager>& openAds = game.built.openAds;
    const platform::Ref<FirebaseManager>& firebase = game.built.analytics;
    std::vector<std::string> timeline;

    AdsWorld() {
        game.platform.clock.SetRate(kFps);
        game.platform.services.adNetwork.loadLatency = 0.0;
        auto record = [this](std::string_view type, const services::ServiceFields& fields) {
            std::string entry(type);
            for (const auto& [name, value] : fields) entry += " " + name + "=" + value;
            timeline.push_back(entry);
        };
        game.platform.services.adNetwork.SetObserver(record);
        game.platform.services.appOpenAds.SetObserver(record);
        game.platform.services.analytics.SetObserver(record);
        game.platform.services.attribution.SetObserver(record);
        game.definition.parts = {.analytics = true, .ads = true};
        game.definition.settings.adMediationAppKey = kAppKey;
        game.definition.settings.appOpenAdUnitId = kAdUnit;
    }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    // Loads the scene and runs its first frame, where the managers start up.
    void Start() {
        game.Build();
        game.Frames(1);
    }
    // Started and run to 2 s: analytics takes events, an interstitial, a rewarded video and an
    // app-open ad are loaded, and the first interval of 15 s has passed.
    void StartAndSettle() {
        Start();
        RunTo(2.0);
        ASSERT_TRUE(firebase->FirebaseInitialized());
        ASSERT_TRUE(game.platform.services.adNetwork.IsInterstitialReady());
        ASSERT_TRUE(openAds->IsAdAvailable());
    }

    double Now() { return game.scene().time().realtimeSinceStartup; }
    // Runs frames until the real-time clock reads `seconds` (it reads a frame's start).
    void RunTo(double seconds) {
        while (Now() < seconds) game.Frames(1);
    }

    std::size_t Mark() const { return timeline.size(); }
    // Timeline entries from `mark` on that start with `prefix`.
    std::vector<std::string> Since(std::size_t mark, std::string_view prefix = "") const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < timeline.size(); ++i)
            if (timeline[i].starts_with(prefix)) out.push_back(timeline[i]);
        return out;
    }
    std::vector<std::string> Entries(std::string_view prefix) const { return Since(0, prefix); }
    // What the game asked of the ad-mediation SDK from `mark` on (its notifications left out).
    std::vector<std::string> SdkCalls(std::size_t mark = 0) const {
        std::vector<std::string> out;
        for (const std::string& entry : Since(mark, "ads_"))
            if (!entry.starts_with("ads_notification")) out.push_back(entry);
        return out;
    }

    // Debug lines written so far.
    std::vector<std::string> Lines() { return game.Lines(platform::LogLevel::Info); }
    bool HasLine(std::string_view line) {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }
};

}  // namespace adstest
