/*
 * Both clocks come from one stored local base plus the fixed-step seconds handed out since it was
 * set, so they stay exactly the offset apart.
 */
#include "backends/headless/HeadlessDevice.h"

#include <cmath>

namespace headless {

std::chrono::milliseconds HeadlessDevice::Elapsed() const {
    return std::chrono::milliseconds(std::llround((clock_->elapsed() - baseElapsed_) * 1000.0));
}

platform::LocalTime HeadlessDevice::LocalNow() const {
    return localBase_ + Elapsed();
}

platform::UtcTime HeadlessDevice::UtcNow() const {
    return platform::UtcTime((localBase_ - offset_).time_since_epoch()) + Elapsed();
}

void HeadlessDevice::SetLocalTime(platform::LocalTime local, std::chrono::minutes utcOffset) {
    localBase_ = local;
    offset_ = utcOffset;
    // Without this new baseline, seconds already elapsed would be added to `local`.
    baseElapsed_ = clock_->elapsed();
}

}  // namespace headless
