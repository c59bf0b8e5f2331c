#include "app/bubbletea/WindowScenario.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "app/bubbletea/DataFolderScreenshots.h"
#include "app/overlay/DevOverlay.h"
#include "app/scenario/ScenarioRunner.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/TiltModel.h"
#include "platform/EngineHost.h"
#include "platform/Input.h"

namespace {

using Clock = std::chrono::steady_clock;

// Holds each frame back until the wall clock reaches the game's time at its end. A run that
// falls behind (a slow machine) goes on from where it is instead of racing to catch up; a
// restarted game, whose clock starts again from zero, starts the pacing again too.
class Pacer {
public:
    void After(const platform::Time& t) {
        const double end = t.realtimeSinceStartup + static_cast<double>(t.unscaledDeltaTime);
        const Clock::time_point now = Clock::now();
        if (!started_ || end < lastEnd_) start_ = now - Seconds(end);
        started_ = true;
        lastEnd_ = end;
        const Clock::time_point due = start_ + Seconds(end);
        if (due > now)
            std::this_thread::sleep_until(due);
        else if (now - due > Seconds(kMostBehind))
            start_ = now - Seconds(end);
    }

private:
    static constexpr double kMostBehind = 0.25;
    static Clock::duration Seconds(double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    }
    Clock::time_point start_;
    double lastEnd_ = 0.0;
    bool started_ = false;
};

// The scripted phone's turn, for the window's hand-held view: only from readings of a phone at
// rest, so the swings of a scripted shake do not spin the picture.
float TurnOf(platform::Vector3 reading, float previous) {
    const float length = std::sqrt(reading.x * reading.x + reading.y * reading.y + reading.z * reading.z);
    return std::abs(length - 1.0f) < 0.25f ? sdl2::TiltModel::RollOf(reading) : previous;
}

}  // namespace

int WindowScenario::Play(const GameContent& content, const Scenario& scenario, TraceWriter::Format format,
                         sdl2::GameWindow& window, const std::optional<Screenshot>& shot, bool realTime) {
    TraceWriter trace(std::cout, format);
    ScenarioRunner runner(content, trace);
    sdl2::Letterbox view;
    Pacer pacer;
    float turn = 0.0f;
    int status = 0;
    bool shotTaken = false;
    overlay::DevOverlay developer(window.sdlWindow(), window.renderer(),
                                  std::string(BUBBLETEA_RESOURCE_DIR) + "/fonts/Comfortaa-Bold.ttf");
    runner.SetPlatformHook([&developer](headless::HeadlessPlatform& platform) {
        developer.Watch({platform.services, [&platform] { return platform.preferences.values(); }});
    });
    runner.SetFrameHook([&](platform::Scene& scene) {
        // The script plays the phone: of the window's events only closing it, H, V and the
        // developer's keys count.
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (developer.HandleEvent(event)) continue;
            if (window.HandleEvent(event) == sdl2::GameWindow::Happening::Closed) return false;
        }
        turn = TurnOf(scene.input().acceleration(), turn);
        window.Draw(scene, turn, view);
        if (developer.TakeScreenshotRequest()) DataFolderScreenshots::Save(window);
        developer.Draw(scene);
        if (shot && scene.time().time >= shot->after) {
            std::string error;
            if (!window.SavePng(shot->path, error)) {
                std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
                status = 1;
            }
            shotTaken = true;
            return false;
        }
        if (realTime) {
            window.Present();
            pacer.After(scene.time());
        } else {
            window.PresentUnpaced();
        }
        return true;
    });
    std::string error;
    if (!runner.Run(scenario, error)) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    if (shot && !shotTaken) {
        std::fprintf(stderr, "bubbletea: %s ended before %g s of game time; no screenshot\n",
                     scenario.file.c_str(), shot->after);
        return 1;
    }
    return status;
}
