/*
 * Runs a thread that samples a beat counter once a period and calls the hang callback when it has
 * not moved.
 */
#include "tools/fuzz/Watchdog.h"

#include <chrono>

Watchdog::Watchdog(int seconds, std::function<void()> onHang)
    : seconds_(seconds), onHang_(std::move(onHang)), thread_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Watchdog::Watch() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = beats_.load(std::memory_order_relaxed);
    // A beat just after a sample delays the call to nearly two periods.
    while (!wake_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return stopping_; })) {
        const std::uint64_t now = beats_.load(std::memory_order_relaxed);
        if (now == seen) {
            onHang_();
            return;
        }
        seen = now;
    }
}
