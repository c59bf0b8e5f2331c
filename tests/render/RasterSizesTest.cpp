#include "render/RasterSizes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Whatever size a picture is asked for (a tween run away, a scale gone to infinity), its raster's
// size stays within the renderer's limits.
TEST(RasterSizesTest, StayWithinTheLimitsForAnySizeAskedFor) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        float pixels;
        int step;
        int exact;
    };
    const std::vector<Case> cases = {
        {std::numeric_limits<float>::quiet_NaN(), 4, 1},
        {-kInfinity, 4, 1},
        {-5.0f, 4, 1},
        {4.0f, 4, 4},
        {70.0f, 91, 70},
        {5000.0f, 4096, 4096},
        {1e30f, 4096, 4096},
        {std::numeric_limits<float>::max(), 4096, 4096},
        {kInfinity, 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(render::RasterSizes::Stepped(c.pixels), c.step);
        EXPECT_EQ(render::RasterSizes::Exact(c.pixels), c.exact);
    }
}

}  // namespace
