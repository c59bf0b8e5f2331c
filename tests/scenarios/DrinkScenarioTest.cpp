// Whole drinks played through the scenario runner on the real scene, checked on their traces.
#include <cmath>

#include "gameplay/WaterController.h"
#include "scene/GameScene.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

constexpr const char* kNormalDrink = R"(seed 3
app-open load fails no-fill   # no app-open ad after loading: the drink's interstitial may show
start normal 7
topping 0
topping 3
probe every 0.5
seconds 15
ramp 1 0 0 over 0.5     # on its right side: the normal step
seconds 2
ramp -0.5 0.5 0 over 0.5  # past the horizontal, top down: the faster step
seconds 6
accel 0 -1 0
seconds 4
shake
seconds 1
)";

// Average fall of the level per probe between two game times.
double FallPerProbe(const std::vector<TraceRecord>& probes, double from, double to) {
    double first = -1, last = -1;
    int n = 0;
    for (const TraceRecord& p : probes) {
        if (p.time() < from || p.time() > to) continue;
        if (first < 0) first = p.number("level");
        last = p.number("level");
        ++n;
    }
    return n > 1 ? (first - last) / (n - 1) : 0.0;
}

class NormalDrinkScenario : public ScenarioTest {
protected:
    void SetUp() override { ASSERT_TRUE(Play(kNormalDrink)); }

    // Time of the first `liquid` record with the state, after `after`.
    double StateAt(const std::string& state, double after = 0.0) const {
        for (const TraceRecord& r : Where("liquid", "state", state))
            if (r.time() >= after) return r.time();
        return -1.0;
    }
};

TEST_F(NormalDrinkScenario, FillsToTheTopThenWaitsForTheTilt) {
    EXPECT_EQ(First("spawn")->fields.at("object"), "Tea 7_00");
    ASSERT_GE(StateAt("Fill"), 0.0);
    const double full = StateAt("None", 1.0);
    EXPECT_NEAR(full, 14.0, 0.3) << "the cup tilt takes over once the cup is full";
    const auto sound = Where("sound", "clip", "Fill");
    ASSERT_EQ(sound.size(), 2u) << "one fill, one remake";
    EXPECT_EQ(sound[0]["source"], "Sound Effect");
}

TEST_F(NormalDrinkScenario, DrinksFasterPastTheHorizontal) {
    const double drinking = StateAt("Acceleration");
    ASSERT_GT(drinking, 15.0);
    const auto probes = Of("probe");
    const double normal = FallPerProbe(probes, drinking + 0.5, drinking + 2.0);
    const double faster = FallPerProbe(probes, drinking + 3.0, drinking + 4.0);
    EXPECT_GT(normal, 0.3);
    EXPECT_NEAR(faster / normal, 2.0, 0.25);
    // The drinking sound restarts at most every 1.5 s while the cup is drunk.
    const auto sips = Where("sound", "source", "Drink");
    ASSERT_GE(sips.size(), 2u);
    for (std::size_t i = 1; i < sips.size(); ++i) EXPECT_GE(sips[i].time() - sips[i - 1].time(), 1.5);
}

