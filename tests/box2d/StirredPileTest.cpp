// Toppings tapped into the tea one after another, faster than they sink: every one appears at the
// same point and falls the same way, and the tea they splash into sends each a little aside, so
// they settle as a heap spread across the floor, not as a tower of one balanced on the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "scene/GameScene.h"
#include "tests/box2d/CupScene.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using cupscene::Bodies;
using cupscene::kFloor;
using cupscene::Reach;

struct Taps {
    const char* name;
    std::vector<int> ids;  // all of them sink in the tea
    int frames;            // between two taps
};

void PrintTo(const Taps& t, std::ostream* os) {
    *os << t.name;
}

class StirredPileTest : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<Taps> {};

TEST_P(StirredPileTest, ToppingsTappedInQuicklyHeapUpAcrossTheFloor) {
    const Taps& taps = GetParam();
    gameplay->StartGame(7);
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    for (const int id : taps.ids) {
        AddToppings(1, id);
        Frames(taps.frames);
    }
    // The slowest, a pearl barely denser than the tea, sinks at under a unit a second.
    Frames(20 * 60);

    const auto bodies = Bodies(*gameplay);
    ASSERT_EQ(bodies.size(), taps.ids.size());
    float widest = 0.0f;
    float left = GameScene::kCupFloorHalfWidth;
    float right = -GameScene::kCupFloorHalfWidth;
    for (const platform::Rigidbody2D* body : bodies) {
        widest = std::max(widest, 2.0f * Reach(*body));
        left = std::min(left, body->transform().position().x);
        right = std::max(right, body->transform().position().x);
    }
    for (const platform::Rigidbody2D* body : bodies) {
        SCOPED_TRACE(body->gameObject().name());
        EXPECT_LT(body->transform().position().y - Reach(*body), kFloor + widest + cupscene::kWallGive)
            << "stands on more than one layer";
    }
    EXPECT_GT(right - left, 2.0f * widest) << "heaped in one place";
}

INSTANTIATE_TEST_SUITE_P(Liquid, StirredPileTest,
                         ::testing::Values(Taps{"FivePearlsATenthOfASecondApart", {0, 0, 0, 0, 0}, 6},
                                           Taps{"FivePearlsHalfASecondApart", {0, 0, 0, 0, 0}, 30},
                                           Taps{"EightPearls", {0, 0, 0, 0, 0, 0, 0, 0}, 6},
                                           Taps{"GoldenAndTapiocaPearls", {0, 1, 0, 1, 0}, 6},
                                           Taps{"FiveRedBeans", {6, 6, 6, 6, 6}, 6},
                                           Taps{"FiveSago", {16, 16, 16, 16, 16}, 6},
                                           Taps{"FiveMochi", {19, 19, 19, 19, 19}, 6}),
                         [](const ::testing::TestParamInfo<Taps>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
