#include <gtest/gtest.h>

#include "backends/sdl2/RealTimeClock.h"

namespace {

using sdl2::RealTimeClock;

// The clock reads a time the test moves by hand: no test waits for the wall clock.
TEST(RealTimeClockTest, FramesLastWhatTheyTookUpToATenthOfASecond) {
    double now = 100.0;
    RealTimeClock clock([&now] { return now; });
    struct Step {
        double advance;
        double frame;
    };
    const Step steps[] = {
        {0.0, RealTimeClock::kFirstFrame},  // the first frame: nothing before it to measure
        {0.016, 0.016},
        {0.0071, 0.0071},
        {2.5, RealTimeClock::kLongestFrame},  // a stall
        {0.1, 0.1},
        {-1.0, 0.0},  // a clock that ran back gives no time rather than a negative frame
    };
    for (const Step& step : steps) {
        now += step.advance;
        EXPECT_NEAR(clock.NextFrameSeconds(), step.frame, 1e-9) << "after " << step.advance;
        EXPECT_NEAR(clock.lastFrameSeconds(), step.frame, 1e-9);
    }
}

TEST(RealTimeClockTest, AfterARestartTheTimeAwayIsNotAFrame) {
    double now = 0.0;
    RealTimeClock clock([&now] { return now; });
    clock.NextFrameSeconds();
    now += 0.02;
    EXPECT_NEAR(clock.NextFrameSeconds(), 0.02, 1e-9);
    clock.Restart();
    now += 60.0;
    EXPECT_EQ(clock.NextFrameSeconds(), RealTimeClock::kFirstFrame);
    now += 0.01;
    EXPECT_NEAR(clock.NextFrameSeconds(), 0.01, 1e-9);
}

}  // namespace
