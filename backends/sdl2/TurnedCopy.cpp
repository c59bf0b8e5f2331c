/*
 * Draws a picture on a turned quad by going backwards, from each target pixel to the picture's
 * pixel under its centre. Draw works out that mapping and the quad's bounds in whole pixels,
 * TurnVisibleCells fills and marks the cells worth showing in a streaming texture, and CopyCells
 * copies the marked ones. The marks and the grid's size pass from one step to the next through
 * members, so the two steps must run in this order with the same bounds.
 */
#include "backends/sdl2/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace sdl2 {

namespace {

// The pixels along a side of the cells that are turned or left out together.
constexpr int kCell = 32;
// A texture is made a little larger than asked, so that a picture turning does not make a new
// one every frame.
constexpr int kTextureSlack = 64;

}  // namespace

bool TurnedCopy::Draw(const SDL_Surface& pixels, std::span<const platform::Vector2, 4> corners,
                      render::Colour tint, std::span<const SDL_Rect> visible, int width, int height,
                      float pixelDensity) {
    // The corners on the target's pixels; the picture's top-left pixel is its top-left corner.
    std::array<SDL_FPoint, 4> at{};
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = {corners[i].x * pixelDensity, corners[i].y * pixelDensity};
    // TurnCell copies whole 32-bit pixels into an ARGB8888 texture without converting them, so no
    // other format will do. Each false return here comes before the first copy, so nothing has
    // been drawn by then.
    if (pixels.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const std::optional<Mapping> map = MapOnto(at, pixels.w, pixels.h);
    if (!map) return false;
    const Box box = BoxAround(at);
    // Rounded outwards so that partly covered pixels are included: a box from 10.3 to 50.2 starts
    // at 10 and is 51 - 10 = 41 wide.
    const SDL_Rect bounds{static_cast<int>(std::floor(box.minX)), static_cast<int>(std::floor(box.minY)),
                          static_cast<int>(std::ceil(box.maxX)) - static_cast<int>(std::floor(box.minX)),
                          static_cast<int>(std::ceil(box.maxY)) - static_cast<int>(std::floor(box.minY))};
    if (bounds.w <= 0 || bounds.h <= 0 || !Fit(bounds.w, bounds.h)) return false;
    // Takes the picture's pixels to those of the raster that the visible parts are given in: for a
    // picture 1000 wide and a raster 250 wide it is 0.25, so column 400 falls on 100.
    const SDL_FPoint scale{static_cast<float>(width) / static_cast<float>(pixels.w),
                           static_cast<float>(height) / static_cast<float>(pixels.h)};
    if (!TurnVisibleCells(pixels, *map, bounds, visible, scale)) return false;
    CopyCells(bounds, tint, pixelDensity);
    return true;
}

// From a target pixel to the picture's pixels: the inverse of the corners' frame; none when the
// corners enclose nothing.
std::optional<TurnedCopy::Mapping> TurnedCopy::MapOnto(const std::array<SDL_FPoint, 4>& at, int w, int h) {
    // The top-left corner is the origin, and the top and left sides are the axes. The bottom-right
    // corner is never read, so the quad has to be a parallelogram.
    const SDL_FPoint across{at[2].x - at[3].x, at[2].y - at[3].y};
    const SDL_FPoint down{at[0].x - at[3].x, at[0].y - at[3].y};
    const float det = across.x * down.y - across.y * down.x;
    // Written as a negation so that a NaN is turned away along with zero, before the divisions by
    // det.
    if (!(std::abs(det) > 0.0f)) return std::nullopt;
    Mapping map{};
    // A picture 100 x 50 drawn unturned at 200 x 100 has det 200 * 100 = 20000, so xx is 100 /
    // 20000 * 100 = 0.5: one target pixel to the right is half a pixel of the picture.
    map.xx = down.y / det * static_cast<float>(w);
    map.xy = -down.x / det * static_cast<float>(w);
    map.yx = -across.y / det * static_cast<float>(h);
    map.yy = across.x / det * static_cast<float>(h);
    // Chosen so that the top-left corner maps to the picture's (0, 0).
    map.x0 = -(map.xx * at[3].x + map.xy * at[3].y);
    map.y0 = -(map.yx * at[3].x + map.yy * at[3].y);
    return map;
}

TurnedCopy::Box TurnedCopy::BoxAround(const std::array<SDL_FPoint, 4>& points) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const SDL_FPoint p : points) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// Turns into the texture the cells of `bounds` over parts of the picture that show anything, and
// marks them.
bool TurnedCopy::TurnVisibleCells(const SDL_Surface& pixels, const Mapping& map, const SDL_Rect& bounds,
                                  std::span<const SDL_Rect> visible, SDL_FPoint scale) {
    void* locked = nullptr;
    int pitch = 0;
    const SDL_Rect whole{0, 0, bounds.w, bounds.h};
    // Locked pixels need not hold what was there before. A cell that is skipped below therefore
    // has undefined contents, and only its missing mark keeps CopyCells from showing them.
    if (SDL_LockTexture(texture_.get(), &whole, &locked, &pitch) != 0) return false;
    // Rounded up: bounds 70 wide take (70 + 31) / 32 = 3 columns, the last only 6 pixels wide.
    columns_ = (bounds.w + kCell - 1) / kCell;
    rows_ = (bounds.h + kCell - 1) / kCell;
    shows_.assign(static_cast<std::size_t>(columns_ * rows_), false);
    // The same mapping from the texture's pixels, which start at the bounds' corner.
    const SDL_FPoint corner = map.At(static_cast<float>(bounds.x), static_cast<float>(bounds.y));
    const Mapping fromTexture{corner.x, map.xx, map.xy, corner.y, map.yx, map.yy};
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            const SDL_Rect cell{column * kCell, row * kCell, std::min(kCell, bounds.w - column * kCell),
                                std::min(kCell, bounds.h - row * kCell)};
            const auto left = static_cast<float>(bounds.x + cell.x);
            const auto top = static_cast<float>(bounds.y + cell.y);
            // The cell's outer corners, not its pixels' centres, so that the whole area of its
            // pixels is tested.
            const std::array<SDL_FPoint, 4> seen{
                map.At(left, top), map.At(left + static_cast<float>(cell.w), top),
                map.At(left + static_cast<float>(cell.w), top + static_cast<float>(cell.h)),
                map.At(left, top + static_cast<float>(cell.h))};
            if (!ShowsAnything(seen, visible, scale)) continue;
            shows_[static_cast<std::size_t>(row * columns_ + column)] = true;
            TurnCell(pixels, fromTexture, cell, static_cast<Uint8*>(locked), pitch);
        }
    // The written pixels reach the texture with the unlock, so it has to come before CopyCells.
    SDL_UnlockTexture(texture_.get());
    return true;
}