TEST_F(NormalDrinkScenario, TurnsGravityDrainsReportsAndCleansUp) {
    const double drain = StateAt("EndDring");
    const auto gravity = Of("gravity");
    ASSERT_GE(gravity.size(), 2u);
    // Past the horizontal the cup stands at +90 degrees: its top, and the gravity, point left.
    EXPECT_NEAR(gravity[0].time(), drain, 1e-9);
    EXPECT_NEAR(gravity[0].number("x"), -9.8, 0.05);
    EXPECT_NEAR(gravity[0].number("y"), 0.0, 0.5) << "the cup is still turning the last degrees";

    const double drained = StateAt("None", drain);
    EXPECT_NEAR(drained - drain, 1.4, 0.1);
    const auto report = First("analytics_event", "event", "End_Making_Boba");
    ASSERT_TRUE(report);
    EXPECT_NEAR(report->time(), drained, 1e-9);
    EXPECT_EQ((*report)["parameters"],
              EndOfDrinkParameters("Play", "0007", "drink_button", "true", "Sunny Cafe",
                                   {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(First("sound", "clip", "DrinkDone"));
    EXPECT_NEAR(First("sound", "clip", "DrinkDone")->time(), drained, 1e-9);
    // Two seconds later the interstitial "DrinkDone" shows: one is loaded and none has shown yet.
    const auto offered = First("analytics_event", "event", "show_interstitial_ads");
    ASSERT_TRUE(offered);
    EXPECT_EQ((*offered)["parameters"], "[[\"_available\",\"True\"],[\"_placement\",\"DrinkDone\"]]");
    EXPECT_NEAR(offered->time() - drained, 2.0, 0.02);
    ASSERT_TRUE(First("ads_show_interstitial"));
    EXPECT_EQ(First("ads_show_interstitial")->time(), offered->time());

    // Three seconds after the drain the toppings go back to the pool and gravity is reset.
    const auto returns = Of("return");
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_EQ(returns[0]["object"], "Topping 0_00");
    EXPECT_EQ(returns[1]["object"], "Topping 3_00");
    EXPECT_NEAR(returns[0].time() - drained, 3.0, 0.02);
    EXPECT_NEAR(gravity[1].time(), returns[0].time(), 1e-9);
    EXPECT_EQ(gravity[1]["x"], "0");
    EXPECT_NEAR(gravity[1].number("y"), -9.8, 1e-6);
}

TEST_F(NormalDrinkScenario, AShakeRemakesTheSameDrink) {
    const auto remake = First("analytics_event", "event", "Make_Boba");
    ASSERT_TRUE(remake);
    EXPECT_EQ((*remake)["parameters"],
              "[[\"Mode\",\"Play\"],[\"Type\",\"0007\"],[\"Method\",\"shake_remake\"]]");
    EXPECT_GE(StateAt("Fill", remake->time()), remake->time());
    EXPECT_EQ(Of("spawn").size(), 3u) << "the same liquid body refills: no new spawn";
}

// The probes follow the two toppings: one sunk and one afloat in the full cup, inside it all through the
// tilted drink, then out of its open top once the gravity has turned, and gone with the clean-up.
TEST_F(NormalDrinkScenario, ProbesKeepTheToppingsInsideUntilTheGravityTurnsAndOutOfItAtTheCleanUp) {
    const double turned = First("gravity")->time();
    const double cleanUp = First("return")->time();
    const auto probes = Of("probe");
    ASSERT_GT(probes.size(), 40u);
    const TraceRecord& dropped = probes.front();
    EXPECT_EQ(dropped["toppings"], "2");
    EXPECT_GT(dropped.number("lowest"), 6.5) << "just dropped in at the input point";
    EXPECT_LE(dropped.number("lowest"), dropped.number("highest"));
    EXPECT_TRUE(dropped["lowest_object"].starts_with("Topping ")) << dropped["lowest_object"];
    const TraceRecord& full = probes[28];
    ASSERT_NEAR(full.time(), 14.0, 0.01);
    // The pearl sank to the floor; the coconut jelly floats up with the tea as it fills.
    EXPECT_LT(full.number("lowest"), static_cast<double>(GameScene::kCupFloorY) + 0.6);
    EXPECT_NEAR(full.number("highest"),
                full.number("level") + static_cast<double>(WaterController::OFFSET_Y_WATER), 0.6);
    EXPECT_LT(full.number("fastest"), 0.5) << "riding the slowly rising tea";

    const TraceRecord* lastBeforeCleanUp = nullptr;
    for (const TraceRecord& p : probes) {
        SCOPED_TRACE(testing::Message() << "probe at " << p.time());
        if (p.time() < turned) {
            EXPECT_EQ(p["inside"], "2") << "the turned cup holds its toppings";
        } else if (p.time() < cleanUp) {
            lastBeforeCleanUp = &p;
        } else {
            EXPECT_EQ(p["toppings"], "0");
            EXPECT_EQ(p["lowest"], "") << "no topping, no extremes";
        }
        EXPECT_LT(p.number("wave"), 1.0) << "the toppings and the turning cup ripple the tea, no more";
    }
    ASSERT_NE(lastBeforeCleanUp, nullptr);
    EXPECT_EQ((*lastBeforeCleanUp)["toppings"], "2");
    EXPECT_EQ((*lastBeforeCleanUp)["inside"], "0");
    EXPECT_GT(lastBeforeCleanUp->number("fastest"), 5.0) << "falling out under the turned gravity";
}

TEST_F(ScenarioTest, SameSeedSameTrace) {
    ASSERT_TRUE(Play(kNormalDrink));
    const std::string first = raw;
    ASSERT_TRUE(Play(kNormalDrink));
    EXPECT_EQ(raw, first);
}

}  // namespace
}  // namespace scenariotest
