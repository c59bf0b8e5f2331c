/*
 * Draws a glass's liquid in two ways: flat areas copied through pixel-column rectangles, and
 * triangles for the bright surface band and the bubbles. Each public drawing call first runs
 * Measure, which puts the surface, the glass corners and the cuts in world units into members the
 * later steps read; MeasurePixels turns those into the shape and the layer's area. The shaded
 * layer is kept under a key that leaves out the waves, so moving waves change only which parts of
 * it are copied. DrawPicture marks its water as shaded, and DrawBody, called after it, then adds
 * only the band and the bubbles.
 */
#include "backends/sdl2/LiquidPainter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"

namespace sdl2 {

namespace {

// Over the drink's picture the body only deepens the tea toward the bottom.
constexpr float kSurfaceOpacity = 0.2f;
// The shading runs between the two opacities by depth and is scaled by the body's alpha: an opaque
// body is 0.2 at the top, 0.375 halfway and 0.55 at the bottom.
constexpr float kBottomOpacity = 0.55f;
constexpr float kBandDepth = 0.3f;  // world units
constexpr float kBandLightening = 0.45f;
constexpr float kBubbleLightening = 0.7f;
constexpr float kBubbleOpacity = 0.45f;
constexpr int kBubbleSides = 12;
// A texture for the layer or the veil is made a little larger than asked, so that a glass
// turning by a few pixels does not make a new one every frame.
constexpr int kTextureSlack = 64;

// The texel at `at` along a picture side of `size` texels, held to its edges: truncation is the
// floor wherever the hold does not decide, and nothing out of an int's range is converted.
int Texel(float at, int size) {
    // Written as a negation so that a NaN also lands on texel 0 and does not reach the conversion.
    if (!(at > 0.0f)) return 0;
    return static_cast<int>(std::min(at, static_cast<float>(size - 1)));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

SDL_Color Scaled(SDL_Color c, float opacity) {
    // Adding a half rounds to nearest: alpha 255 at opacity 0.45 is 114.75 and becomes 115. The
    // opacity must stay within 0 to 1 for the result to fit a byte.
    c.a = static_cast<Uint8>(static_cast<float>(c.a) * opacity + 0.5f);
    return c;
}

// Toward white by `amount`, keeping the alpha.
SDL_Color Lighter(SDL_Color c, float amount) {
    const auto mix = [amount](Uint8 v) {
        // Each channel covers the given share of its distance to 255: 100 lightened by 0.45
        // becomes 170.
        return static_cast<Uint8>(static_cast<float>(v) + (255.0f - static_cast<float>(v)) * amount + 0.5f);
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// The sign tells on which side of `a` the vector `b` points; InGlass needs only that sign.
float Cross(platform::Vector2 a, platform::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

bool LiquidPainter::Measure(const View& view, const platform::WaterBody2D& water) {
    // SurfaceAt divides by the column step, so a body without width must stop here, as must one
    // with no liquid above its empty height.
    if (!(water.height - water.emptyHeight > 0.0f) || !(water.width > 0.0f)) return false;
    const platform::Vector3 at = water.transform().position();
    const float step = water.width / static_cast<float>(kColumns - 1);
    // The water's position is the left end of its surface at rest, and the wave heights are added
    // to that level. kColumns points leave kColumns - 1 gaps, hence the step.
    for (std::size_t i = 0; i < kColumns; ++i)
        surface_[i] = {at.x + step * static_cast<float>(i), at.y + water.surface[i]};
    floor_ = view.bottom();
    level_ = at.y;

    const platform::Transform* vessel = water.vessel.get();
    hasGlass_ = vessel != nullptr;
    float left = surface_.front().x;
    float right = surface_.back().x;
    cutCount_ = 0;
    if (hasGlass_) {
        const LocalFrame frame = LocalFrame::Of(*vessel);
        left = std::numeric_limits<float>::max();
        right = std::numeric_limits<float>::lowest();
        for (std::size_t i = 0; i < kCorners; ++i) {
            // The corners are kept in world units, so the later steps work the same for a turned
            // glass as for an upright one.
            glass_[i] = frame.ToWorld(water.vesselInside[i].x, water.vesselInside[i].y);
            left = std::min(left, glass_[i].x);
            right = std::max(right, glass_[i].x);
            cuts_[cutCount_++] = glass_[i].x;
        }
        // Liquid is drawn only where the surface and the glass overlap sideways: a surface over 0
        // to 4 and a glass over 1 to 3 leave 1 to 3. No overlap ends the drawing.
        left = std::max(left, surface_.front().x);
        right = std::min(right, surface_.back().x);
        if (!(left < right)) return false;
        // The overlap's own ends become cuts too, so the strip reaches exactly to them even when
        // no surface point lies there.
        cuts_[cutCount_++] = left;
        cuts_[cutCount_++] = right;
    }
    for (const platform::Vector2& point : surface_) cuts_[cutCount_++] = point.x;
    // Surface points and glass corners are sorted together, so that between two neighbouring cuts
    // the surface and the glass's edges run straight and a pair of triangles can follow them.
    std::sort(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_));
    // Only the cuts over both the liquid and the glass.
    const auto first =
        std::lower_bound(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_), left);
    const auto last = std::upper_bound(first, cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_), right);
    std::copy(first, last, cuts_.begin());
    cutCount_ = static_cast<std::size_t>(last - first);
    // A strip needs two cuts to have a width. Equal cuts are not removed; they only add triangles
    // of no area.
    return cutCount_ >= 2;
}

float LiquidPainter::SurfaceAt(float x) const {
    const float step = surface_[1].x - surface_[0].x;
    // Places beyond the ends take the end point's height.
    const float at = std::clamp((x - surface_[0].x) / step, 0.0f, static_cast<float>(kColumns - 1));
    // At the right end `at` is kColumns - 1; holding the index one lower keeps i + 1 in range, and
    // the share becomes 1. A quarter of the way from height 4 to height 8 gives 5.
    const std::size_t i = std::min(static_cast<std::size_t>(at), kColumns - 2);
    const float share = at - static_cast<float>(i);
    return (1.0f - share) * surface_[i].y + share * surface_[i + 1].y;
}

void LiquidPainter::GlassAt(float x, float& low, float& high) const {
    // Inverted limits stand for no glass: a line that meets no edge leaves low above high, which
    // MeasurePixels reads as an empty column.
    low = std::numeric_limits<float>::max();
    high = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < kCorners; ++i) {
        const platform::Vector2 p = glass_[i];
        const platform::Vector2 q = glass_[(i + 1) % kCorners];
        if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x)) continue;
        // An upright edge meets the line along its whole length.
        const float share = q.x != p.x ? (x - p.x) / (q.x - p.x) : 0.0f;
        const float y = p.y + (q.y - p.y) * share;
        // For an upright edge the share is 0 and y is p's height, so q's height is taken in as
        // well to cover both ends.
        low = std::min({low, y, q.x != p.x ? y : q.y});
        high = std::max({high, y, q.x != p.x ? y : q.y});
    }
}

