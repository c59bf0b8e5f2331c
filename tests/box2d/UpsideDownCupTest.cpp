// The cup turned upside down at the speed of a quick turn of the phone: its corners sweep through
// the pile resting in them, and every topping must stay in the glass, none through a wall, the
// floor or the lid; once the gravity turns along the cup, as at the end of a drink, the lid opens
// and every topping leaves over the rim.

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
using cupscene::Clearance;
using cupscene::DropMixedToppings;
using cupscene::Held;
using cupscene::InCup;
using cupscene::kHalfHeight;
using cupscene::kHalfWidth;

// Degrees a frame: the phone's tilt turns the cup at most 3.6; a flick of the test's own goes faster.
class UpsideDownCupTest : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<float> {};

TEST_P(UpsideDownCupTest, EveryToppingStaysInWhileItTurnsAndLeavesOverTheRimOnceTheGravityTurns) {
    const float perFrame = GetParam();
    DropMixedToppings(game.scene(), *gameplay, game, 30);
    Frames(2 * 60);
    const auto bodies = Bodies(*gameplay);
    ASSERT_EQ(bodies.size(), 30u);
    float angle = 0.0f;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        angle = std::min(angle + perFrame, 180.0f);
        cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(angle));
        Frames(1);
        for (const platform::Rigidbody2D* body : bodies)
            ASSERT_TRUE(Held(*cup, *body)) << body->gameObject().name() << " left the glass at " << angle
                                           << " degrees by " << -Clearance(*cup, *body);
    }

    gameplay->ChangeGravity();
    std::set<const platform::Rigidbody2D*> spilled;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Frames(1);
        for (const platform::Rigidbody2D* body : bodies) {
            if (spilled.contains(body)) continue;
            const platform::Vector3 p = InCup(*cup, *body);
            if (p.y >= kHalfHeight) {
                spilled.insert(body);
                continue;
            }
            ASSERT_LT(std::abs(p.x), kHalfWidth) << body->gameObject().name() << " left through a side";
            ASSERT_GT(p.y, -kHalfHeight) << body->gameObject().name() << " left through the floor";
        }
    }
    EXPECT_EQ(spilled.size(), bodies.size()) << "some stayed in the upside-down cup";
}

INSTANTIATE_TEST_SUITE_P(CupPhysics, UpsideDownCupTest, ::testing::Values(3.6f, 6.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             return param.param < 4.0f ? "QuickestTilt" : "Flick";
                         });

}  // namespace
