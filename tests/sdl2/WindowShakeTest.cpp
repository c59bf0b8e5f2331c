/*
 * Samples a shake's offset in steps of a thousandth of a second and checks its envelope: still
 * before the start, past half the amplitude early on, within the amplitude throughout, under a
 * tenth of it near the end and still afterwards.
 */
#include "backends/sdl2/WindowShake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using sdl2::WindowShake;

// The largest sideways and vertical move between two times after the start, sampled finely.
float Largest(const WindowShake& shake, double start, double from, double to) {
    float largest = 0.0f;
    for (double t = from; t < to; t += 0.001) {
        const WindowShake::Offset o = shake.At(start + t);
        // Both axes lose their sign and are compared separately, so the limit holds for each axis
        // and not for the length of the offset.
        largest = std::max({largest, std::fabs(o.x), std::fabs(o.y)});
    }
    return largest;
}

TEST(WindowShakeTest, ThePictureJittersForAMomentAfterAVibrationAndDiesAway) {
    WindowShake shake;
    const double start = 100.0;
    EXPECT_EQ(Largest(shake, start, -1.0, 1.0), 0.0f) << "no vibration, no shake";

    shake.Start(start);
    const auto limit = static_cast<float>(WindowShake::kAmplitude);
    const double end = WindowShake::kSeconds;
    EXPECT_EQ(Largest(shake, start, -0.5, 0.0), 0.0f);
    EXPECT_GT(Largest(shake, start, 0.0, 0.3 * end), 0.5f * limit);
    EXPECT_LE(Largest(shake, start, 0.0, end), limit);
    EXPECT_LT(Largest(shake, start, 0.9 * end, end), 0.1f * limit) << "it fades out, not stops";
    EXPECT_EQ(Largest(shake, start, end, end + 1.0), 0.0f);
}

}  // namespace
