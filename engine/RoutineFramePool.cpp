// Recycles coroutine frames by size class. Timed sequences are short-lived and restarted often
// (a sound guard every 1.5 s, a pooled object's return at each spawn), so after the first few
// the game never asks the heap for one. The engine runs on one thread, which is why a plain
// per-thread free list is enough.
#include <array>
#include <cstddef>
#include <new>

#include "platform/host/Routine.h"

namespace platform {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled; larger ones are rare

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    std::array<FreeFrame*, kClasses> heads{};
    ~FramePool() {
        for (FreeFrame*& head : heads)
            while (head != nullptr) {
                FreeFrame* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
    }
};

thread_local FramePool pool;

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* frame = pool.heads[c]) {
        pool.heads[c] = frame->next;
        return frame;
    }
    return ::operator new((c + 1) * kGranule);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.heads[c];
    pool.heads[c] = f;
}

}  // namespace platform