bool LiquidPainter::InGlass(platform::Vector2 p) const {
    bool left = false;
    bool right = false;
    for (std::size_t i = 0; i < kCorners; ++i) {
        // A point inside a convex outline lies on the same side of every edge. Accepting either
        // side lets the corners run clockwise or the other way, and a zero, on an edge's line,
        // counts against neither.
        const float side = Cross(glass_[(i + 1) % kCorners] - glass_[i], p - glass_[i]);
        left = left || side > 0.0f;
        right = right || side < 0.0f;
    }
    return !(left && right);
}

void LiquidPainter::Slice(std::size_t i, float depth, float& bottom, float& top) const {
    const float x = cuts_[i];
    const float surface = SurfaceAt(x);
    // Without a glass the liquid reaches down to the view's bottom edge; with one, GlassAt
    // replaces both limits.
    float low = floor_;
    float high = surface;
    if (hasGlass_) GlassAt(x, low, high);
    top = std::min(surface, high);
    // The slice ends at `depth` below the surface or at the glass's floor, whichever comes first:
    // a surface at 5 with the glass from 1 to 8 and a depth of 0.3 gives 4.7 to 5.
    bottom = std::max(low, surface - depth);
    // Where the glass stands above the surface there is no tea: the slice closes up.
    bottom = std::min(bottom, top);
}

