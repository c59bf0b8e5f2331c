/*
 * Turns per-column row runs into a short list of rectangles. Begin clears the shape, Add appends
 * columns from left to right, and Rects then cuts them at one common row and merges each part
 * sideways; Bounds reads the same columns and does not need Rects first.
 */
#include "backends/sdl2/LiquidColumns.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace sdl2 {

void LiquidColumns::Begin(int column, int columns) {
    first_ = column;
    columns_.clear();
    // Kept between frames: a steady frame allocates nothing.
    columns_.reserve(static_cast<std::size_t>(std::max(columns, 0)));
}

void LiquidColumns::Add(int top, int bottom) {
    columns_.push_back({top, std::max(top, bottom)});
}

const std::vector<SDL_Rect>& LiquidColumns::Rects() {
    rects_.clear();
    rects_.reserve(2 * columns_.size());
    // Rows 10-50, 12-50 and 11-50 split at 12: two slivers above, in the first and third columns,
    // and one rectangle three columns wide below.
    int split = INT_MIN;
    for (const Rows& rows : columns_)
        if (rows.bottom > rows.top) split = std::max(split, rows.top);
    if (split == INT_MIN) return rects_;
    Merge(split, true);
    Merge(split, false);
    return rects_;
}

// Emits the part of every column above `split` (upper) or from it down, neighbours with the same
// rows as one rectangle.
void LiquidColumns::Merge(int split, bool upper) {
    int runStart = 0;
    // Starts as the empty run, so leading columns without rows emit nothing.
    Rows run{0, 0};
    const auto close = [&](int end) {
        if (run.bottom > run.top)
            rects_.push_back({first_ + runStart, run.top, end - runStart, run.bottom - run.top});
    };
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Rows whole = columns_[i];
        Rows part = upper ? Rows{whole.top, std::min(whole.bottom, split)}
                          : Rows{std::max(whole.top, split), whole.bottom};
        // Empty parts share one form, so that neighbouring empty columns compare equal.
        if (part.bottom <= part.top) part = {0, 0};
        const int at = static_cast<int>(i);
        if (part.top != run.top || part.bottom != run.bottom) {
            close(at);
            runStart = at;
            run = part;
        }
    }
    // The last run has no change after it to close it.
    close(static_cast<int>(columns_.size()));
}

SDL_Rect LiquidColumns::Bounds() const {
    int top = INT_MAX;
    int bottom = INT_MIN;
    int left = INT_MAX;
    int right = INT_MIN;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Rows rows = columns_[i];
        if (rows.bottom <= rows.top) continue;
        top = std::min(top, rows.top);
        bottom = std::max(bottom, rows.bottom);
        left = std::min(left, first_ + static_cast<int>(i));
        right = std::max(right, first_ + static_cast<int>(i) + 1);
    }
    // With no covered column the limits are still at their extremes, and subtracting them would
    // overflow.
    if (right <= left) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

}  // namespace sdl2
