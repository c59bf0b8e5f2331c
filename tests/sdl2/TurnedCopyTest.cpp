#include "backends/sdl2/TurnedCopy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "backends/sdl2/SdlHandles.h"

namespace {

constexpr int kSide = 128;

// A software renderer on a picture in memory, cleared to a colour no picture here has.
struct Target {
    sdl2::Surface surface{SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888)};
    sdl2::Renderer renderer{SDL_CreateSoftwareRenderer(surface.get())};

    Target() {
        SDL_SetRenderDrawColor(renderer.get(), 10, 200, 10, 255);
        SDL_RenderClear(renderer.get());
    }
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(
            surface->pixels)[static_cast<std::size_t>(y * surface->pitch / 4 + x)];
    }
};

// A picture 80 x 40 pixels: red on the left, blue in the middle, the right fifth clear.
sdl2::Surface Picture() {
    sdl2::Surface picture(SDL_CreateRGBSurfaceWithFormat(0, 80, 40, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = x < 32   ? 0xffe02020u
                                                                                : x < 64 ? 0xff2020e0u
                                                                                         : 0x00000000u;
    return picture;
}

// The picture's corners (bottom-left, bottom-right, top-right, top-left) turned by `degrees`
// about the target's middle.
std::array<platform::Vector2, 4> Turned(float degrees, float w, float h) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const std::array<platform::Vector2, 4> local{
        platform::Vector2{-w / 2, h / 2}, platform::Vector2{w / 2, h / 2}, platform::Vector2{w / 2, -h / 2},
        platform::Vector2{-w / 2, -h / 2}};
    std::array<platform::Vector2, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {kSide / 2.0f + c * local[i].x - s * local[i].y,
                  kSide / 2.0f + s * local[i].x + c * local[i].y};
    return out;
}

// The same picture over the same corners through SDL's own textured triangles, which take the
// texel under each pixel's centre.
void DrawAsTriangles(Target& target, SDL_Surface& picture, const std::array<platform::Vector2, 4>& at) {
    const sdl2::Texture texture(SDL_CreateTextureFromSurface(target.renderer.get(), &picture));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::vector<SDL_Vertex> vertices;
    for (std::size_t i = 0; i < at.size(); ++i)
        vertices.push_back({{at[i].x, at[i].y}, {255, 255, 255, 255}, uv[i]});
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(target.renderer.get(), texture.get(), vertices.data(), 4, indices, 6);
    SDL_RenderFlush(target.renderer.get());
}

int Differing(const Target& a, const Target& b) {
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) differing += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return differing;
}

// Turned by its own loop, the picture comes out as SDL's triangles draw it, but for pixels along
// its edges and where its colours meet, whose centres the two round apart (SDL's triangles copy a
// quad that stands square as a rectangle, so the angles here are not square ones).
TEST(TurnedCopyTest, TurnsAsTheTrianglesDo) {
    for (const float degrees : {10.0f, 30.0f, 145.0f, -60.0f}) {
        sdl2::Surface picture = Picture();
        const auto at = Turned(degrees, 80.0f, 40.0f);
        Target turned;
        sdl2::TurnedCopy copy(*turned.renderer);
        ASSERT_TRUE(copy.Draw(*picture, at, render::Colour::White(), {}, 80, 40, 1.0f));
        SDL_RenderFlush(turned.renderer.get());
        Target triangles;
        DrawAsTriangles(triangles, *picture, at);
        // No more than the picture's edges and the meeting of its colours, 80 + 40 + 80 + 40 + 40
        // + 40 pixels: a picture mirrored or shifted would differ over whole parts.
        EXPECT_LE(Differing(turned, triangles), 320) << degrees << " degrees";
        // The middle of the red part, 24 pixels left of the picture's middle along its width.
        const float a = degrees * 3.14159265f / 180.0f;
        const int redX = static_cast<int>(std::lround(kSide / 2.0f - 24.0f * std::cos(a)));
        const int redY = static_cast<int>(std::lround(kSide / 2.0f - 24.0f * std::sin(a)));
        EXPECT_EQ(turned.At(redX, redY), 0xffe02020u) << degrees << " degrees";
        EXPECT_EQ(turned.At(kSide / 2, kSide / 2), 0xff2020e0u) << degrees << " degrees";
    }
}

// Leaving out what the visible parts say is clear changes no pixel, in fewer copies, and the
// picture's parts are named in a raster of another size than the one drawn.
TEST(TurnedCopyTest, LeavesOutOnlyWhatIsClear) {
    sdl2::Surface picture = Picture();
    const auto at = Turned(20.0f, 80.0f, 40.0f);
    Target whole;
    sdl2::TurnedCopy all(*whole.renderer);
    ASSERT_TRUE(all.Draw(*picture, at, render::Colour::White(), {}, 80, 40, 1.0f));
    SDL_RenderFlush(whole.renderer.get());
    Target parts;
    sdl2::TurnedCopy some(*parts.renderer);
    const SDL_Rect visible[] = {{0, 0, 128, 80}};  // the left 64 of 80 pixels, in a raster twice as large
    ASSERT_TRUE(some.Draw(*picture, at, render::Colour::White(), visible, 160, 80, 1.0f));
    SDL_RenderFlush(parts.renderer.get());
    EXPECT_EQ(Differing(whole, parts), 0);
    EXPECT_LT(some.drawCalls(), all.drawCalls());
}

// A tint multiplies the picture's colour and its opacity, and is gone for the next draw.
TEST(TurnedCopyTest, TintsOnlyTheDrawItIsGiven) {
    sdl2::Surface picture = Picture();
    const auto at = Turned(0.0f, 80.0f, 40.0f);
    Target target;
    sdl2::TurnedCopy copy(*target.renderer);
    ASSERT_TRUE(copy.Draw(*picture, at, render::Colour{255, 255, 255, 0}, {}, 80, 40, 1.0f));
    SDL_RenderFlush(target.renderer.get());
    EXPECT_EQ(target.At(kSide / 2, kSide / 2), 0xff0ac80au);  // clear: the target shows through
    ASSERT_TRUE(copy.Draw(*picture, at, render::Colour::White(), {}, 80, 40, 1.0f));
    SDL_RenderFlush(target.renderer.get());
    EXPECT_EQ(target.At(kSide / 2, kSide / 2), 0xff2020e0u);
}

}  // namespace
