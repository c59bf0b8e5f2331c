#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/ComponentRecord.h"

namespace engine {

using platform::WaitKind;

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

void RoutineScheduler::Start(ComponentRecord& owner, platform::Routine routine, const platform::Time& now) {
    platform::Routine::Handle handle = routine.Release();
    if (!handle) return;
    entries_.push_back(Entry{&owner, handle, WaitKind::None, 0.0, now.frameCount, false, false});
    ++owner.routines;
    Resume(entries_.size() - 1, now);
    if (busy_ == 0) Compact();
}

void RoutineScheduler::StopAll(const ComponentRecord& owner) {
    // The common case, and what keeps tearing many objects down linear: nothing to look for.
    if (owner.routines == 0) return;
    for (Entry& e : entries_)
        if (e.owner == &owner && !e.dead) Kill(e);
    if (busy_ == 0) Compact();
}

void RoutineScheduler::Step(const platform::Time& now) {
    ++busy_;
    // Sequences started by a resumed one are appended; they wait for the next step.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.dead && !e.active && Due(e, now)) Resume(i, now);
    }
    --busy_;
    if (busy_ == 0) Compact();
}

std::size_t RoutineScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::Resume(std::size_t index, const platform::Time& now) {
    platform::Routine::Handle handle = entries_[index].handle;
    // A sequence that destroys its own object runs on to its next wait, still using its
    // component: the caller holds the scene's HookScope, which keeps the memory until then.
    entries_[index].active = true;
    ++busy_;
    handle.resume();
    --busy_;
    // The vector may have grown while the sequence ran: look the entry up again.
    Entry& e = entries_[index];
    e.active = false;
    if (e.dead || handle.done()) {
        Kill(e);
        return;
    }
    Arm(e, now);
}

void RoutineScheduler::Arm(Entry& e, const platform::Time& now) {
    const platform::WaitRequest wait = e.handle.promise().wait;
    e.kind = wait.kind;
    e.frame = now.frameCount;
    switch (wait.kind) {
        case WaitKind::ScaledSeconds:
            e.deadline = now.time + wait.seconds;
            break;
        case WaitKind::RealSeconds:
            e.deadline = now.realtimeSinceStartup + wait.seconds;
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            e.deadline = 0.0;
            break;
    }
}

bool RoutineScheduler::Due(const Entry& e, const platform::Time& now) {
    // The clocks are sums of frame steps, which rounding leaves a hair short of the exact value
    // (90 steps of 1/60 s add up to 1.4999999999999996 s). A wait within a microsecond of its end
    // is over, or it would resume a whole frame late; no frame is anywhere near that short.
    constexpr double kSlack = 1e-6;
    switch (e.kind) {
        case WaitKind::ScaledSeconds:
            return now.time >= e.deadline - kSlack;
        case WaitKind::RealSeconds:
            return now.realtimeSinceStartup >= e.deadline - kSlack;
        case WaitKind::NextFrame:
        case WaitKind::None:
            return now.frameCount > e.frame;
    }
    return false;
}

void RoutineScheduler::Kill(Entry& e) {
    if (!e.dead) --e.owner->routines;
    e.dead = true;
    if (e.active || !e.handle) return;  // torn down by Resume once it suspends
    e.handle.destroy();
    e.handle = nullptr;
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.active && !e.handle; });
}

}  // namespace engine
