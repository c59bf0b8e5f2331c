#pragma once

namespace render {

// The sizes, in pixels along one side, that pictures and labels are rasterised at.
struct RasterSizes {
    static constexpr int kSmallest = 4;
    static constexpr int kLargest = 4096;

    // For a size that is changing (an animation): the next step of half an octave, so that it is
    // rasterised a handful of times rather than every frame, within the limits.
    static int Stepped(float pixels);
    // For a picture drawn pixel for pixel over that many pixels, within the limits.
    static int Exact(float pixels);
};

}  // namespace render