void LiquidPainter::Strip(TriangleBatch& batch, const View& view, float depth, SDL_Color top,
                          SDL_Color bottom) {
    for (std::size_t i = 0; i < cutCount_; ++i) {
        float low = 0.0f;
        float high = 0.0f;
        Slice(i, depth, low, high);
        // Each cut adds its upper and then its lower vertex, so upper - 2 and upper - 1 are the
        // previous cut's pair. Nothing else may add vertices to the batch inside this loop.
        const int upper = batch.AddVertex(view.ToPixels({cuts_[i], high}), top);
        batch.AddVertex(view.ToPixels({cuts_[i], low}), bottom);
        if (i > 0) {
            batch.AddTriangle(upper - 2, upper, upper + 1);
            batch.AddTriangle(upper - 2, upper + 1, upper - 1);
        }
    }
}

void LiquidPainter::DrawPicture(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                                const SDL_Surface* picture, const LocalFrame& frame, platform::Vector2 half,
                                SDL_Color colour, SDL_Color body) {
    if (!Measure(view, water) || colour.a == 0) return;
    // MapPicture divides by the half size. Without a picture the layer is still made, with
    // `colour` as its flat base.
    if (!(half.x > 0.0f) || !(half.y > 0.0f)) picture = nullptr;
    // The layer is copied straight to the renderer, past the batch, so triangles queued earlier
    // have to go out first to stay beneath it.
    batch.Flush();
    MeasurePixels(view, water);
    DrawShaded(view, picture, frame, half, colour, body);
    // Only the address is kept: DrawBody compares it to avoid laying the shading on a second time.
    shaded_ = &water;
}

void LiquidPainter::DrawBody(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                             SDL_Color colour) {
    if (!Measure(view, water)) return;
    // Liquid that had no picture drawn gets its shading here, over a wholly transparent base, so
    // what lies behind shows through by the shade alone.
    if (shaded_ != &water) {
        batch.Flush();
        MeasurePixels(view, water);
        DrawShaded(view, nullptr, {}, {}, {0, 0, 0, 0}, colour);
    }
    // The band and the bubbles are plain coloured triangles, so the batch is set to no texture
    // before their vertices are added.
    batch.Use(nullptr);
    const SDL_Color band = Lighter(colour, kBandLightening);
    // The lower edge keeps the band's colour and loses only its alpha; fading to another colour
    // would tint the middle of the band.
    Strip(batch, view, kBandDepth, band, Scaled(band, 0.0f));
    DrawBubbles(batch, view, water, colour);
}

