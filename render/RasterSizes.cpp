#include "render/RasterSizes.h"

#include <algorithm>
#include <cmath>

namespace render {

int RasterSizes::Stepped(float pixels) {
    if (!(pixels > static_cast<float>(kSmallest))) return kSmallest;
    const float steps = std::ceil(2.0f * std::log2(pixels) - 1e-3f);
    // Held within the limits before it becomes an int: a size far past them has no int to become.
    const float size = std::ceil(std::exp2(steps * 0.5f));
    return static_cast<int>(std::clamp(size, static_cast<float>(kSmallest), static_cast<float>(kLargest)));
}

int RasterSizes::Exact(float pixels) {
    if (!(pixels > 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kLargest))));
}

}  // namespace render
