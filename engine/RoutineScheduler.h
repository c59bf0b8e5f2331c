#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/Routine.h"
#include "platform/host/Time.h"

namespace engine {

struct ComponentRecord;

// Runs the timed sequences of a scene. Each sequence belongs to a component; the lifecycle
// stops a component's sequences when its object stops being active or is destroyed. A sequence
// stopped while it is running (it deactivated its own object) is torn down as soon as it
// suspends, never while its frame is on the stack. Start and Step run game code: their callers
// hold the scene's HookScope, so a sequence that destroys its own object runs on in live memory.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void Start(ComponentRecord& owner, platform::Routine routine, const platform::Time& now);
    void StopAll(const ComponentRecord& owner);
    // Resumes every sequence whose wait is over; sequences started meanwhile wait for the next
    // frame's step.
    void Step(const platform::Time& now);
    std::size_t running() const;

private:
    struct Entry {
        ComponentRecord* owner;  // valid while the entry lives: StopAll runs before teardown
        platform::Routine::Handle handle;
        platform::WaitKind kind;
        double deadline;
        std::int64_t frame;
        bool active;  // on the stack right now
        bool dead;
    };

    void Resume(std::size_t index, const platform::Time& now);
    static void Arm(Entry& entry, const platform::Time& now);
    static bool Due(const Entry& entry, const platform::Time& now);
    void Kill(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    int busy_ = 0;  // inside Step or a resume: indices must stay put, so no compaction
};

}  // namespace engine
