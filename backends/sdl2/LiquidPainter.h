#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/sdl2/LiquidColumns.h"
#include "backends/sdl2/SdlHandles.h"
#include "backends/sdl2/TriangleBatch.h"
#include "backends/sdl2/View.h"
#include "platform/WaterBody.h"

namespace sdl2 {

// The tea in the cup, from its wavy surface down to the floor of the glass that holds it and only
// inside that glass; nothing while the cup is empty. The drink's picture fills that shape first;
// the body over it is a little more opaque toward the bottom, with a lighter band along the
// surface, and carries the bubbles; the front is a thin veil of the same shape drawn over the
// toppings so that what is under the surface looks submerged. A liquid with no glass runs across
// its whole width down to the view's bottom.
//
// On a software renderer large triangles are slow, so the big areas go as copies: the picture
// with the body's shading over it is made once into a texture (again only when the level, the
// glass, the picture or the view moves) and copied through the shape cut into upright runs of
// pixels, whose tops follow the waves; the veil is a plain colour copied through the same runs.
// Only the thin band and the bubbles are triangles.
class LiquidPainter {
public:
    explicit LiquidPainter(SDL_Renderer& renderer) : renderer_(renderer) {}

    // Forgets which liquid has its shading drawn and its shape measured; called at the start of
    // each frame.
    void BeginFrame() { shaded_ = measured_ = nullptr; }
    // The picture `picture` (ARGB8888 pixels; none for `colour` alone) spans `half` either side
    // of `frame`'s origin, tinted by `colour`, under the shading of the body's colour `body`.
    void DrawPicture(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                     const SDL_Surface* picture, const LocalFrame& frame, platform::Vector2 half,
                     SDL_Color colour, SDL_Color body);
    // The band and the bubbles, and the body's shading when no picture has drawn it.
    void DrawBody(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                  SDL_Color colour);
    void DrawFront(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                   SDL_Color colour);

private:
    static constexpr std::size_t kColumns = platform::WaterBody2D::kSurfaceColumns;
    static constexpr std::size_t kCorners = 4;
    // Where the shape is cut into upright slices: every column, the glass's corners and its two
    // ends, so that every edge of the shape is straight within a slice.
    static constexpr std::size_t kMaxCuts = kColumns + kCorners + 2;

    // What the shaded picture was made from: made again only when one of these changes.
    struct LayerKey {
        const SDL_Surface* picture = nullptr;
        LocalFrame frame{};
        platform::Vector2 half{};
        SDL_Color colour{};
        SDL_Color body{};
        float level = 0.0f;
        std::array<platform::Vector2, kCorners> glass{};
        bool hasGlass = false;
        platform::Vector2 eye{};
        platform::Vector2 targetSize{};
        float pixelsPerUnit = 0.0f;
        Uint32 format = 0;
        SDL_Rect area{};
        bool operator==(const LayerKey&) const;
    };
    // How a colour is packed in the target's pixels.
    struct Packing {
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        int red = 16;
        int green = 8;
        int blue = 0;
        int alpha = 24;
        Uint32 Pack(int r, int g, int b, int a) const {
            return static_cast<Uint32>(r) << red | static_cast<Uint32>(g) << green |
                   static_cast<Uint32>(b) << blue | static_cast<Uint32>(a) << alpha;
        }
    };

    // Where a target pixel falls on the picture: u = u0 + ux x + uy y, and so v, in texels.
    struct Mapping {
        float u0 = 0.0f, ux = 0.0f, uy = 0.0f;
        float v0 = 0.0f, vx = 0.0f, vy = 0.0f;
    };

    // Reads the surface and the glass and where to cut; false when there is nothing to draw.
    bool Measure(const View& view, const platform::WaterBody2D& water);
    float SurfaceAt(float x) const;
    // The inside of the glass along the upright line at `x`.
    void GlassAt(float x, float& low, float& high) const;
    bool InGlass(platform::Vector2 p) const;
    // The slice of the shape at cut `i`, from `depth` under the surface up to the surface.
    void Slice(std::size_t i, float depth, float& bottom, float& top) const;
    // A strip of the shape `depth` deep, from `top` at the surface to `bottom` at its lower edge.
    void Strip(TriangleBatch& batch, const View& view, float depth, SDL_Color top, SDL_Color bottom);
    void DrawBubbles(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                     SDL_Color colour);

    // The shape in whole pixels, its top on the waves, and the rows the layer is made over; once
    // a frame for each liquid, which holds still while the frame is drawn.
    void MeasurePixels(const View& view, const platform::WaterBody2D& water);
    Packing TargetPacking() const;
    // Copies the shaded picture through the shape, making it anew when what it shows has moved.
    void DrawShaded(const View& view, const SDL_Surface* picture, const LocalFrame& frame,
                    platform::Vector2 half, SDL_Color colour, SDL_Color body);
    void MakeLayer(const View& view, const LayerKey& key, const Packing& packing);
    static Mapping MapPicture(const View& view, const LayerKey& key);
    static Uint32 Blend(const Packing& packing, const LayerKey& key, bool hasPicture, Uint32 p, float shade,
                        bool& opaque);
    // A streaming texture of at least `w` x `h` pixels in `format`, kept while it is big enough.
    // `made` tells that it is new (its pixels are unset).
    static bool Fit(SDL_Renderer& renderer, Texture& texture, Uint32 format, int w, int h, bool& made);
    // Copies `texture` through the shape: from the same place on the layer when `offset`,
    // otherwise from its corner (a texture of one colour).
    void CopyThroughShape(SDL_Texture& texture, bool offset);

    SDL_Renderer& renderer_;
    std::array<platform::Vector2, kColumns> surface_{};
    std::array<platform::Vector2, kCorners> glass_{};
    bool hasGlass_ = false;
    float floor_ = 0.0f;  // the view's bottom, where a liquid with no glass ends
    float level_ = 0.0f;  // the surface at rest, under the waves
    std::array<float, kMaxCuts> cuts_{};
    std::size_t cutCount_ = 0;

    LiquidColumns shape_;
    SDL_Rect layerArea_{};  // where the layer lies on the target, in pixels
    // The shading's top and bottom in each of the layer's columns, in pixel rows.
    std::vector<float> shadeTop_;
    std::vector<float> shadeBottom_;
    // The rows [x, y) the tea can take in each column, whatever the waves do.
    std::vector<SDL_Point> reach_;
    std::vector<int> columnTexel_;  // the picture's column under each of the layer's
    Texture layer_;
    LayerKey layerKey_{};
    Texture veil_;
    Uint32 veilColour_ = 0;
    const platform::WaterBody2D* shaded_ = nullptr;    // this frame's liquid whose shading is drawn
    const platform::WaterBody2D* measured_ = nullptr;  // and whose shape MeasurePixels holds
};

}  // namespace sdl2
