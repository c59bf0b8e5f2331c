#include "services/AdCards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/AdStandIns.h"

namespace servicestest {
namespace {

using Card = services::AdCards::Kind;
using Strings = std::vector<std::string>;

struct Press {
    const char* name;
    Card kind;
    double after;  // seconds the card has been up when the player presses its close button
    bool closes;
    bool earned;
};

class AdCardPress : public ::testing::TestWithParam<Press> {};

// The interstitial's button comes at 3 s and the app-open ad's at once; the rewarded video's is
// there from the start and pays only once the 5 s countdown has run out.
TEST_P(AdCardPress, TheCloseButtonClosesTheCardWhenItIsThere) {
    const Press& p = GetParam();
    double now = 100.0;
    services::AdCards cards;
    cards.Present([&now] { return now; });
    std::vector<bool> closed;
    cards.Open(p.kind, "placement", [&closed](bool earned) { closed.push_back(earned); });

    now += p.after;
    cards.Close();
    EXPECT_EQ(cards.card().has_value(), !p.closes);
    EXPECT_EQ(closed, p.closes ? std::vector<bool>{p.earned} : std::vector<bool>{});
    cards.Close();
    EXPECT_LE(closed.size(), 1u) << "a card closes once";
}

INSTANTIATE_TEST_SUITE_P(
    Cards, AdCardPress,
    ::testing::Values(Press{"InterstitialAtOnce", Card::Interstitial, 0.0, false, false},
                      Press{"InterstitialJustBeforeItsButton", Card::Interstitial, 2.99, false, false},
                      Press{"InterstitialOnceItsButtonCame", Card::Interstitial, 3.0, true, false},
                      Press{"RewardedSkippedAtOnce", Card::RewardedVideo, 0.0, true, false},
                      Press{"RewardedSkippedJustBeforeTheEnd", Card::RewardedVideo, 4.99, true, false},
                      Press{"RewardedClosedAtTheEnd", Card::RewardedVideo, 5.0, true, true},
                      Press{"AppOpenAtOnce", Card::AppOpen, 0.0, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Once a window presents the cards, a shown ad stays up past the seconds a headless run gives it,
// and the network's notifications follow the player's close in the next pump; a rewarded video
// pays only when its countdown finished, whatever the script said.
struct Closing {
    const char* name;
    Kind kind;
    double up;
    Strings heard;
};

class AdCardClosing : public ::testing::TestWithParam<Closing> {};

TEST_P(AdCardClosing, TheAdClosesWhenThePlayerClosesItsCard) {
    const Closing& c = GetParam();
    AdStandIns ads;
    double real = 0.0;
    ads.cards.Present([&real] { return real; });
    ads.network.rewardOutcome = services::LocalAdNetwork::RewardOutcome::ClosedWithoutReward;
    int rewards = 0;
    ads.network.RewardedVideoAdRewardedEvent.Add([&rewards](const platform::AdPlacement&) { ++rewards; });
    ads.LoadAll();
    const std::size_t mark = ads.outcomes.size();

    ads.Show(c.kind);
    ads.RunFor(10.0);
    ASSERT_TRUE(ads.cards.card().has_value()) << "still up after 10 s";
    EXPECT_EQ(ads.Since(mark).size(), 1u) << "only shown so far";

    // The game stands still under the card: only the card's own clock goes on.
    real = ads.cards.card()->openedAt + c.up;
    ads.cards.Close();
    EXPECT_FALSE(ads.cards.card().has_value());
    ads.RunFor(0.125);
    EXPECT_EQ(ads.Since(mark), c.heard);
    EXPECT_EQ(rewards, c.kind == Kind::Rewarded && c.up >= 5.0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AdCardClosing,
    ::testing::Values(
        Closing{"Interstitial", Kind::Interstitial, 3.0, {"interstitial shown", "interstitial closed"}},
        Closing{"RewardedSkipped", Kind::Rewarded, 2.0, {"rewarded shown", "rewarded closed"}},
        Closing{"RewardedWatched", Kind::Rewarded, 5.0, {"rewarded shown", "rewarded closed"}},
        Closing{"AppOpen", Kind::AppOpen, 0.0, {"app-open shown", "app-open closed"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AdCardTest, EachCardNamesItsNetworksPlacement) {
    AdStandIns ads;
    double real = 0.0;
    ads.cards.Present([&real] { return real; });
    ads.LoadAll();
    const std::vector<std::pair<Kind, std::string>> placements = {
        {Kind::Interstitial, "DefaultInterstitial"},
        {Kind::Rewarded, ads.network.rewardPlacement.placementName},
        {Kind::AppOpen, "unit"},
    };
    for (const auto& [kind, placement] : placements) {
        ads.Show(kind);
        ads.RunFor(0.125);
        ASSERT_TRUE(ads.cards.card().has_value()) << placement;
        EXPECT_EQ(ads.cards.card()->placement, placement);
        real += 10.0;
        ads.cards.Close();
        ads.RunFor(0.125);
    }
}

}  // namespace
}  // namespace servicestest