// The veil is the plain colour in a texture without alpha, laid on at the colour's opacity: the
// software renderer's cheapest blend.
void LiquidPainter::DrawFront(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                              SDL_Color colour) {
    if (!Measure(view, water) || colour.a == 0) return;
    batch.Flush();
    MeasurePixels(view, water);
    // The area is known only after MeasurePixels. An empty one, with the glass out of view for
    // instance, needs no texture.
    if (layerArea_.w <= 0 || layerArea_.h <= 0) return;
    Packing packing = TargetPacking();
    // The colour channels sit where the target has them, and the alpha mask is zero, so the
    // opacity comes from the texture's alpha modulation and not from its pixels.
    packing.format = SDL_MasksToPixelFormatEnum(32, 0xffu << packing.red, 0xffu << packing.green,
                                                0xffu << packing.blue, 0);
    bool made = false;
    if (!Fit(renderer_, veil_, packing.format, layerArea_.w, layerArea_.h, made)) return;
    const Uint32 pixel = packing.Pack(colour.r, colour.g, colour.b, 0);
    // A new texture has undefined contents and must be filled even when the colour is the same;
    // otherwise a steady colour costs no fill.
    if (made || pixel != veilColour_) {
        void* pixels = nullptr;
        int pitch = 0;
        int w = 0;
        int h = 0;
        // The whole texture is filled, slack included, so a glass that later needs a few more
        // pixels finds them already coloured.
        SDL_QueryTexture(veil_.get(), nullptr, nullptr, &w, &h);
        if (SDL_LockTexture(veil_.get(), nullptr, &pixels, &pitch) != 0) return;
        for (int y = 0; y < h; ++y) {
            // The pitch counts bytes and may be wider than the row's pixels, so rows are stepped
            // in bytes and only then seen as 32-bit pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * pitch);
            std::fill(row, row + w, pixel);
        }
        SDL_UnlockTexture(veil_.get());
        SDL_SetTextureBlendMode(veil_.get(), SDL_BLENDMODE_BLEND);
        veilColour_ = pixel;
    }
    // A changed opacity has the software renderer prepare its blit again: set only when it moves.
    Uint8 alpha = 0;
    SDL_GetTextureAlphaMod(veil_.get(), &alpha);
    if (alpha != colour.a) SDL_SetTextureAlphaMod(veil_.get(), colour.a);
    // Every texel is alike, so each rectangle can be read from the texture's corner.
    CopyThroughShape(*veil_, false);
}

void LiquidPainter::MeasurePixels(const View& view, const platform::WaterBody2D& water) {
    // Several calls for one water share a single measurement. The test looks at the address alone,
    // so new waves or another view of the same water are not noticed here while measured_ still
    // points to it.
    if (measured_ == &water) return;
    measured_ = &water;
    const float width = view.targetSize.x;
    const float height = view.targetSize.y;
    const auto row = [&](float y) { return view.ToPixels({0.0f, y}).y; };
    const auto clampRow = [&](float pixels) {
        // Gives the first row whose centre is at or past the edge: 10.3 gives row 10, 10.6 gives
        // row 11. The same rule for tops and exclusive bottoms lets shapes that share an edge meet
        // without a gap or an overlap. Clamping comes before the conversion, so far-off values
        // stay within an int.
        return static_cast<int>(std::clamp(std::ceil(pixels - 0.5f), 0.0f, height));
    };
    const auto column = [&](float x) {
        return static_cast<int>(std::clamp(std::ceil(view.ToPixels({x, 0.0f}).x - 0.5f), 0.0f, width));
    };
    // The cuts are sorted, so the first and the last are the sides of the visible liquid.
    const int first = column(cuts_[0]);
    const int last = std::max(first, column(cuts_[cutCount_ - 1]));
    // The layer spans the glass's height, whatever the waves do, so that they never make it anew.
    int top = 0;
    int bottom = static_cast<int>(height);
    if (hasGlass_) {
        float highest = std::numeric_limits<float>::lowest();
        float lowest = std::numeric_limits<float>::max();
        for (const platform::Vector2& corner : glass_) {
            highest = std::max(highest, corner.y);
            lowest = std::min(lowest, corner.y);
        }
        // Rounded outward, so that a row the glass only partly covers still belongs to the layer.
        top = static_cast<int>(std::clamp(std::floor(row(highest)), 0.0f, height));
        bottom = static_cast<int>(std::clamp(std::ceil(row(lowest)), 0.0f, height));
    }
    layerArea_ = {first, top, last - first, std::max(0, bottom - top)};

    const auto columns = static_cast<std::size_t>(last - first);
    shape_.Begin(first, last - first);
    shadeTop_.resize(columns);
    shadeBottom_.resize(columns);
    reach_.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        // The reverse of the view's mapping, taken at the column's centre: at 100 pixels per unit
        // in a target 1000 wide, column 599 lies 0.995 units right of the eye.
        const float x = view.eye.x + (static_cast<float>(first + static_cast<int>(i)) + 0.5f - 0.5f * width) /
                                         view.pixelsPerUnit;
        float low = floor_;
        float high = std::numeric_limits<float>::max();
        if (hasGlass_) GlassAt(x, low, high);
        const float surface = std::min(SurfaceAt(x), high);
        // Where the glass stands above the surface there is no tea.
        if (!(low < surface)) {
            // An empty column is still added, because the shape tells columns apart only by their
            // order.
            shape_.Add(0, 0);
        } else {
            shape_.Add(std::max(clampRow(row(surface)), top), std::min(clampRow(row(low)), bottom));
        }
        // The shading starts at the level at rest and not at the wave, so the layer's pixels stay
        // valid while the surface moves.
        shadeTop_[i] = row(std::min(level_, high));
        shadeBottom_[i] = row(low);
        // However high the waves run, the tea stays inside the glass.
        reach_[i] = low < high
                        ? SDL_Point{std::max(clampRow(row(high)), top), std::min(clampRow(row(low)), bottom)}
                        : SDL_Point{0, 0};
    }
}

