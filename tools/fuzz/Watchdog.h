#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Tells a hang from slow work: calls `onHang` on its own thread once `Beat` has not been called for
// `seconds` of wall time. The fuzzer beats once an input; a reader stuck on one input never does.
class Watchdog {
public:
    Watchdog(int seconds, std::function<void()> onHang);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Beat() { beats_.fetch_add(1, std::memory_order_relaxed); }

private:
    void Watch();

    const int seconds_;
    const std::function<void()> onHang_;
    std::atomic<std::uint64_t> beats_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
