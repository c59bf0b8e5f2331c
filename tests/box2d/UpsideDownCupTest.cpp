// The cup turned upside down at the speed of a quick turn of the phone: its corners sweep through
// the pile resting in them, and every topping must leave over the rim, none through a wall or the
// floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "tests/box2d/CupScene.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using cupscene::Bodies;
using cupscene::DropMixedToppings;
using cupscene::InCup;
using cupscene::kHalfHeight;
using cupscene::kHalfWidth;

// Degrees a frame: the phone's tilt turns the cup at most 3.6; a flick of the test's own goes faster.
class UpsideDownCupTest : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<float> {};

TEST_P(UpsideDownCupTest, EveryToppingLeavesOverTheRimAndNoneThroughAWall) {
    const float perFrame = GetParam();
    DropMixedToppings(game.scene(), *gameplay, game, 30);
    Frames(2 * 60);
    const auto bodies = Bodies(*gameplay);
    ASSERT_EQ(bodies.size(), 30u);
    std::set<const platform::Rigidbody2D*> spilled;
    float angle = 0.0f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        angle = std::min(angle + perFrame, 180.0f);
        cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(angle));
        Frames(1);
        for (const platform::Rigidbody2D* body : bodies) {
            if (spilled.contains(body)) continue;
            const platform::Vector3 p = InCup(*cup, *body);
            if (p.y >= kHalfHeight) {
                spilled.insert(body);
                continue;
            }
            ASSERT_LT(std::abs(p.x), kHalfWidth)
                << body->gameObject().name() << " left through a side at " << angle << " degrees";
            ASSERT_GT(p.y, -kHalfHeight)
                << body->gameObject().name() << " left through the floor at " << angle << " degrees";
        }
    }
    EXPECT_EQ(spilled.size(), bodies.size()) << "some stayed in the upside-down cup";
}

INSTANTIATE_TEST_SUITE_P(CupPhysics, UpsideDownCupTest, ::testing::Values(3.6f, 6.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             return param.param < 4.0f ? "QuickestTilt" : "Flick";
                         });

}  // namespace
