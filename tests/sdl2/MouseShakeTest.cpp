#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl2/MouseShake.h"

namespace {

using sdl2::MouseShake;

struct Move {
    double seconds;
    float x;
};

struct GestureCase {
    const char* name;
    std::vector<Move> moves;  // after the button went down at (0 s, x 500)
    int shakes;
};

const GestureCase kGestures[] = {
    {"QuickBackAndForth", {{0.05, 560}, {0.1, 640}, {0.15, 580}, {0.2, 510}}, 1},
    {"QuickForthAndBack", {{0.05, 430}, {0.1, 360}, {0.15, 420}, {0.2, 490}}, 1},
    {"TooSlow", {{0.2, 560}, {0.4, 640}, {0.5, 580}, {0.6, 510}}, 0},
    {"BackStrokeTooShort", {{0.05, 560}, {0.1, 600}, {0.15, 520}, {0.2, 380}}, 0},
    {"OneWayOnly", {{0.05, 700}, {0.1, 900}, {0.15, 1100}}, 0},
    // A jitter between the strokes breaks the gesture: a stroke must follow a long one.
    {"JitterBetween", {{0.05, 640}, {0.07, 635}, {0.09, 645}, {0.15, 500}}, 0},
    // Each shake needs a new back-and-forth; going on the same way gives nothing more.
    {"TwoBackAndForths", {{0.05, 640}, {0.1, 510}, {0.15, 300}, {0.2, 160}, {0.25, 290}, {0.3, 420}}, 2},
};

class MouseShakeTest : public ::testing::TestWithParam<GestureCase> {};

TEST_P(MouseShakeTest, CountsOnlyQuickLongBackAndForths) {
    MouseShake gesture;
    gesture.Begin(0.0, 500.0f);
    int shakes = 0;
    for (const Move& m : GetParam().moves) shakes += gesture.Move(m.seconds, m.x) ? 1 : 0;
    EXPECT_EQ(shakes, GetParam().shakes);
}

INSTANTIATE_TEST_SUITE_P(Gestures, MouseShakeTest, ::testing::ValuesIn(kGestures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
