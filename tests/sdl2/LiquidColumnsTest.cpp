#include "backends/sdl2/LiquidColumns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shape {
    const char* name;
    int first;
    std::vector<SDL_Point> columns;  // top and bottom row of each column
    int mostRects;
};

class LiquidColumnsTest : public ::testing::TestWithParam<Shape> {};

// The rectangles cover every pixel of the columns once and nothing else, and an upright glass
// comes out as few of them.
TEST_P(LiquidColumnsTest, CoverTheShapeExactlyOnce) {
    const Shape& shape = GetParam();
    sdl2::LiquidColumns columns;
    columns.Begin(shape.first, static_cast<int>(shape.columns.size()));
    for (const SDL_Point c : shape.columns) columns.Add(c.x, c.y);
    constexpr int kSize = 64;
    std::vector<int> covered(kSize * kSize, 0);
    const std::vector<SDL_Rect>& rects = columns.Rects();
    for (const SDL_Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ++covered[static_cast<std::size_t>(y * kSize + x)];
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            const int i = x - shape.first;
            const bool inside = i >= 0 && i < static_cast<int>(shape.columns.size()) &&
                                y >= shape.columns[static_cast<std::size_t>(i)].x &&
                                y < shape.columns[static_cast<std::size_t>(i)].y;
            ASSERT_EQ(covered[static_cast<std::size_t>(y * kSize + x)], inside ? 1 : 0) << x << "," << y;
        }
    EXPECT_LE(static_cast<int>(rects.size()), shape.mostRects);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LiquidColumnsTest,
    ::testing::Values(
        // Waves on top, a flat floor: the body below the deepest trough is one rectangle.
        Shape{"waves", 3, {{10, 40}, {9, 40}, {9, 40}, {11, 40}, {12, 40}, {10, 40}}, 5},
        // Slanted sides close the first and last columns higher up.
        Shape{"slanted", 0, {{20, 30}, {20, 35}, {20, 40}, {20, 40}, {20, 35}}, 4},
        // The glass above the surface leaves empty columns, which take nothing.
        Shape{"gaps", 10, {{5, 5}, {5, 20}, {8, 3}, {5, 20}}, 4}, Shape{"empty", 0, {{5, 5}, {9, 2}}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