// A run of marked cells along a row is one copy.
void TurnedCopy::CopyCells(const SDL_Rect& bounds, render::Colour tint, float pixelDensity) {
    const bool tinted = !(tint == render::Colour::White());
    if (tinted) {
        SDL_SetTextureColorMod(texture_.get(), tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture_.get(), tint.a);
    }
    const auto shows = [&](int row, int column) {
        return shows_[static_cast<std::size_t>(row * columns_ + column)];
    };
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_;) {
            if (!shows(row, column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && shows(row, column)) ++column;
            // The last column may be cut short: with bounds 90 wide, a run of columns 1 and 2
            // starts at 32 and is min(96, 90) - 32 = 58 wide.
            const SDL_Rect from{first * kCell, row * kCell,
                                std::min(column * kCell, bounds.w) - first * kCell,
                                std::min(kCell, bounds.h - row * kCell)};
            // Divides by the density that Draw multiplied the corners by, which gives back the
            // units they came in.
            const SDL_FRect to{static_cast<float>(bounds.x + from.x) / pixelDensity,
                               static_cast<float>(bounds.y + from.y) / pixelDensity,
                               static_cast<float>(from.w) / pixelDensity,
                               static_cast<float>(from.h) / pixelDensity};
            SDL_RenderCopyF(&renderer_, texture_.get(), &from, &to);
            ++drawCalls_;
        }
    // The tint stays with the kept texture, and an untinted draw sets none, so a tint left here
    // would colour the next one.
    if (tinted) {
        SDL_SetTextureColorMod(texture_.get(), 255, 255, 255);
        SDL_SetTextureAlphaMod(texture_.get(), 255);
    }
}

bool TurnedCopy::Fit(int w, int h) {
    // Both sides must be large enough. A request for 300 x 200 makes a texture of 364 x 264, which
    // then also serves 340 x 250.
    if (texture_ && textureW_ >= w && textureH_ >= h) return true;
    texture_.reset(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     w + kTextureSlack, h + kTextureSlack));
    if (!texture_) return false;
    // Blending lets the target show through where TurnCell writes clear pixels around the turned
    // picture.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    textureW_ = w + kTextureSlack;
    textureH_ = h + kTextureSlack;
    return true;
}

