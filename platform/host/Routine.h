#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace platform {

// Coroutine frames are recycled by the engine, so a sequence started every few frames (a sound
// guard, a pooled object's timed return) does not allocate once the game has warmed up.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

// What a suspended timed sequence is waiting for.
enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
};

// A timed sequence: a coroutine started on a component with Component::StartCoroutine. It runs
// synchronously up to its first wait, then the engine resumes it in the frame loop once the wait
// is over. It stops for good when its component's object becomes inactive or is destroyed.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;

        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game code reports failures through the log and never throws; an escaping exception is
        // a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the frame over to the scheduler, which destroys it.
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await WaitForSeconds(2.0f): resumes in the first frame whose scaled game time has reached
// the time of the wait plus the given seconds.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {{WaitKind::ScaledSeconds, static_cast<double>(seconds)}};
}
// The same on the real-time clock, unaffected by the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{WaitKind::RealSeconds, static_cast<double>(seconds)}};
}
// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, 0.0}};
}

}  // namespace platform
