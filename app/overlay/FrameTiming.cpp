#include "app/overlay/FrameTiming.h"

#include <algorithm>
#include <cmath>

namespace overlay {

namespace {

// Between the two nearest ranks, as a spreadsheet's PERCENTILE does: the median of an even
// count is the mean of its middle two.
double Percentile(const double* sorted, std::size_t count, double share) {
    const double rank = share * static_cast<double>(count - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, count - 1);
    const double weight = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

}  // namespace

void FrameTiming::Record(double beganMs, double endedMs) {
    frames_[next_] = {beganMs, endedMs - beganMs};
    next_ = (next_ + 1) % kFrames;
    kept_ = std::min(kept_ + 1, kFrames);
}

void FrameTiming::Clear() {
    next_ = 0;
    kept_ = 0;
}

FrameTiming::Summary FrameTiming::Summarise(double spanMs) const {
    Summary summary;
    if (kept_ == 0) return summary;
    const std::size_t newest = (next_ + kFrames - 1) % kFrames;
    const double since = frames_[newest].beganMs - spanMs;
    std::array<double, kFrames> work{};
    double firstBegan = frames_[newest].beganMs;
    // From the newest back, while the frames are in the span: they began in that order.
    for (std::size_t back = 0; back < kept_; ++back) {
        const Frame& frame = frames_[(newest + kFrames - back) % kFrames];
        if (frame.beganMs < since) break;
        work[summary.frames++] = frame.workMs;
        firstBegan = frame.beganMs;
    }
    std::sort(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(summary.frames));
    summary.medianMs = Percentile(work.data(), summary.frames, 0.5);
    summary.p95Ms = Percentile(work.data(), summary.frames, 0.95);
    const double elapsedMs = frames_[newest].beganMs - firstBegan;
    if (summary.frames > 1 && elapsedMs > 0.0)
        summary.framesPerSecond = static_cast<double>(summary.frames - 1) * 1000.0 / elapsedMs;
    return summary;
}

}  // namespace overlay
