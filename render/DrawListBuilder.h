#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/Vector2.h"
#include "render/Art.h"
#include "render/Colour.h"
#include "render/DrawList.h"
#include "render/LocalFrame.h"
#include "render/TreeFrame.h"
#include "render/View.h"

namespace platform {
class Scene;
class SpriteRenderer;
class Transform;
class UiImage;
class UiRect;
class UiText;
class WaterBody2D;
}  // namespace platform

namespace render {

// Builds what a frame shows of the scene as the main camera sees it: the world's sprites by
// sorting order (creation order among equals), then the UI as its hierarchy reads, roots in
// creation order, each before its children. Hidden objects and disabled images are not drawn,
// nor is what lies under a picture that covers the whole target with nothing showing through (a
// screen's backdrop). A picture without readable art is drawn in its flat colour: UI as a rounded
// rectangle (a screen's backdrop square), a topping as its collider's shape, anything else as a
// rectangle. A sprite on a liquid's object draws the tea itself in its colour, one on a child of
// it the veil over what floats in the tea, and one marked to show inside the liquid beside it
// (the drink's picture) fills the tea's shape. A list's window clips its rows; a closed one shows
// none of them. Once the first frame is built, every picture of the scene is asked for ahead at
// the size it would be drawn at, so the screens to come are ready when they open.
//
// `art` must outlive the builder.
class DrawListBuilder {
public:
    explicit DrawListBuilder(Art& art);
    DrawListBuilder(const DrawListBuilder&) = delete;
    DrawListBuilder& operator=(const DrawListBuilder&) = delete;

    // The frame's list for a target of `targetSize` in its own units, each `pixelDensity` pixels
    // across; good until the next build.
    const DrawList& Build(platform::Scene& scene, platform::Vector2 targetSize, float pixelDensity);

private:
    // A rectangle in an object's local plane, in world units.
    struct Area {
        float left;
        float bottom;
        float right;
        float top;
    };
    enum class Shape { Rectangle, Rounded, Circle };
    struct SortedSprite {
        int order;
        std::size_t created;
        const platform::SpriteRenderer* sprite;
    };
    // A liquid's shape this frame, once measured: none when it shows nothing.
    struct MeasuredTea {
        const platform::WaterBody2D* water;
        bool shows;
        std::uint32_t index;
        bool layered;
    };
    // The UI is walked twice a frame: to find what covers the target, then to draw.
    enum class Pass { FindCover, Draw };

    void FindCover(platform::Scene& scene);
    void WalkUi(platform::Scene& scene);
    void DrawUiTree(const platform::Transform& t, const TreeFrame& parent);
    bool Covers(const platform::UiImage& image, const platform::UiRect& rect, const LocalFrame& frame);
    void PrepareAll(platform::Scene& scene);
    void CollectSprites(platform::Scene& scene);
    void DrawSprite(const platform::SpriteRenderer& sprite);
    void DrawInsideLiquid(const platform::SpriteRenderer& sprite);
    static Area AreaOf(const platform::UiRect& rect);
    static bool IsBackdrop(const platform::UiRect& rect);
    void DrawImage(const platform::UiImage& image, const platform::UiRect& rect, const LocalFrame& frame);
    void DrawText(const platform::UiText& text, const platform::UiRect& rect, const LocalFrame& frame);
    // A picture over `area`, or its flat colour in `fallback` when it has no readable art.
    void DrawPicture(const LocalFrame& frame, Area area, const std::string& image, Colour tint, Colour flat,
                     Shape fallback, float fill = 1.0f);
    Art::Found FindPicture(const LocalFrame& frame, Area area, const std::string& image);
    platform::Vector2 RasterPixels(const LocalFrame& frame, Area area) const;
    // Places a raster found for `area` (all of it when `whole`, else as `vTop` leaves it); false
    // when it covers no pixel.
    bool Place(const LocalFrame& frame, Area area, const Art::Found& found, bool whole, float vTop,
               Quad& quad) const;
    static bool Upright(const LocalFrame& frame);
    // The turn of a frame that is only turned (neither sheared nor mirrored), clockwise on the
    // target; false for any other.
    static bool TurnOf(const LocalFrame& frame, float& degrees);
    platform::Vector2 ToTarget(const LocalFrame& frame, float x, float y) const;
    bool SnapToPixels(platform::Vector2& topLeft, platform::Vector2& size, const Art::Found& found) const;
    void DrawShape(const LocalFrame& frame, Area area, Colour colour, Shape shape);
    // Draws the list's contents only inside its window; false when the window shows nothing.
    bool PushClip(const LocalFrame& frame, Area area, PixelRect& saved, bool& hadClip);
    void PopClip(const PixelRect& saved, bool hadClip);

    // The liquid's shape, measured once a frame; none when it shows nothing.
    MeasuredTea* TeaOf(const platform::WaterBody2D& water);
    void DrawTea(const platform::WaterBody2D& water, const TeaLayer& layer);
    void DrawBody(const platform::WaterBody2D& water, Colour colour);
    void DrawVeil(const platform::WaterBody2D& water, Colour colour);
    // A strip of the tea's shape `depth` deep, from `top` at the surface to `bottom` at its lower
    // edge.
    void Strip(const TeaShape& shape, float depth, Colour top, Colour bottom);
    void DrawBubbles(const TeaShape& shape, const platform::WaterBody2D& water, Colour colour);

    Art& art_;
    DrawList list_;
    View view_;
    Pass pass_ = Pass::Draw;
    const platform::Transform* cover_ = nullptr;  // this frame's, while it is built
    bool hidden_ = false;                         // still under the cover in drawing order
    int windows_ = 0;                             // list windows the walk is inside
    bool clipped_ = false;
    PixelRect clip_;
    bool prepared_ = false;
    TeaShape measuring_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<SortedSprite> sprites_;
    std::vector<MeasuredTea> teas_;
    std::vector<platform::Vector2> outline_;
};

}  // namespace render
