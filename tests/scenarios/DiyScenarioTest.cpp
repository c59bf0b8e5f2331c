// The DIY drink and leaving games early, played through the scenario runner on the real scene.
#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

// 41 toppings cycling through the free ones, in the order a player might tap them.
std::string FortyOneToppings() {
    // The nine ids repeat through `i % 9`: the first topping is 0, and the 41st, at i = 40, takes
    // free[4], which is topping 5.
    const int free[] = {0, 1, 3, 4, 5, 7, 8, 9, 13};
    std::string lines;
    for (int i = 0; i < 41; ++i) lines += "topping " + std::to_string(free[i % 9]) + "\n";
    return lines;
}

// Every test here gets its own run of the same script: the finger is held for 11 seconds, 41
// toppings follow, then a shake. Probes start after the pour, so the first ones already see a
// filled cup. A change to one wait in the script moves the times that the tests below compare.
class DiyDrinkScenario : public ScenarioTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            Play("seed 5\nstart diy 2\npointer down 540 960\nseconds 11\npointer up\nprobe every 0.5\n" +
                 FortyOneToppings() + "seconds 1\nshake 6\nseconds 9\n"));
    }
};

TEST_F(DiyDrinkScenario, HoldingTheFingerDownPoursToTheTop) {
    // The first record is left unchecked; the next two are the start and the end of the pour. The
    // end near 9.8 comes before the finger can be lifted, since `seconds 11` runs between the
    // press and the release, so it is the full cup that stops the pour.
    const auto states = Of("liquid");
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[1]["state"], "TouchAndFill");
    EXPECT_EQ(states[2]["state"], "None");
    EXPECT_NEAR(states[2].time(), 9.8, 0.3);
    EXPECT_GT(states[2].number("level"), 12.0);
    const auto fill = First("sound", "clip", "Fill");
    ASSERT_TRUE(fill);
    EXPECT_GT(fill->time(), 12.0) << "hold-to-fill plays no fill sound; the refill after the shake does";
}

TEST_F(DiyDrinkScenario, TheFortyFirstToppingHidesThemAllAndEmptiesTheCup) {
    // The last spawn is the 41st topping, so its time marks the overflow. The times below can be
    // compared exactly because records of one frame carry the same time text.
    const auto spawns = Of("spawn");
    ASSERT_EQ(spawns.size(), 42u) << "the liquid body and 41 toppings";
    const double overflow = spawns.back().time();
    const auto hidden = Where("body", "active", "false");
    ASSERT_EQ(hidden.size(), 41u);
    for (const TraceRecord& r : hidden) EXPECT_EQ(r.time(), overflow);
    EXPECT_TRUE(Where("return", "object", "Topping 0_00").empty()) << "hidden, not returned";
    EXPECT_TRUE(Where("analytics_event", "event", "End_Making_Boba").empty())
        << "the pouring phase ends without a report";
    // The drain has to begin in the very frame of the overflow, not once the toppings have been
    // cleared away.
    const auto drain = Where("liquid", "state", "EndDring");
    ASSERT_FALSE(drain.empty());
    EXPECT_EQ(drain[0].time(), overflow);
    // Hidden toppings are out of play until the shaken drink refills.
    const double refill = Where("liquid", "state", "Fill").back().time();
    // Probes that share a time with the overflow or the refill are skipped, as they may show the
    // cup on either side of the change.
    int waiting = 0;
    for (const TraceRecord& p : Of("probe")) {
        if (p.time() <= overflow || p.time() >= refill) continue;
        ++waiting;
        EXPECT_EQ(p["toppings"], "0") << "at " << p.time();
        EXPECT_EQ(p["inside"], "0") << "at " << p.time();
    }
    // Without this count the loop could pass by checking nothing; five probes at 0.5 s apart cover
    // at least two seconds of waiting.
    EXPECT_GT(waiting, 4);
}

