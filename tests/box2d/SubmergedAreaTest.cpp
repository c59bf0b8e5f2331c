// The area of a shape under the liquid's surface and its centre, which set the lift on a topping
// and where it acts: boxes at any rotation and circles, cut by level and sloping lines.

#include "backends/box2d/SubmergedArea.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using box2d::HalfPlane;
using box2d::SubmergedArea;

constexpr float kPi = std::numbers::pi_v<float>;
const float kHalfDiagonal = std::sqrt(0.5f);  // of a unit square turned 45 degrees
// A circle of radius 1 cut by a line half a radius above its centre: the cap above is
// acos(1/2) - sqrt(3)/4, its centre 2 (3/4)^1.5 / (3 cap) above the circle's.
constexpr float kChordArea = 2.5274078f;
constexpr float kChordCentroid = -0.1713268f;

HalfPlane Below(float y) {
    return {{0.0f, 1.0f}, y};
}
HalfPlane Above(float y) {
    return {{0.0f, -1.0f}, -y};
}

struct AreaCase {
    const char* name;
    bool circle;
    b2Vec2 centre;
    float degrees;  // a box's turn; a circle's radius is 1, a box's side 1
    std::vector<HalfPlane> planes;
    float area;
    b2Vec2 centroid;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.name;
}

SubmergedArea Measure(const AreaCase& c) {
    if (c.circle) return SubmergedArea::OfCircle(c.centre, 1.0f, c.planes);
    const float turn = c.degrees * kPi / 180.0f;
    const b2Rot rotation(turn);
    std::array<b2Vec2, 4> corners{b2Vec2(-0.5f, -0.5f), b2Vec2(0.5f, -0.5f), b2Vec2(0.5f, 0.5f),
                                  b2Vec2(-0.5f, 0.5f)};
    for (b2Vec2& corner : corners) corner = c.centre + b2Mul(rotation, corner);
    return SubmergedArea::OfPolygon(corners, c.planes);
}

class SubmergedAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(SubmergedAreaTest, IsThePartInsideEveryLine) {
    const AreaCase& c = GetParam();
    const SubmergedArea part = Measure(c);
    EXPECT_NEAR(part.area, c.area, 1e-4f);
    if (c.area == 0.0f) return;
    EXPECT_NEAR(part.centroid.x, c.centroid.x, 1e-4f);
    EXPECT_NEAR(part.centroid.y, c.centroid.y, 1e-4f);
}

const HalfPlane kUnderTheDiagonal{{-std::sqrt(0.5f), std::sqrt(0.5f)}, 0.0f};  // y <= x
const HalfPlane kUnderASlope{{std::sqrt(0.5f), std::sqrt(0.5f)}, 0.5f};        // half a radius out

INSTANTIATE_TEST_SUITE_P(
    Shapes, SubmergedAreaTest,
    ::testing::Values(
        AreaCase{"BoxFullyUnder", false, {2.0f, -3.0f}, 0.0f, {Below(0.0f)}, 1.0f, {2.0f, -3.0f}},
        AreaCase{"BoxFullyAbove", false, {0.0f, 3.0f}, 30.0f, {Below(0.0f)}, 0.0f, {}},
        AreaCase{"BoxHalfUnder", false, {0.0f, 0.0f}, 0.0f, {Below(0.0f)}, 0.5f, {0.0f, -0.25f}},
        AreaCase{"BoxTurned45HalfUnder",
                 false,
                 {0.0f, 0.0f},
                 45.0f,
                 {Below(0.0f)},
                 0.5f,
                 {0.0f, -kHalfDiagonal / 3.0f}},
        // All but the top corner's triangle, an eighth of the square.
        AreaCase{"BoxTurned45MostlyUnder",
                 false,
                 {0.0f, 0.0f},
                 45.0f,
                 {Below(0.5f * kHalfDiagonal)},
                 0.875f,
                 {0.0f, -0.125f * (2.0f * kHalfDiagonal / 3.0f) / 0.875f}},
        AreaCase{"BoxTurned90OffCentre", false, {4.0f, 1.0f}, 90.0f, {Below(1.0f)}, 0.5f, {4.0f, 0.75f}},
        AreaCase{"BoxUnderASlopingSurface",
                 false,
                 {0.0f, 0.0f},
                 0.0f,
                 {kUnderTheDiagonal},
                 0.5f,
                 {1.0f / 6.0f, -1.0f / 6.0f}},
        AreaCase{"BoxBetweenSurfaceAndBottom",
                 false,
                 {0.0f, 0.0f},
                 0.0f,
                 {Below(0.25f), Above(-0.25f)},
                 0.5f,
                 {0.0f, 0.0f}},
        AreaCase{
            "BoxBesideTheLiquid", false, {0.0f, 0.0f}, 0.0f, {Below(1.0f), {{1.0f, 0.0f}, -2.0f}}, 0.0f, {}},
        AreaCase{"CircleFullyUnder", true, {3.0f, -2.0f}, 0.0f, {Below(0.0f)}, kPi, {3.0f, -2.0f}},
        AreaCase{"CircleFullyAbove", true, {0.0f, 1.5f}, 0.0f, {Below(0.0f)}, 0.0f, {}},
        AreaCase{"CircleHalfUnder",
                 true,
                 {0.0f, 0.0f},
                 0.0f,
                 {Below(0.0f)},
                 0.5f * kPi,
                 {0.0f, -4.0f / (3.0f * kPi)}},
        AreaCase{
            "CircleCutAtAChord", true, {0.0f, 0.0f}, 0.0f, {Below(0.5f)}, kChordArea, {0.0f, kChordCentroid}},
        AreaCase{"CircleCutAtAChordOffCentre",
                 true,
                 {-2.0f, 5.0f},
                 0.0f,
                 {Below(5.5f)},
                 kChordArea,
                 {-2.0f, 5.0f + kChordCentroid}},
        AreaCase{"CircleUnderASlopingSurface",
                 true,
                 {0.0f, 0.0f},
                 0.0f,
                 {kUnderASlope},
                 kChordArea,
                 {std::sqrt(0.5f) * kChordCentroid, std::sqrt(0.5f) * kChordCentroid}},
        AreaCase{"CircleBetweenTwoChords",
                 true,
                 {0.0f, 0.0f},
                 0.0f,
                 {Below(0.5f), Above(-0.5f)},
                 kPi - 2.0f * (kPi - kChordArea),
                 {0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<AreaCase>& param) { return std::string(param.param.name); });

}  // namespace
