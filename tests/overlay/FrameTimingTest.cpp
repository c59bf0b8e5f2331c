#include <gtest/gtest.h>

#include <vector>

#include "app/overlay/FrameTiming.h"

namespace {

using overlay::FrameTiming;

// Frames that begin `everyMs` apart from 0, each working for the next of `workMs` in turn.
void Play(FrameTiming& timing, const std::vector<double>& workMs, double everyMs, double fromMs = 0.0) {
    double began = fromMs;
    for (double work : workMs) {
        timing.Record(began, began + work);
        began += everyMs;
    }
}

// The work's median and 95th percentile, whatever order the frames came in; one slow frame in
// five shows in the percentile and leaves the median where most frames are.
TEST(FrameTimingTest, TheWorksMedianAndPercentile) {
    struct Case {
        const char* what;
        std::vector<double> workMs;
        double median;
        double p95;
    };
    std::vector<double> oneToHundred;
    for (int ms = 100; ms >= 1; --ms) oneToHundred.push_back(ms);
    const Case cases[] = {
        {"one frame", {12.0}, 12.0, 12.0},
        {"an even count", {8.0, 2.0, 6.0, 4.0}, 5.0, 7.7},
        {"a slow frame among fast ones", {5.0, 100.0, 5.0, 5.0, 5.0}, 5.0, 81.0},
        {"a hundred, newest first", oneToHundred, 50.5, 95.05},
    };
    for (const Case& c : cases) {
        FrameTiming timing;
        Play(timing, c.workMs, 16.0);
        const FrameTiming::Summary summary = timing.Summarise();
        EXPECT_EQ(summary.frames, c.workMs.size()) << c.what;
        EXPECT_NEAR(summary.medianMs, c.median, 1e-9) << c.what;
        EXPECT_NEAR(summary.p95Ms, c.p95, 1e-9) << c.what;
    }
}

// Frames a second are counted by when the frames began, not by how long they worked: a frame
// that works 5 ms and waits for a 60 Hz display is one of 60 a second, not 200.
TEST(FrameTimingTest, FramesASecondByWhenTheyBegan) {
    struct Case {
        double everyMs;
        int frames;
        double perSecond;
    };
    for (const Case& c : {Case{1000.0 / 60.0, 120, 60.0}, Case{90.0, 30, 1000.0 / 90.0},
                          Case{33.0, 2, 1000.0 / 33.0}, Case{16.0, 1, 0.0}, Case{16.0, 0, 0.0}}) {
        FrameTiming timing;
        Play(timing, std::vector<double>(static_cast<std::size_t>(c.frames), 5.0), c.everyMs);
        const FrameTiming::Summary summary = timing.Summarise();
        EXPECT_EQ(summary.frames, static_cast<std::size_t>(c.frames)) << c.everyMs;
        EXPECT_NEAR(summary.framesPerSecond, c.perSecond, 1e-9) << c.everyMs << " ms, " << c.frames;
    }
}

// Past its size the ring keeps the newest frames: a slow start long ago no longer counts.
TEST(FrameTimingTest, KeepsOnlyTheNewestFrames) {
    FrameTiming timing;
    Play(timing, std::vector<double>(FrameTiming::kFrames, 90.0), 100.0);
    Play(timing, std::vector<double>(FrameTiming::kFrames - 1, 4.0), 10.0, 100.0 * FrameTiming::kFrames);
    FrameTiming::Summary summary = timing.Summarise();
    EXPECT_EQ(summary.frames, FrameTiming::kFrames);
    EXPECT_EQ(summary.medianMs, 4.0);
    // The one slow frame left is the oldest kept, 100 ms before the fast ones began.
    EXPECT_EQ(summary.p95Ms, 4.0);
    EXPECT_NEAR(summary.framesPerSecond, (FrameTiming::kFrames - 1) * 1000.0 / (100.0 + 10.0 * 598), 1e-9);

    Play(timing, {4.0}, 10.0, 100.0 * FrameTiming::kFrames + 10.0 * 599);
    summary = timing.Summarise();
    EXPECT_EQ(summary.frames, FrameTiming::kFrames);
    EXPECT_NEAR(summary.framesPerSecond, 100.0, 1e-9);
}

// The overlay's last seconds: only the frames that began within the span of the newest one,
// that one at its edge included.
TEST(FrameTimingTest, ASpanLooksOnlyAtTheLatestFrames) {
    FrameTiming timing;
    Play(timing, std::vector<double>(50, 40.0), 50.0);          // 0 to 2450 ms, slow
    Play(timing, std::vector<double>(101, 6.0), 20.0, 2500.0);  // 2500 to 4500 ms, fast
    const FrameTiming::Summary recent = timing.Summarise(2000.0);
    EXPECT_EQ(recent.frames, 101u);
    EXPECT_EQ(recent.medianMs, 6.0);
    EXPECT_EQ(recent.p95Ms, 6.0);
    EXPECT_NEAR(recent.framesPerSecond, 50.0, 1e-9);
    const FrameTiming::Summary wider = timing.Summarise(2050.0);
    EXPECT_EQ(wider.frames, 102u);
    EXPECT_EQ(timing.Summarise().frames, 151u);
}

// A measurement starts afresh: what came before the clearing is gone, the ring's order too.
TEST(FrameTimingTest, ClearingForgetsTheFramesSoFar) {
    FrameTiming timing;
    Play(timing, std::vector<double>(FrameTiming::kFrames + 7, 70.0), 100.0);
    timing.Clear();
    const FrameTiming::Summary empty = timing.Summarise();
    EXPECT_EQ(empty.frames, 0u);
    EXPECT_EQ(empty.medianMs, 0.0);
    EXPECT_EQ(empty.framesPerSecond, 0.0);
    Play(timing, {3.0, 5.0, 4.0}, 25.0, 1.0e6);
    const FrameTiming::Summary after = timing.Summarise();
    EXPECT_EQ(after.frames, 3u);
    EXPECT_EQ(after.medianMs, 4.0);
    EXPECT_NEAR(after.framesPerSecond, 40.0, 1e-9);
}

}  // namespace