TEST_F(DiyDrinkScenario, FourSecondsAfterTheShakeTheCupRefillsAndToppingsDropBackOneByOne) {
    // The unmute serves as the time of the shake, and the refill is measured from it.
    const auto unmute = Where("mute", "mute", "false");
    ASSERT_EQ(unmute.size(), 1u) << "the shake screen hears one shake";
    const double shake = unmute[0].time();
    ASSERT_TRUE(First("sound", "clip", "Shake"));

    // The write of the drink counter is the reference moment for the rest: the user property, the
    // muting and the refill must all carry its exact time. The counter is stored as a plain 1,
    // while the property pads it to four digits, "0001".
    const auto total = First("pref_write", "key", "TOTAL_DRINK");
    ASSERT_TRUE(total);
    EXPECT_EQ((*total)["int"], "1");
    EXPECT_NEAR(total->time() - shake, 4.0, 0.02);
    const auto property = First("user_property", "name", "Total_Drink");
    ASSERT_TRUE(property);
    EXPECT_EQ((*property)["value"], "0001");
    EXPECT_EQ(property->time(), total->time());
    const auto muted = Where("mute", "mute", "true");
    ASSERT_EQ(muted.size(), 1u);
    EXPECT_EQ(muted[0].time(), total->time());
    const auto refill = Where("liquid", "state", "Fill");
    ASSERT_FALSE(refill.empty());
    EXPECT_EQ(refill.back().time(), total->time());
    ASSERT_TRUE(First("sound", "clip", "Fill"));

    // Last added first, 0.1 s apart, starting 0.1 s after the refill.
    const auto shown = Where("body", "active", "true");
    // Bodies may also have become active before the refill, so just the later ones count as
    // toppings coming back.
    std::vector<TraceRecord> back;
    for (const TraceRecord& r : shown)
        if (r.time() > total->time()) back.push_back(r);
    ASSERT_EQ(back.size(), 41u);
    // The order is that of the spawns reversed: the 41st topping leads and the first one ends. The
    // first topping is spawn 1, because spawn 0 is the liquid body.
    EXPECT_EQ(back.front()["object"], Of("spawn").back()["object"]);
    EXPECT_EQ(back.back()["object"], Of("spawn")[1]["object"]);
    EXPECT_NEAR(back.front().time() - total->time(), 0.1, 0.02);
    for (std::size_t i = 1; i < back.size(); ++i) EXPECT_NEAR(back[i].time() - back[i - 1].time(), 0.1, 0.02);
    // The last of 41 toppings returns about 0.1 + 40 x 0.1 = 4.1 s after the refill, so the final
    // probe must be later than that to count them all.
    const TraceRecord last = Of("probe").back();
    ASSERT_GT(last.time(), back.back().time());
    EXPECT_EQ(last["toppings"], "41");
    EXPECT_EQ(last["inside"], "41");
}

// `start` is the script line that opens the game, and `mode` is the name the report must give that
// game.
struct BackCase {
    const char* name;
    const char* start;
    const char* mode;
};

class BackButtonScenario : public ScenarioTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButtonScenario, EndsTheGameAtOnceAndReportsAnUnfinishedDrink) {
    const BackCase& c = GetParam();
    // The five seconds after `back` leave time for a late report or an interstitial, which follows
    // a finished drink after two seconds, so the absences checked below mean something.
    ASSERT_TRUE(
        Play(std::string("seed 2\n") + c.start +
             "\npointer down 540 960\nseconds 11\npointer up\ntopping 4\ntopping 4\ntopping 9\nseconds 1\n"
             "back\nseconds 5\n"));
    const auto back = First("step", "step", "back");
    ASSERT_TRUE(back);
    const auto report = First("analytics_event", "event", "End_Making_Boba");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->time(), back->time());
    // The two taps of topping 4 and the one of topping 9 show up as counts 2 and 1 at those
    // indexes. The completion is "false" since nothing was drunk.
    EXPECT_EQ((*report)["parameters"],
              EndOfDrinkParameters(c.mode, "0003", "drink_button", "false", "Sunny Cafe",
                                   {0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const auto returns = Of("return");
    ASSERT_EQ(returns.size(), 3u) << "the back button returns the toppings at once";
    for (const TraceRecord& r : returns) EXPECT_EQ(r.time(), back->time());
    // The liquid must still come to rest after the early end, and not stay in a draining state.
    const auto states = Of("liquid");
    EXPECT_EQ(states.back()["state"], "None");
    EXPECT_EQ(Where("analytics_event", "event", "End_Making_Boba").size(), 1u)
        << "the drain that follows reports nothing more";
    EXPECT_FALSE(First("sound", "clip", "DrinkDone"));
    EXPECT_FALSE(First("analytics_event", "event", "show_interstitial_ads")) << "no drink, no DrinkDone";
}

INSTANTIATE_TEST_SUITE_P(BothModes, BackButtonScenario,
                         ::testing::Values(BackCase{"Normal", "start normal 3", "Play"},
                                           BackCase{"Diy", "start diy 3", "Diy"}),
                         [](const ::testing::TestParamInfo<BackCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace scenariotest
