#pragma once

#include <chrono>

#include "backends/headless/FixedStepClock.h"
#include "platform/Device.h"

namespace headless {

// A phone of the reference display (1080 x 1920), online, whose clocks start at a settable
// date and move with the engine's fixed-step clock.
class HeadlessDevice final : public platform::Device {
public:
    explicit HeadlessDevice(const FixedStepClock& clock) : clock_(&clock) {}

    void Vibrate() override { ++vibrations_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    platform::NetworkReachability internetReachability() const override { return reachability_; }
    platform::UtcTime UtcNow() const override;
    platform::LocalTime LocalNow() const override;

    void SetScreen(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetReachability(platform::NetworkReachability r) { reachability_ = r; }
    // From now on the local clock reads `local` and the UTC clock reads `local` minus the offset.
    void SetLocalTime(platform::LocalTime local, std::chrono::minutes utcOffset);
    int vibrations() const { return vibrations_; }

private:
    std::chrono::milliseconds Elapsed() const;

    const FixedStepClock* clock_;  // the platform bundle owns both, clock first
    int width_ = 1080;
    int height_ = 1920;
    platform::NetworkReachability reachability_ = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
    // 2026-01-01 09:00 local, UTC+0, at the start of the run.
    platform::LocalTime localBase_ =
        platform::LocalTime(std::chrono::local_days(std::chrono::year(2026) / std::chrono::January / 1)) +
        std::chrono::hours(9);
    std::chrono::minutes offset_{0};
    double baseElapsed_ = 0.0;
    int vibrations_ = 0;
};

}  // namespace headless
