// At the end of a drink the gravity turns along the cup's axis and the toppings fall out of its
// open top: whichever way the phone was held, the player sees the cup empty before the clean-up
// takes the toppings back, 3 s after the drain.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/box2d/CupScene.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using cupscene::kHalfHeight;
using cupscene::kHalfWidth;

struct Tilt {
    const char* name;
    float x;  // the accelerometer's reading while the drink is drunk
    float y;
};

void PrintTo(const Tilt& t, std::ostream* os) {
    *os << t.name;
}

bool InView(platform::Vector3 p) {
    return std::abs(p.x) < kHalfWidth && std::abs(p.y) < kHalfHeight;
}

class EndOfDrinkTest : public gameplaytest::GameplayTest, public ::testing::WithParamInterface<Tilt> {};

TEST_P(EndOfDrinkTest, EveryToppingHasLeftTheViewWhenTheCleanUpReturnsThem) {
    gameplay->StartGame(7);
    cupscene::DropMixedToppings(game.scene(), *gameplay, game, 41);
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    Frames(60);
    Accelerate(GetParam().x, GetParam().y);
    ASSERT_GT(RunUntil([this] { return First("gravity") != nullptr; }), 0) << "the drink never ended";

    // The clean-up runs before the frame's physics step, so it finds the toppings where the last
    // frame before it left them.
    std::vector<std::string> inView;
    const int frames = RunUntil([&] {
        if (gameplay->listTopping.empty()) return true;
        inView.clear();
        for (const auto& topping : gameplay->listTopping)
            if (InView(topping->transform().position())) inView.push_back(topping->name());
        return false;
    });
    ASSERT_GT(frames, 0) << "never cleaned up";
    EXPECT_GT(frames, 4 * 60) << "the drain and the 3 s after it";
    EXPECT_TRUE(inView.empty()) << inView.size() << " still in view, the first " << inView.front();
}

// From just tilted enough to drink (the rim 1.3 below the surface when it is at 7.5) to upside down.
INSTANTIATE_TEST_SUITE_P(
    CupPhysics, EndOfDrinkTest,
    ::testing::Values(Tilt{"OnItsRightSide", 1.0f, 0.0f}, Tilt{"OnItsLeftSide", -1.0f, 0.0f},
                      Tilt{"JustEnoughToDrink", 0.8f, 0.0f}, Tilt{"PastTheHorizontal", 1.0f, 0.5f},
                      Tilt{"UpsideDown", 0.0f, 0.8f}),
    [](const ::testing::TestParamInfo<Tilt>& param) { return std::string(param.param.name); });

}  // namespace
