#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Backends.h"
#include "platform/host/Scene.h"

namespace engine {

class SceneImpl;

// Owns the one scene and runs its frame loop on the given backends. Each frame, in order: read
// input; service results; first-frame steps of new components; per-frame calls; timed sequences whose wait is
// over; tweens; deferred destruction; physics step; render. The application's pause, focus and
// quit calls come in between frames.
class Engine {
public:
    static constexpr std::uint64_t kDefaultSeed = 20261223;

    explicit Engine(const Backends& backends, std::uint64_t seed = kDefaultSeed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    platform::Scene& scene();

    // Builds the scene's objects with `build`, then creates and enables every component on an
    // active object, in creation order; Start follows in the first frame.
    void Load(const std::function<void(platform::Scene&)>& build);

    void Frame();
    void RunFrames(std::int64_t frames);
    // Runs frames until at least `seconds` of real time have passed.
    void RunSeconds(double seconds);

    void Pause(bool paused);
    void Focus(bool focused);
    // Sends OnApplicationQuit, then tears the scene down; later frames do nothing.
    void Quit();
    bool hasQuit() const { return quit_; }

    // Called after the physics step of every frame, for a renderer or a trace.
    void SetRenderHook(std::function<void(platform::Scene&)> hook) { render_ = std::move(hook); }
    // Called by Quit after every component has heard OnApplicationQuit, before the teardown.
    void SetQuitHook(std::function<void(platform::Scene&)> hook) { quitHook_ = std::move(hook); }

private:
    void AdvanceClock();
    void FlushDestroyQueue();
    void TearDown();
    void DestroyRootsNewestFirst();

    std::unique_ptr<SceneImpl> impl_;
    std::function<void(platform::Scene&)> render_;
    std::function<void(platform::Scene&)> quitHook_;
    double pendingScaled_ = 0.0;
    double pendingReal_ = 0.0;
    bool clockStarted_ = false;
    bool quit_ = false;
};

}  // namespace engine
