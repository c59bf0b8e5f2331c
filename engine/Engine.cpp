#include "engine/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/FrameClock.h"
#include "engine/Lifecycle.h"
#include "engine/SceneImpl.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"

namespace engine {

namespace {
std::uint64_t NextSceneSerial() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Engine::Engine(const Backends& backends, std::uint64_t seed) {
    auto impl = std::make_unique<SceneImpl>(backends, seed, NextSceneSerial());
    impl_ = impl.get();
    scene_ = std::unique_ptr<platform::Scene>(new platform::Scene(std::move(impl)));
    platform::Scene::SetLoaded(scene_.get());
}

Engine::~Engine() {
    TearDown();
    if (platform::Scene::Loaded() == scene_.get()) platform::Scene::SetLoaded(nullptr);
}

void Engine::Load(const std::function<void(platform::Scene&)>& build) {
    ++impl_->deferLifecycle;
    build(*scene_);
    --impl_->deferLifecycle;
    if (impl_->deferLifecycle > 0) return;
    // Roots in creation order, each subtree parent first. Copy the roots: Awake may create more.
    // Handles, not pointers: an Awake may destroy a root that is further down the list.
    std::vector<platform::Ref<platform::SceneObject>> roots;
    for (const auto& o : impl_->objects)
        if (o->transform().parent() == nullptr) roots.push_back(o->ref());
    for (const auto& root : roots)
        if (platform::SceneObject* live = root.get()) Lifecycle::Refresh(*live);
}

void Engine::Frame() {
    if (quit_) return;
    AdvanceClock();
    impl_->services.input.Poll();
    if (impl_->services.pumpServices) impl_->services.pumpServices(impl_->time.realtimeSinceStartup);
    Lifecycle::RunPendingStarts(*impl_);
    Lifecycle::RunUpdates(*impl_);
    impl_->routines.Step(impl_->time);
    impl_->tweens.Step(impl_->time);
    FlushDestroyQueue();
    impl_->services.physics.Step(impl_->time.deltaTime);
    if (render_) render_(*scene_);
}

void Engine::AdvanceClock() {
    platform::Time& t = impl_->time;
    // Time of a frame is the time at its start: the previous frame's step is added now.
    if (clockStarted_) {
        t.time += pendingScaled_;
        t.unscaledTime += pendingReal_;
        t.realtimeSinceStartup += pendingReal_;
        ++t.frameCount;
    }
    const double real = std::max(0.0, impl_->services.clock.NextFrameSeconds());
    t.unscaledDeltaTime = static_cast<float>(real);
    t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    pendingScaled_ = static_cast<double>(t.deltaTime);
    pendingReal_ = real;
    clockStarted_ = true;
}

void Engine::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !quit_; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
    const double end = impl_->time.realtimeSinceStartup + pendingReal_ + seconds;
    while (!quit_ && impl_->time.realtimeSinceStartup + pendingReal_ < end - 1e-9) Frame();
}

void Engine::FlushDestroyQueue() {
    // OnDestroy may ask for more destruction; keep going until the queue is empty.
    while (!impl_->destroyQueue.empty()) {
        std::vector<platform::Ref<platform::SceneObject>> batch;
        batch.swap(impl_->destroyQueue);
        for (const auto& ref : batch)
            if (platform::SceneObject* o = ref.get()) Lifecycle::Destroy(*o);
    }
}

void Engine::Pause(bool paused) {
    if (!quit_) Lifecycle::SendPause(*impl_, paused);
}

void Engine::Focus(bool focused) {
    if (!quit_) Lifecycle::SendFocus(*impl_, focused);
}

void Engine::Quit() {
    if (quit_) return;
    Lifecycle::SendQuit(*impl_);
    if (quitHook_) quitHook_(*scene_);
    TearDown();
    quit_ = true;
}

void Engine::TearDown() {
    // Roots one by one, newest first as a scene unload would; each takes its subtree.
    while (!impl_->objects.empty()) {
        platform::SceneObject* root = nullptr;
        for (auto it = impl_->objects.rbegin(); it != impl_->objects.rend(); ++it)
            if ((*it)->transform().parent() == nullptr) {
                root = it->get();
                break;
            }
        if (root == nullptr) break;
        Lifecycle::Destroy(*root);
    }
    impl_->objects.clear();
    impl_->destroyQueue.clear();
}

}  // namespace engine
