// A full drink held however a player can hold the phone, read through the probes of its trace:
// every topping in play stays inside the glass from its drop until the end of the drink turns the
// gravity, and then leaves it before the clean-up returns them.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

struct Pose {
    const char* name;
    std::string phone;     // steps that hold the phone while the drink is drunk
    std::vector<int> ids;  // the toppings dropped; none: 41 of every kind in turn
    bool oneFrame;         // all dropped in one frame rather than a tap every 0.2 s
    // Dropped half a second into the pose, a tenth of a second apart, while the tea is drunk.
    std::vector<int> whileDrunk;
};

void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

std::vector<int> Toppings(const Pose& pose) {
    if (!pose.ids.empty()) return pose.ids;
    std::vector<int> ids;
    for (int i = 0; i < 41; ++i) ids.push_back((i * 7) % 20);
    return ids;
}

std::string Drink(const Pose& pose) {
    std::string text = "seed 3\napp-open load fails no-fill\nstart normal 7\n";
    for (const int id : Toppings(pose)) {
        text += "topping " + std::to_string(id) + "\n";
        if (!pose.oneFrame) text += "frames 12\n";
    }
    // Full, then a probe every frame while the phone holds its pose, through the drain and the
    // clean-up 3 s after it.
    text += "seconds 15\nprobe every 0.016\n" + pose.phone + "\nframes 30\n";
    for (const int id : pose.whileDrunk) text += "topping " + std::to_string(id) + "\nframes 6\n";
    return text + "seconds 12\n";
}

class GlassScenarioTest : public ScenarioTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(GlassScenarioTest, EveryToppingStaysInTheGlassUntilTheGravityTurnsAndLeavesItBeforeTheCleanUp) {
    const Pose& pose = GetParam();
    ASSERT_TRUE(Play(Drink(pose)));
    const auto turn = First("gravity");
    ASSERT_TRUE(turn) << "the drink never ended";
    const auto returns = Of("return");
    const auto cleanUp = std::find_if(returns.begin(), returns.end(), [](const TraceRecord& r) {
        return r["object"].starts_with("Topping ");
    });
    ASSERT_NE(cleanUp, returns.end()) << "never cleaned up";
    const std::string count = std::to_string(Toppings(pose).size() + pose.whileDrunk.size());
    const auto probes = Of("probe");
    ASSERT_FALSE(probes.empty());
    int heldFor = 0;
    const TraceRecord* lastHeld = nullptr;
    const TraceRecord* last = nullptr;
    for (const TraceRecord& probe : probes) {
        if (probe.frame() >= cleanUp->frame()) break;
        last = &probe;
        if (probe.frame() >= turn->frame()) continue;
        ASSERT_EQ(probe["inside"], probe["toppings"])
            << probe.frame() - probes.front().frame() << " frames into the pose";
        lastHeld = &probe;
        ++heldFor;
    }
    EXPECT_GT(heldFor, 60) << "drunk in under a second";
    ASSERT_NE(lastHeld, nullptr);
    EXPECT_EQ((*lastHeld)["toppings"], count) << "not all of them dropped in before the drink ended";
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)["toppings"], count);
    EXPECT_EQ((*last)["inside"], "0") << "some stayed in the glass after the gravity turned";
}

const std::string kSwing = [] {
    std::string steps;
    for (int i = 0; i < 6; ++i) steps += "accel 1 0 0\nframes 20\naccel -1 0 0\nframes 20\n";
    return steps + "accel 1 0 0";
}();

INSTANTIATE_TEST_SUITE_P(
    Drinks, GlassScenarioTest,
    ::testing::Values(Pose{"OnItsRightSide", "accel 1 0 0", {}, false, {}},
                      Pose{"OnItsLeftSide", "accel -1 0 0", {}, false, {}},
                      Pose{"TurnedOntoItsSide", "ramp 1 0 0 over 0.5", {}, false, {}},
                      Pose{"TopTippedDown", "accel 1 0.3 0", {}, false, {}},
                      Pose{"TopTippedDownOnTheLeft", "accel -1 0.3 0", {}, false, {}},
                      Pose{"UpsideDown", "accel 0 0.8 0", {}, false, {}},
                      Pose{"TopTippedUpOnItsSide", "accel 0.9 -0.3 0.3", {}, false, {}},
                      Pose{"SwungFromSideToSide", kSwing, {}, false, {}},
                      Pose{"AllDroppedInOneFrame", "accel 1 0 0", {}, true, {}},
                      Pose{"AllDroppedInOneFrameUpsideDown", "accel 0 0.8 0", {}, true, {}},
                      Pose{"FiveOfWhichThreeFloat", "accel 1 0 0", {0, 3, 11, 2, 8}, false, {}},
                      Pose{"MoreDroppedInOnItsSide", "accel 1 0 0", {0, 3, 11}, false, {0, 3, 11, 2, 8}},
                      Pose{"MoreDroppedInUpsideDown", "accel 0 0.8 0", {0, 3, 11}, false, {0, 3, 11, 2, 8}}),
    [](const ::testing::TestParamInfo<Pose>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace scenariotest