LiquidPainter::Packing LiquidPainter::TargetPacking() const {
    // Pixels are packed as the render target stores them, so copying needs no change of channel
    // order. A target texture is asked first, then the window; this format stands when neither
    // exists.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Texture* target = SDL_GetRenderTarget(&renderer_))
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(&renderer_))
        format = SDL_GetWindowPixelFormat(window);
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    // Pack works with 8-bit channels in a 32-bit pixel. Other layouts, such as those with 10 bits
    // per colour, fall back to the default packing.
    if (SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a) == SDL_FALSE || bits != 32 ||
        std::popcount(r) != 8 || std::popcount(g) != 8 || std::popcount(b) != 8)
        return {};
    // A target without alpha keeps its fourth byte for it.
    if (a == 0) a = ~(r | g | b);
    // The count of zero bits below a mask is its channel's shift: 0x00ff0000 gives 16.
    Packing packing{SDL_MasksToPixelFormatEnum(32, r, g, b, a), std::countr_zero(r), std::countr_zero(g),
                    std::countr_zero(b), std::countr_zero(a)};
    if (packing.format == SDL_PIXELFORMAT_UNKNOWN) return {};
    return packing;
}

void LiquidPainter::DrawShaded(const View& view, const SDL_Surface* picture, const LocalFrame& frame,
                               platform::Vector2 half, SDL_Color colour, SDL_Color body) {
    if (layerArea_.w <= 0 || layerArea_.h <= 0) return;
    const Packing packing = TargetPacking();
    // Holds what the layer's pixels are made from. The waves are absent on purpose, since they act
    // only through the shape. A new input to MakeLayer must be added here and to the comparison,
    // or a stale layer would be shown.
    const LayerKey key{picture,
                       frame,
                       half,
                       colour,
                       body,
                       level_,
                       glass_,
                       hasGlass_,
                       view.eye,
                       view.targetSize,
                       view.pixelsPerUnit,
                       packing.format,
                       layerArea_};
    if (!layer_ || !(key == layerKey_)) MakeLayer(view, key, packing);
    if (layer_) CopyThroughShape(*layer_, true);
}

bool LiquidPainter::LayerKey::operator==(const LayerKey& o) const {
    const auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const auto samePoint = [](platform::Vector2 a, platform::Vector2 b) { return a.x == b.x && a.y == b.y; };
    // Floats are compared exactly, so the smallest move of the glass or the view makes the layer
    // anew. The picture is compared by address, so changing its pixels in place does not.
    return picture == o.picture && samePoint(frame.origin, o.frame.origin) &&
           samePoint(frame.xAxis, o.frame.xAxis) && samePoint(frame.yAxis, o.frame.yAxis) &&
           samePoint(half, o.half) && same(colour, o.colour) && same(body, o.body) && level == o.level &&
           hasGlass == o.hasGlass && std::equal(glass.begin(), glass.end(), o.glass.begin(), samePoint) &&
           samePoint(eye, o.eye) && samePoint(targetSize, o.targetSize) && pixelsPerUnit == o.pixelsPerUnit &&
           format == o.format && area.x == o.area.x && area.y == o.area.y && area.w == o.area.w &&
           area.h == o.area.h;
}

