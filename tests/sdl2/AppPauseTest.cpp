#include "backends/sdl2/AppPause.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl2/RealTimeClock.h"
#include "engine/Engine.h"

namespace {

using sdl2::RealTimeClock;

// The engine on the window's frame clock, with the pause restarting that clock before the game
// resumes, as the window game wires them; the clock reads a time the test moves by hand.
struct PausedGame {
    double now = 100.0;
    RealTimeClock clock{[this] { return now; }};
    headless::HeadlessPlatform platform;
    engine::Engine engine{platform.services.BackendsWith(clock, platform.input, platform.preferences,
                                                         platform.audio, platform.device, platform.physics,
                                                         platform.resources)};
    sdl2::AppPause pause{engine, [this] { clock.Restart(); }};

    // Runs a frame `seconds` after the last one began; what the game was told the frame took.
    float Frame(double seconds) {
        now += seconds;
        engine.Frame();
        return engine.scene().time().unscaledDeltaTime;
    }
};

// Minutes in the background or under an ad, however the two overlap, are no frame's time: the
// first frame after the game is back counts as a first frame, and the next as long as it took.
TEST(AppPauseTest, TheFirstFrameAfterALongPauseDoesNotCountThePause) {
    enum Reason { Minimised, Covered };
    struct Change {
        Reason reason;
        bool on;
        double secondsAfter;  // what the player spends before the next change
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"minimised for ten minutes", {{Minimised, true, 600.0}, {Minimised, false, 0.0}}},
        {"under an ad for a minute", {{Covered, true, 60.0}, {Covered, false, 0.0}}},
        {"the ad closed in the background",
         {{Covered, true, 2.0}, {Minimised, true, 600.0}, {Covered, false, 300.0}, {Minimised, false, 0.0}}},
        {"back to the app-open ad",
         {{Minimised, true, 600.0}, {Minimised, false, 0.0}, {Covered, true, 30.0}, {Covered, false, 0.0}}},
    };
    for (const Case& c : cases) {
        PausedGame game;
        game.Frame(0.0);
        EXPECT_FLOAT_EQ(game.Frame(0.02), 0.02f) << c.what;
        for (const Change& change : c.changes) {
            if (change.reason == Minimised)
                game.pause.Minimised(change.on);
            else
                game.pause.Covered(change.on);
            game.now += change.secondsAfter;
        }
        ASSERT_FALSE(game.pause.paused()) << c.what;
        EXPECT_FLOAT_EQ(game.Frame(0.02), static_cast<float>(RealTimeClock::kFirstFrame)) << c.what;
        EXPECT_FLOAT_EQ(game.Frame(0.025), 0.025f) << c.what;
    }
}

}  // namespace
