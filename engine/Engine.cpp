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

Engine::Engine(const Backends& backends, std::uint64_t seed)
    : impl_(std::make_unique<SceneImpl>(backends, seed, NextSceneSerial())) {
    SceneImpl::SetLoaded(impl_.get());
}

Engine::~Engine() {
    TearDown();
    if (platform::Scene::Loaded() == impl_.get()) SceneImpl::SetLoaded(nullptr);
}

platform::Scene& Engine::scene() {
    return *impl_;
}

void Engine::Load(const std::function<void(platform::Scene&)>& build) {
    ++impl_->deferLifecycle;
    build(*impl_);
    --impl_->deferLifecycle;
    if (impl_->deferLifecycle > 0) return;
    // Roots in creation order, each subtree parent first. Copy the roots: Awake may create more.
    // Handles, not pointers: an Awake may destroy a root that is further down the list.
    std::vector<platform::Ref<platform::SceneObject>> roots;
    for (const auto& o : impl_->objects)
        if (o != nullptr && !o->destroyed() && o->transform().parent() == nullptr) roots.push_back(o->ref());
    for (const auto& root : roots)
        if (platform::SceneObject* live = root.get()) Lifecycle::Refresh(SceneObjectImpl::Of(*live));
}

void Engine::Frame() {
    if (quit_) return;
    AdvanceClock();
    impl_->services.input.Poll();
    // Each step that runs game code holds a HookScope: what it destroys is released when the
    // step is over. The destruction step holds none, so each object of its batch is released
    // right after its teardown, while its memory is still in the cache.
    if (impl_->services.pumpServices) {
        const HookScope scope(*impl_);
        impl_->services.pumpServices(impl_->now.realtimeSinceStartup);
    }
    Lifecycle::RunPendingStarts(*impl_);
    Lifecycle::RunUpdates(*impl_);
    {
        const HookScope scope(*impl_);
        impl_->routines.Step(impl_->now);
        impl_->tweenRunner.Step(impl_->now);
    }
    FlushDestroyQueue();
    impl_->services.physics.Step(impl_->now.deltaTime);
    if (render_) {
        const HookScope scope(*impl_);
        render_(*impl_);
    }
}

void Engine::AdvanceClock() {
    platform::Time& t = impl_->now;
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
    const double end = impl_->now.realtimeSinceStartup + pendingReal_ + seconds;
    while (!quit_ && impl_->now.realtimeSinceStartup + pendingReal_ < end - 1e-9) Frame();
}

void Engine::FlushDestroyQueue() {
    if (impl_->destroyQueue.empty()) return;
    // The lists close their holes once, after the whole batch.
    const PinLists pin(*impl_);
    // OnDestroy may ask for more destruction; keep going until the queue is empty.
    while (!impl_->destroyQueue.empty()) {
        std::vector<platform::Ref<platform::SceneObject>> batch;
        batch.swap(impl_->destroyQueue);
        for (auto& ref : batch) {
            if (platform::SceneObject* o = ref.get()) Lifecycle::Destroy(SceneObjectImpl::Of(*o));
            // Let go of the memory now, while it is still in the cache, not after the batch.
            ref.reset();
        }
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
    if (quitHook_) quitHook_(*impl_);
    TearDown();
    quit_ = true;
}

void Engine::TearDown() {
    {
        // Each root's subtree is released as soon as it is torn down; the list keeps its slots
        // meanwhile, as the search walks it by index.
        const PinLists pin(*impl_);
        DestroyRootsNewestFirst();
    }
    // Nothing is left but empty slots, unless a hook up the stack called Quit: then the
    // destroyed objects wait for it to return, and for their slots.
    if (impl_->graveyard.empty()) {
        impl_->objects.clear();
        impl_->emptySlots = 0;
    }
    impl_->destroyQueue.clear();
}

void Engine::DestroyRootsNewestFirst() {
    // Roots one by one, newest first as a scene unload would; each takes its subtree. The list
    // is searched downwards once. Objects that hooks create meanwhile are newer than any left:
    // they are searched first, as a range of their own. A hook that makes a root of a child
    // (rare) may have made one above the search: it starts again from the top.
    struct Range {
        std::size_t begin;
        std::size_t end;  // searched downwards from here
    };
    std::vector<Range> ranges{{0, impl_->objects.size()}};
    std::size_t known = impl_->objects.size();
    std::uint64_t newRoots = impl_->newRoots;
    while (!ranges.empty()) {
        Range& range = ranges.back();
        if (range.end == range.begin) {
            ranges.pop_back();
            continue;
        }
        SceneObjectImpl* o = impl_->objects[--range.end].get();
        if (o == nullptr || o->destroyed() || o->transform().parent() != nullptr) continue;
        Lifecycle::Destroy(*o);
        if (impl_->newRoots != newRoots) {
            newRoots = impl_->newRoots;
            known = impl_->objects.size();
            ranges.assign(1, Range{0, known});
        } else if (impl_->objects.size() != known) {
            ranges.push_back(Range{known, impl_->objects.size()});
            known = impl_->objects.size();
        }
    }
}

}  // namespace engine