// The picture under the body's shading, for every pixel of the layer the tea can reach: the
// shading runs from the surface at rest to the glass's inside below, a little more opaque toward
// the bottom. While the glass turns or the level moves this runs every frame, so the common case,
// an upright picture under the tint that leaves it opaque, goes by whole numbers.
void LiquidPainter::MakeLayer(const View& view, const LayerKey& key, const Packing& packing) {
    bool made = false;
    // Cleared before the texture is touched and set again only once it is filled, so an early
    // return does not leave the old key standing for changed contents.
    layerKey_ = {};
    if (!Fit(renderer_, layer_, packing.format, layerArea_.w, layerArea_.h, made)) return;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect whole{0, 0, layerArea_.w, layerArea_.h};
    // Only the layer's own area is locked, not the slack around it. A locked texture's old
    // contents cannot be relied on, so each pixel that may be copied has to be written.
    if (SDL_LockTexture(layer_.get(), &whole, &pixels, &pitch) != 0) return;

    const Mapping map = MapPicture(view, key);
    const SDL_Surface* picture = key.picture;
    // Upright means that the column alone decides u and the row alone decides v. The tolerance is
    // small enough that even 10,000 pixels drift by at most a hundredth of a texel.
    const bool upright = picture != nullptr && std::abs(map.uy) < 1e-6f && std::abs(map.vx) < 1e-6f;
    if (upright) {
        // Each column's texel is the same in every row, so it is worked out once here and the
        // inner loop only looks it up.
        columnTexel_.resize(static_cast<std::size_t>(layerArea_.w));
        for (int c = 0; c < layerArea_.w; ++c)
            columnTexel_[static_cast<std::size_t>(c)] =
                Texel(map.u0 + map.ux * (static_cast<float>(layerArea_.x + c) + 0.5f), picture->w);
    }
    // An opaque white tint leaves the picture's own colours unchanged, so the multiplication in
    // Blend can be skipped.
    const bool plainTint =
        key.colour.r == 255 && key.colour.g == 255 && key.colour.b == 255 && key.colour.a == 255;
    bool opaque = true;
    for (int r = 0; r < layerArea_.h; ++r) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(r) * pitch);
        const int y = layerArea_.y + r;
        const float py = static_cast<float>(y) + 0.5f;
        const Uint32* pictureRow = nullptr;
        if (upright) {
            // One picture row serves the whole layer row.
            const int v = Texel(map.v0 + map.vy * py, picture->h);
            pictureRow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                         static_cast<std::ptrdiff_t>(v) * picture->pitch);
        }
        for (int c = 0; c < layerArea_.w; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // Never copied: left as it is.
            if (y < reach_[i].x || y >= reach_[i].y) continue;
            // Each column has its own span, since a slanted glass floor lies at different depths.
            // A span of zero or less takes the surface's opacity and avoids the division.
            const float span = shadeBottom_[i] - shadeTop_[i];
            const float t = span > 0.0f ? std::clamp((py - shadeTop_[i]) / span, 0.0f, 1.0f) : 0.0f;
            const float shade =
                static_cast<float>(key.body.a) / 255.0f * Lerp(kSurfaceOpacity, kBottomOpacity, t);
            Uint32 p = 0;
            if (upright) {
                p = pictureRow[columnTexel_[i]];
            } else if (picture != nullptr) {
                const float px = static_cast<float>(layerArea_.x + c) + 0.5f;
                const int u = Texel(map.u0 + map.ux * px + map.uy * py, picture->w);
                const int v = Texel(map.v0 + map.vx * px + map.vy * py, picture->h);
                p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                     static_cast<std::ptrdiff_t>(v) * picture->pitch +
                                                     static_cast<std::ptrdiff_t>(u) * 4);
            }
            // The picture is read as 32-bit pixels with alpha in the top byte, then red, green and
            // blue. Only an opaque texel can skip Blend, because the result is then opaque
            // whatever the shade.
            if (picture != nullptr && plainTint && (p >> 24u) == 255u) {
                // The shade becomes a weight out of 256, so the division is a shift: 0.375 gives
                // 96, and 200 over 100 mixes to (200 * 96 + 100 * 160) >> 8 = 137.
                const auto s = static_cast<Uint32>(shade * 256.0f + 0.5f);
                const auto mix = [s](Uint32 top, Uint32 base) {
                    return static_cast<int>((top * s + base * (256u - s)) >> 8u);
                };
                out[c] = packing.Pack(mix(key.body.r, (p >> 16u) & 0xffu), mix(key.body.g, (p >> 8u) & 0xffu),
                                      mix(key.body.b, p & 0xffu), 255);
                continue;
            }
            out[c] = Blend(packing, key, picture != nullptr, p, shade, opaque);
        }
    }
    SDL_UnlockTexture(layer_.get());
    // With every written pixel opaque the layer can be copied without blending, which is cheaper.
    // Skipped pixels do not matter, since the shape does not reach them.
    SDL_SetTextureBlendMode(layer_.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    layerKey_ = key;
}

