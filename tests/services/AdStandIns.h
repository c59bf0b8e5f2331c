#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppOpenAds.h"
#include "services/AdCards.h"
#include "services/FullScreenAdSlot.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalAppOpenAds.h"
#include "services/MainThreadQueue.h"

namespace servicestest {

// The three full-screen kinds of ad, as the tables name them.
enum class Kind { Interstitial, Rewarded, AppOpen };

// Both ad stand-ins on one queue and one screen, as the services bundle wires them, pumped by
// hand in steps of 1/8 s. Each kind's outcomes go into `outcomes` as "interstitial shown",
// "rewarded failed: <description>", "app-open closed".
struct AdStandIns {
    services::MainThreadQueue queue;
    services::FullScreenAdSlot screen;
    services::AdCards cards;
    services::LocalAdNetwork network{queue, screen, cards};
    services::LocalAppOpenAds appOpen{queue, screen, cards};
    std::shared_ptr<platform::AppOpenAd> appOpenAd;
    std::vector<std::string> outcomes;
    double now = 0.0;

    AdStandIns() {
        network.InterstitialAdShowSucceededEvent.Add([this] { outcomes.push_back("interstitial shown"); });
        network.InterstitialAdShowFailedEvent.Add([this](const platform::AdError& e) {
            outcomes.push_back("interstitial failed: " + e.description);
        });
        network.InterstitialAdClosedEvent.Add([this] { outcomes.push_back("interstitial closed"); });
        network.RewardedVideoAdOpenedEvent.Add([this] { outcomes.push_back("rewarded shown"); });
        network.RewardedVideoAdShowFailedEvent.Add(
            [this](const platform::AdError& e) { outcomes.push_back("rewarded failed: " + e.description); });
        network.RewardedVideoAdClosedEvent.Add([this] { outcomes.push_back("rewarded closed"); });
    }
    AdStandIns(const AdStandIns&) = delete;
    AdStandIns& operator=(const AdStandIns&) = delete;

    void RunFor(double seconds) {
        for (const double end = now + seconds; now < end;) {
            now += 0.125;
            queue.Pump(now);
        }
    }
    // An interstitial, a rewarded video and an app-open ad, loaded.
    void LoadAll() {
        network.LoadInterstitial();
        network.LoadRewardedVideo();
        LoadAppOpenAd();
        RunFor(2.0);
    }
    void LoadAppOpenAd() {
        appOpen.Load(
            "unit", platform::ScreenOrientation::Portrait, {},
            [this](std::shared_ptr<platform::AppOpenAd> ad, std::optional<platform::LoadAdError>) {
                if (!ad) return;
                ad->OnAdFullScreenContentOpened.Add([this] { outcomes.push_back("app-open shown"); });
                ad->OnAdFullScreenContentFailed.Add([this](const platform::AdError& e) {
                    outcomes.push_back("app-open failed: " + e.description);
                });
                ad->OnAdFullScreenContentClosed.Add([this] { outcomes.push_back("app-open closed"); });
                appOpenAd = std::move(ad);
            });
    }
    void Show(Kind kind) {
        switch (kind) {
            case Kind::Interstitial:
                network.ShowInterstitial();
                break;
            case Kind::Rewarded:
                network.ShowRewardedVideo();
                break;
            case Kind::AppOpen:
                appOpenAd->Show();
                break;
        }
    }
    // What came of the shows from `mark` on.
    std::vector<std::string> Since(std::size_t mark) const {
        return std::vector<std::string>(outcomes.begin() + static_cast<std::ptrdiff_t>(mark), outcomes.end());
    }
};

}  // namespace servicestest
