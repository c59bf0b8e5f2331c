#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/sdl2/LiquidColumns.h"
#include "backends/sdl2/SdlHandles.h"
#include "render/Colour.h"
#include "render/DrawList.h"
#include "render/LocalFrame.h"
#include "render/TeaShape.h"
#include "render/View.h"

namespace sdl2 {

// The tea's layer and veil of a draw list, as copies: on a software renderer large triangles are
// slow. The picture with the body's shading over it is made once into a texture (again only when
// the level, the glass, the picture or the view moves) and copied through the tea's shape cut
// into upright runs of pixels, whose tops follow the waves; the veil is a plain colour copied
// through the same runs.
class LiquidPainter {
public:
    explicit LiquidPainter(SDL_Renderer& renderer) : renderer_(renderer) {}

    // Forgets which tea's shape is measured; called at the start of each frame.
    void BeginFrame() {
        measured_ = kNone;
        drawCalls_ = 0;
    }
    // The renderer's copies made since the frame began.
    int drawCalls() const { return drawCalls_; }
    // `layer`'s picture (its ARGB8888 pixels; none for its flat colour alone) under the body's
    // shading, through its tea's shape.
    void DrawLayer(const render::DrawList& list, const render::TeaLayer& layer, const SDL_Surface* picture);
    void DrawVeil(const render::DrawList& list, const render::TeaVeil& veil);

private:
    static constexpr std::uint32_t kNone = ~0u;
    static constexpr std::size_t kCorners = render::TeaShape::kCorners;

    // What the shaded picture was made from: made again only when one of these changes.
    struct LayerKey {
        const SDL_Surface* picture = nullptr;
        render::LocalFrame frame{};
        platform::Vector2 half{};
        render::Colour colour{};
        render::Colour body{};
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

    // The shape in whole pixels, its top on the waves, and the rows the layer is made over; once
    // a frame for each tea, which holds still while the frame is drawn.
    void MeasurePixels(const render::View& view, const render::TeaShape& shape, std::uint32_t tea);
    Packing TargetPacking() const;
    void MakeLayer(const render::View& view, const LayerKey& key, const Packing& packing);
    void MapColumns(const Mapping& map, const SDL_Surface& picture);
    void ChooseRowsToMake(const render::View& view);
    // Whether the layer holds the picture wherever the tea's surface now is.
    bool HoldsTheWaves() const;
    static Mapping MapPicture(const render::View& view, const LayerKey& key);
    static Uint32 Blend(const Packing& packing, const LayerKey& key, bool hasPicture, Uint32 p, float shade,
                        bool& opaque);
    // A streaming texture of at least `w` x `h` pixels in `format`, kept while it is big enough.
    // `made` tells that it is new (its pixels are unset).
    static bool Fit(SDL_Renderer& renderer, Texture& texture, Uint32 format, int w, int h, bool& made);
    // Copies `texture` through the shape: from the same place on the layer when `offset`,
    // otherwise from its corner (a texture of one colour).
    void CopyThroughShape(SDL_Texture& texture, bool offset);

    SDL_Renderer& renderer_;
    LiquidColumns shape_;
    SDL_Rect layerArea_{};  // where the layer lies on the target, in pixels
    // The shading's top and bottom in each of the layer's columns, in pixel rows.
    std::vector<float> shadeTop_;
    std::vector<float> shadeBottom_;
    // The rows [x, y) the tea can take in each column, whatever the waves do.
    std::vector<SDL_Point> reach_;
    // The row of the surface in each column, this frame, and the first the layer holds.
    std::vector<int> surfaceRow_;
    std::vector<int> madeFrom_;
    std::vector<int> columnTexel_;  // the picture's column under each of the layer's
    Texture layer_;
    LayerKey layerKey_{};
    Texture veil_;
    Uint32 veilColour_ = 0;
    std::uint32_t measured_ = kNone;  // the tea whose shape MeasurePixels holds
    int drawCalls_ = 0;
};

}  // namespace sdl2