// Where a pixel's centre falls on the picture, in its texels: affine in the pixel's place.
LiquidPainter::Mapping LiquidPainter::MapPicture(const View& view, const LayerKey& key) {
    // An affine map is fixed by three points: the values at (0, 0), (1, 0) and (0, 1) give the
    // start and the step per pixel along each axis, which MakeLayer then applies without going
    // through world units again.
    Mapping map;
    if (key.picture == nullptr) return map;
    const auto texel = [&](float px, float py, float& u, float& v) {
        const platform::Vector2 world{view.eye.x + (px - 0.5f * view.targetSize.x) / view.pixelsPerUnit,
                                      view.eye.y + (0.5f * view.targetSize.y - py) / view.pixelsPerUnit};
        const platform::Vector2 d = world - key.frame.origin;
        // The dot product with an axis carries that axis's scale twice, once from the point and
        // once from the axis itself, so it is divided by the square.
        const float x =
            (d.x * key.frame.xAxis.x + d.y * key.frame.xAxis.y) / (key.frame.xScale() * key.frame.xScale());
        const float y =
            (d.x * key.frame.yAxis.x + d.y * key.frame.yAxis.y) / (key.frame.yScale() * key.frame.yScale());
        // Local -half to +half becomes 0 to the picture's width: in a picture 200 wide, halfway to
        // the right edge is texel 150. The v line subtracts because picture rows run downward
        // while y runs up.
        u = (0.5f + 0.5f * x / key.half.x) * static_cast<float>(key.picture->w);
        v = (0.5f - 0.5f * y / key.half.y) * static_cast<float>(key.picture->h);
    };
    texel(0.0f, 0.0f, map.u0, map.v0);
    float u1 = 0.0f, v1 = 0.0f, u2 = 0.0f, v2 = 0.0f;
    texel(1.0f, 0.0f, u1, v1);
    texel(0.0f, 1.0f, u2, v2);
    map.ux = u1 - map.u0;
    map.vx = v1 - map.v0;
    map.uy = u2 - map.u0;
    map.vy = v2 - map.v0;
    return map;
}

