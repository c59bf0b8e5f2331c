#include <gtest/gtest.h>

#include <ostream>

#include "backends/web/DeviceMotion.h"

namespace {

using web::DeviceMotion;

constexpr float g = DeviceMotion::kStandardGravity;

struct MotionCase {
    const char* name;
    DeviceMotion::Reading reading;  // m/s^2 along the device's own axes
    int screenAngle;
    bool inverted;
    platform::Vector3 game;  // g along the screen as the player sees it
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

// What the cup must feel: gravity down the screen the player looks at, whichever way the page
// turned, and the same whichever browser measured it.
const MotionCase kCases[] = {
    {"UprightPortrait", {0.0f, g, 0.0f}, 0, false, {0.0f, -1.0f, 0.0f}},
    {"FlatOnATable", {0.0f, 0.0f, g}, 0, false, {0.0f, 0.0f, -1.0f}},
    // Tipped onto its right side in portrait: gravity pulls toward the screen's right edge.
    {"OnItsRightSide", {-g, 0.0f, 0.0f}, 0, false, {1.0f, 0.0f, 0.0f}},
    // Turned anticlockwise onto its side and the page turned with it: held upright as the player
    // sees it, so gravity is down the screen again.
    {"LandscapeAnticlockwiseUpright", {g, 0.0f, 0.0f}, 90, false, {0.0f, -1.0f, 0.0f}},
    {"LandscapeClockwiseUpright", {-g, 0.0f, 0.0f}, 270, false, {0.0f, -1.0f, 0.0f}},
    {"LandscapeClockwiseAsMinusNinety", {-g, 0.0f, 0.0f}, -90, false, {0.0f, -1.0f, 0.0f}},
    // In landscape, tipping the device's top down pulls toward the screen's left or right edge.
    {"LandscapeAnticlockwiseTipped", {0.0f, -g, 0.0f}, 90, false, {-1.0f, 0.0f, 0.0f}},
    {"UpsideDownPage", {0.0f, -g, 0.0f}, 180, false, {0.0f, -1.0f, 0.0f}},
    {"IosUpright", {0.0f, -g, 0.0f}, 0, true, {0.0f, -1.0f, 0.0f}},
    {"IosLandscape", {-g, 0.0f, 0.0f}, 90, true, {0.0f, -1.0f, 0.0f}},
};

class DeviceMotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(DeviceMotionTest, GravityPullsDownTheScreenThePlayerSees) {
    const MotionCase& c = GetParam();
    const platform::Vector3 game = DeviceMotion::ToGame(c.reading, c.screenAngle, c.inverted);
    EXPECT_FLOAT_EQ(game.x, c.game.x);
    EXPECT_FLOAT_EQ(game.y, c.game.y);
    EXPECT_FLOAT_EQ(game.z, c.game.z);
}

INSTANTIATE_TEST_SUITE_P(Readings, DeviceMotionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MotionCase>& param) { return param.param.name; });

}  // namespace
