#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/host/Vector3.h"

// One scripted step of a session. See docs/scenarios.md for the text form of each kind.
struct ScenarioStep {
    enum class Kind {
        Frames,       // run `count` frames
        Seconds,      // run frames for `amount` seconds of real time
        Rate,         // frames per second from here on
        Probe,        // liquid probes every `amount` seconds; 0 stops them
        Accel,        // hold the accelerometer at `vector`
        Ramp,         // move the accelerometer to `vector` over `amount` seconds, frame by frame
        Shake,        // a short burst of readings of `amount` g, then back to the held reading
        PointerDown,  // press at `vector` (x, y pixels)
        PointerMove,
        PointerUp,
        Pause,
        Resume,
        FocusGained,
        FocusLost,
        Quit,
        Restart,       // the game is closed and opened again on the same phone
        Date,          // the device's clocks read `date` (local) with `utcOffset` from here on
        StartNormal,   // what the Drink button does: a normal game with tea `id`
        StartDiy,      // what the liquid list's OK does: a DIY game with liquid `id`
        Topping,       // what a topping button does: drop topping `id` into the cup
        Back,          // what the gameplay screen's Back button does: end the game early
        Service,       // scripts a remote service's stand-in (`words`, see ServiceScript)
        Interstitial,  // a screen asks for an interstitial at placement `name`
        RewardVideo,   // the unlock popup asks for a rewarded video at placement `name`
        Banner,        // a screen shows (`count` 1) or removes (0) the banner
        TapName,       // tap the shown button named `name` (the `count`-th of that name)
        TapAt,         // press and release the pointer at `vector` (pixels), a frame apart
        TapEmpty,      // tap where no UI element is
        Drag,          // press at `vector`, move to `to` over `amount` seconds, release
        Monkey,        // random player input for `amount` seconds, checking the invariants
        Check,         // check the invariants after every frame from here on
    };

    Kind kind{};
    int line = 0;      // where it stands in its file
    std::string text;  // the line as written, for the trace
    std::int64_t count = 0;
    double amount = 0.0;
    platform::Vector3 vector{};
    int id = 0;
    platform::LocalTime date{};
    std::chrono::minutes utcOffset{0};
    std::string name;
    platform::Vector3 to{};
    std::vector<std::string> words;
};

// A parsed scenario file: the seed of the run and its steps in order.
struct Scenario {
    std::string file;
    std::uint64_t seed = 1;
    double framesPerSecond = 60.0;  // the rate the run starts with
    std::vector<ScenarioStep> steps;
};