// The shading over a base that may let light through (a see-through picture or tint, or the
// liquid's flat colour), by the full over operator.
Uint32 LiquidPainter::Blend(const Packing& packing, const LayerKey& key, bool hasPicture, Uint32 p,
                            float shade, bool& opaque) {
    // Without a picture the base is the flat colour itself; with one, the colour acts as a tint
    // multiplied into each channel, alpha included.
    float baseR = key.colour.r, baseG = key.colour.g, baseB = key.colour.b;
    float baseA = key.colour.a / 255.0f;
    if (hasPicture) {
        baseR = static_cast<float>((p >> 16u) & 0xffu) * key.colour.r / 255.0f;
        baseG = static_cast<float>((p >> 8u) & 0xffu) * key.colour.g / 255.0f;
        baseB = static_cast<float>(p & 0xffu) * key.colour.b / 255.0f;
        baseA = static_cast<float>(p >> 24u) / 255.0f * key.colour.a / 255.0f;
    }
    // The base counts only as far as the shade lets it through: a base alpha of 0.5 under a shade
    // of 0.2 adds 0.4, for a total alpha of 0.6.
    const float under = baseA * (1.0f - shade);
    const float alpha = shade + under;
    // Guards the division below. A fully clear pixel also means that the layer has to be blended.
    if (!(alpha > 0.0f)) {
        opaque = false;
        return 0;
    }
    const auto mix = [&](Uint8 top, float base) {
        // Dividing by the total alpha gives a colour not yet multiplied by it, as SDL's blend mode
        // expects: 255 at 0.2 over black at 0.4 becomes 85.
        return static_cast<int>((static_cast<float>(top) * shade + base * under) / alpha + 0.5f);
    };
    const int a = static_cast<int>(alpha * 255.0f + 0.5f);
    // One pixel that is not opaque settles it for the whole layer, and no later pixel turns it
    // back.
    opaque = opaque && a == 255;
    return packing.Pack(mix(key.body.r, baseR), mix(key.body.g, baseG), mix(key.body.b, baseB), a);
}

bool LiquidPainter::Fit(SDL_Renderer& renderer, Texture& texture, Uint32 format, int w, int h, bool& made) {
    made = false;
    if (texture) {
        Uint32 has = 0;
        int hasW = 0;
        int hasH = 0;
        SDL_QueryTexture(texture.get(), &has, nullptr, &hasW, &hasH);
        // A texture that is large enough is kept, even when much less is asked for. A request for
        // 300 x 400 makes 364 x 464, and the next one is made only beyond that or for another
        // format.
        if (has == format && hasW >= w && hasH >= h) return true;
    }
    texture.reset(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_STREAMING, w + kTextureSlack,
                                    h + kTextureSlack));
    // Tells the caller that the contents are undefined and must be written. If creation fails the
    // texture is left empty and the result is false.
    made = texture != nullptr;
    return made;
}

void LiquidPainter::CopyThroughShape(SDL_Texture& texture, bool offset) {
    for (const SDL_Rect& rect : shape_.Rects()) {
        // The layer's corner stands at layerArea_'s corner on the target: with the area at (100,
        // 50), a rectangle at (110, 80) is read from (10, 30). Source and target have the same
        // size, so nothing is scaled.
        const SDL_Rect from = offset ? SDL_Rect{rect.x - layerArea_.x, rect.y - layerArea_.y, rect.w, rect.h}
                                     : SDL_Rect{0, 0, rect.w, rect.h};
        SDL_RenderCopy(&renderer_, &texture, &from, &rect);
    }
}

void LiquidPainter::DrawBubbles(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                                SDL_Color colour) {
    const platform::ParticleEmitter* emitter = water.bubbleParticles.get();
    if (emitter == nullptr || !emitter->gameObject().activeInHierarchy()) return;
    const SDL_Color bubble = Scaled(Lighter(colour, kBubbleLightening), kBubbleOpacity);
    // Bounded by both the live count and the storage, so a count larger than the list does not
    // read past its end.
    for (std::size_t k = 0; k < emitter->count && k < emitter->particles.size(); ++k) {
        const platform::ParticleEmitter::Particle& p = emitter->particles[k];
        // A turned glass leaves the bubbles' upright paths behind.
        if (hasGlass_ && !InGlass(p.position)) continue;
        // Each bubble is a fan: the rim's vertices follow the centre, and each after the first
        // closes a triangle with the one before.
        const int centre = batch.AddVertex(view.ToPixels(p.position), bubble);
        // Runs one step past the last side, so the thirteenth rim point repeats the first and the
        // twelfth triangle closes the circle.
        for (int side = 0; side <= kBubbleSides; ++side) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kBubbleSides;
            const platform::Vector2 rim{p.position.x + p.radius * std::cos(angle),
                                        p.position.y + p.radius * std::sin(angle)};
            const int at = batch.AddVertex(view.ToPixels(rim), bubble);
            if (side > 0) batch.AddTriangle(centre, at - 1, at);
        }
    }
}

}  // namespace sdl2