// Whether one of the visible parts meets the cell as the picture sees it (`seen`, a parallelogram
// in the picture's pixels), within a pixel: which neither the part's sides nor the cell's separate.
bool TurnedCopy::ShowsAnything(std::array<SDL_FPoint, 4> seen, std::span<const SDL_Rect> visible,
                               SDL_FPoint scale) {
    if (visible.empty()) return true;
    for (SDL_FPoint& p : seen) p = {p.x * scale.x, p.y * scale.y};
    const Box box = BoxAround(seen);
    float area = 0.0f;
    for (std::size_t c = 0; c < seen.size(); ++c) {
        const SDL_FPoint a = seen[c];
        const SDL_FPoint b = seen[(c + 1) % seen.size()];
        area += a.x * b.y - a.y * b.x;
    }
    // The sum is twice the signed area, and its sign tells which way round the corners run.
    // Multiplying by it below makes the inside of each side positive for either direction, so a
    // mirrored quad works as well.
    const float outward = area > 0.0f ? 1.0f : -1.0f;
    constexpr float kMargin = 1.0f;
    return std::any_of(visible.begin(), visible.end(), [&](const SDL_Rect& part) {
        const std::array<SDL_FPoint, 4> corners{
            SDL_FPoint{static_cast<float>(part.x) - kMargin, static_cast<float>(part.y) - kMargin},
            SDL_FPoint{static_cast<float>(part.x + part.w) + kMargin, static_cast<float>(part.y) - kMargin},
            SDL_FPoint{static_cast<float>(part.x + part.w) + kMargin,
                       static_cast<float>(part.y + part.h) + kMargin},
            SDL_FPoint{static_cast<float>(part.x) - kMargin, static_cast<float>(part.y + part.h) + kMargin}};
        // The cheap test on the part's own upright sides comes first.
        if (corners[1].x < box.minX || corners[0].x > box.maxX || corners[2].y < box.minY ||
            corners[0].y > box.maxY)
            return false;
        for (std::size_t c = 0; c < seen.size(); ++c) {
            const SDL_FPoint a = seen[c];
            const SDL_FPoint b = seen[(c + 1) % seen.size()];
            const auto beyond = [&](SDL_FPoint q) {
                return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * outward < 0.0f;
            };
            // Rejects what only the box lets through. For a cell with corners (10, 0), (20, 10),
            // (10, 20), (0, 10), a part from 0 to 1 each way grows to -1 to 2 and overlaps the
            // box, but all its corners lie beyond the side x + y = 10.
            if (std::all_of(corners.begin(), corners.end(), beyond)) return false;
        }
        return true;
    });
}

// Each of the cell's pixels takes the picture's pixel under its centre, none beyond its edges.
void TurnedCopy::TurnCell(const SDL_Surface& pixels, const Mapping& map, const SDL_Rect& cell, Uint8* out,
                          int pitch) {
    const auto* source = static_cast<const Uint8*>(pixels.pixels);
    const auto w = static_cast<float>(pixels.w);
    const auto h = static_cast<float>(pixels.h);
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
        // Worked out afresh for each row, so that the rounding of the added steps builds up over
        // one cell's width at most.
        SDL_FPoint p = map.At(static_cast<float>(cell.x) + 0.5f, static_cast<float>(y) + 0.5f);
        for (int x = cell.x; x < cell.x + cell.w; ++x, p.x += map.xx, p.y += map.yx) {
            // Tested before the cast to int, which would turn -0.3 into column 0 and smear the
            // picture's edge. The pixel outside must still be written as clear, since the locked
            // memory may hold anything.
            if (!(p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < h)) {
                row[x] = 0;
                continue;
            }
            // The pitch counts bytes and may exceed the row's width times 4, hence the byte
            // arithmetic. The casts round down, so 12.7 takes column 12.
            row[x] = *reinterpret_cast<const Uint32*>(
                source + static_cast<std::ptrdiff_t>(static_cast<int>(p.y)) * pixels.pitch +
                static_cast<std::ptrdiff_t>(static_cast<int>(p.x)) * 4);
        }
    }
}

}  // namespace sdl2
