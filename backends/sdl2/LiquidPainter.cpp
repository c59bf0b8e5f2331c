#include "backends/sdl2/LiquidPainter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace sdl2 {

namespace {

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

}  // namespace

// The veil is the plain colour in a texture without alpha, laid on at the colour's opacity: the
// software renderer's cheapest blend.
void LiquidPainter::DrawVeil(const render::DrawList& list, const render::TeaVeil& veil) {
    const render::Colour colour = veil.colour;
    MeasurePixels(list.view(), list.tea(veil.tea), veil.tea);
    if (layerArea_.w <= 0 || layerArea_.h <= 0) return;
    Packing packing = TargetPacking();
    packing.format = SDL_MasksToPixelFormatEnum(32, 0xffu << packing.red, 0xffu << packing.green,
                                                0xffu << packing.blue, 0);
    bool made = false;
    if (!Fit(renderer_, veil_, packing.format, layerArea_.w, layerArea_.h, made)) return;
    const Uint32 pixel = packing.Pack(colour.r, colour.g, colour.b, 0);
    if (made || pixel != veilColour_) {
        void* pixels = nullptr;
        int pitch = 0;
        int w = 0;
        int h = 0;
        SDL_QueryTexture(veil_.get(), nullptr, nullptr, &w, &h);
        if (SDL_LockTexture(veil_.get(), nullptr, &pixels, &pitch) != 0) return;
        for (int y = 0; y < h; ++y) {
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
    CopyThroughShape(*veil_, false);
}

void LiquidPainter::MeasurePixels(const render::View& view, const render::TeaShape& tea,
                                  std::uint32_t index) {
    if (measured_ == index) return;
    measured_ = index;
    const std::span<const float> cuts = tea.cuts();
    const float width = view.targetSize.x;
    const float height = view.targetSize.y;
    const auto row = [&](float y) { return view.ToTarget({0.0f, y}).y; };
    const auto clampRow = [&](float pixels) {
        return static_cast<int>(std::clamp(std::ceil(pixels - 0.5f), 0.0f, height));
    };
    const auto column = [&](float x) {
        return static_cast<int>(std::clamp(std::ceil(view.ToTarget({x, 0.0f}).x - 0.5f), 0.0f, width));
    };
    const int first = column(cuts.front());
    const int last = std::max(first, column(cuts.back()));
    // The layer spans the glass's height, whatever the waves do, so that they never make it anew.
    int top = 0;
    int bottom = static_cast<int>(height);
    if (tea.hasGlass()) {
        float highest = std::numeric_limits<float>::lowest();
        float lowest = std::numeric_limits<float>::max();
        for (const platform::Vector2& corner : tea.glass()) {
            highest = std::max(highest, corner.y);
            lowest = std::min(lowest, corner.y);
        }
        top = static_cast<int>(std::clamp(std::floor(row(highest)), 0.0f, height));
        bottom = static_cast<int>(std::clamp(std::ceil(row(lowest)), 0.0f, height));
    }
    layerArea_ = {first, top, last - first, std::max(0, bottom - top)};

    const auto columns = static_cast<std::size_t>(last - first);
    shape_.Begin(first, last - first);
    shadeTop_.resize(columns);
    shadeBottom_.resize(columns);
    reach_.resize(columns);
    surfaceRow_.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        const float x = view.eye.x + (static_cast<float>(first + static_cast<int>(i)) + 0.5f - 0.5f * width) /
                                         view.pixelsPerUnit;
        float low = tea.floor();
        float high = std::numeric_limits<float>::max();
        if (tea.hasGlass()) tea.GlassAt(x, low, high);
        const float surface = std::min(tea.SurfaceAt(x), high);
        // Where the glass stands above the surface there is no tea.
        if (!(low < surface)) {
            shape_.Add(0, 0);
            surfaceRow_[i] = std::numeric_limits<int>::max();
        } else {
            surfaceRow_[i] = std::max(clampRow(row(surface)), top);
            shape_.Add(surfaceRow_[i], std::min(clampRow(row(low)), bottom));
        }
        shadeTop_[i] = row(std::min(tea.level(), high));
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

// The picture under the body's shading, made anew when what it shows has moved, copied through
// the shape.
void LiquidPainter::DrawLayer(const render::DrawList& list, const render::TeaLayer& layer,
                              const SDL_Surface* picture) {
    const render::View& view = list.view();
    const render::TeaShape& tea = list.tea(layer.tea);
    MeasurePixels(view, tea, layer.tea);
    if (layerArea_.w <= 0 || layerArea_.h <= 0) return;
    const Packing packing = TargetPacking();
    const LayerKey key{picture,    layer.frame,     layer.half,         layer.tint,
                       layer.body, tea.level(),     tea.glass(),        tea.hasGlass(),
                       view.eye,   view.targetSize, view.pixelsPerUnit, packing.format,
                       layerArea_};
    if (!layer_ || !(key == layerKey_) || !HoldsTheWaves()) MakeLayer(view, key, packing);
    if (layer_) CopyThroughShape(*layer_, true);
}

bool LiquidPainter::LayerKey::operator==(const LayerKey& o) const {
    return picture == o.picture && frame == o.frame && half == o.half && colour == o.colour &&
           body == o.body && level == o.level && hasGlass == o.hasGlass && glass == o.glass && eye == o.eye &&
           targetSize == o.targetSize && pixelsPerUnit == o.pixelsPerUnit && format == o.format &&
           area.x == o.area.x && area.y == o.area.y && area.w == o.area.w && area.h == o.area.h;
}

// The picture under the body's shading, for every pixel of the layer the tea can reach: the
// shading runs from the surface at rest to the glass's inside below, a little more opaque toward
// the bottom. While the glass turns or the level moves this runs every frame, so the common case,
// an upright picture under the tint that leaves it opaque, goes by whole numbers.
void LiquidPainter::MakeLayer(const render::View& view, const LayerKey& key, const Packing& packing) {
    bool made = false;
    layerKey_ = {};
    if (!Fit(renderer_, layer_, packing.format, layerArea_.w, layerArea_.h, made)) return;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect whole{0, 0, layerArea_.w, layerArea_.h};
    if (SDL_LockTexture(layer_.get(), &whole, &pixels, &pitch) != 0) return;

    const Mapping map = MapPicture(view, key);
    const SDL_Surface* picture = key.picture;
    const bool upright = picture != nullptr && std::abs(map.uy) < 1e-6f && std::abs(map.vx) < 1e-6f;
    if (upright) MapColumns(map, *picture);
    const bool plainTint =
        key.colour.r == 255 && key.colour.g == 255 && key.colour.b == 255 && key.colour.a == 255;
    ChooseRowsToMake(view);
    bool opaque = true;
    for (int r = 0; r < layerArea_.h; ++r) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(r) * pitch);
        const int y = layerArea_.y + r;
        const float py = static_cast<float>(y) + 0.5f;
        const Uint32* pictureRow = nullptr;
        if (upright) {
            const int v = Texel(map.v0 + map.vy * py, picture->h);
            pictureRow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                         static_cast<std::ptrdiff_t>(v) * picture->pitch);
        }
        for (int c = 0; c < layerArea_.w; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // Never copied: left as it is.
            if (y < madeFrom_[i] || y >= reach_[i].y) continue;
            const float span = shadeBottom_[i] - shadeTop_[i];
            const float t = span > 0.0f ? std::clamp((py - shadeTop_[i]) / span, 0.0f, 1.0f) : 0.0f;
            const float shade = static_cast<float>(key.body.a) / 255.0f *
                                Lerp(render::DrawList::kSurfaceShading, render::DrawList::kFloorShading, t);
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
            if (picture != nullptr && plainTint && (p >> 24u) == 255u) {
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
    SDL_SetTextureBlendMode(layer_.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    layerKey_ = key;
}

// An upright picture's column under each of the layer's.
void LiquidPainter::MapColumns(const Mapping& map, const SDL_Surface& picture) {
    columnTexel_.resize(static_cast<std::size_t>(layerArea_.w));
    for (int c = 0; c < layerArea_.w; ++c)
        columnTexel_[static_cast<std::size_t>(c)] =
            Texel(map.u0 + map.ux * (static_cast<float>(layerArea_.x + c) + 0.5f), picture.w);
}

// From a unit above the surface down: the waves rarely run higher, and a layer made anew each
// frame (the tea drunk) takes none of the air above the tea.
void LiquidPainter::ChooseRowsToMake(const render::View& view) {
    const int above = static_cast<int>(std::ceil(view.pixelsPerUnit));
    madeFrom_.resize(reach_.size());
    for (std::size_t i = 0; i < reach_.size(); ++i)
        madeFrom_[i] = surfaceRow_[i] == std::numeric_limits<int>::max()
                           ? reach_[i].y
                           : std::max(reach_[i].x, surfaceRow_[i] - above);
}

bool LiquidPainter::HoldsTheWaves() const {
    for (std::size_t i = 0; i < madeFrom_.size() && i < surfaceRow_.size(); ++i)
        if (surfaceRow_[i] < madeFrom_[i]) return false;
    return madeFrom_.size() == surfaceRow_.size();
}

// Where a pixel's centre falls on the picture, in its texels: affine in the pixel's place.
LiquidPainter::Mapping LiquidPainter::MapPicture(const render::View& view, const LayerKey& key) {
    Mapping map;
    if (key.picture == nullptr) return map;
    const auto texel = [&](float px, float py, float& u, float& v) {
        const platform::Vector2 world{view.eye.x + (px - 0.5f * view.targetSize.x) / view.pixelsPerUnit,
                                      view.eye.y + (0.5f * view.targetSize.y - py) / view.pixelsPerUnit};
        const platform::Vector2 d = world - key.frame.origin;
        const float x =
            (d.x * key.frame.xAxis.x + d.y * key.frame.xAxis.y) / (key.frame.xScale() * key.frame.xScale());
        const float y =
            (d.x * key.frame.yAxis.x + d.y * key.frame.yAxis.y) / (key.frame.yScale() * key.frame.yScale());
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
        const SDL_Rect from = offset ? SDL_Rect{rect.x - layerArea_.x, rect.y - layerArea_.y, rect.w, rect.h}
                                     : SDL_Rect{0, 0, rect.w, rect.h};
        SDL_RenderCopy(&renderer_, &texture, &from, &rect);
        ++drawCalls_;
    }
}

}  // namespace sdl2
