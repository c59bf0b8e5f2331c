#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl2/LiquidPainter.h"
#include "backends/sdl2/TextCache.h"
#include "backends/sdl2/TextureCache.h"
#include "backends/sdl2/TriangleBatch.h"
#include "backends/sdl2/View.h"

namespace platform {
class Scene;
class SpriteRenderer;
class Transform;
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

namespace sdl2 {

// Draws a scene as the main camera sees it: the world's sprites by sorting order (creation order
// among equals), then the UI as its hierarchy reads, roots in creation order, each before its
// children. Hidden objects and disabled images are not drawn, nor is what lies under a picture
// that covers the whole target with nothing showing through (a screen's backdrop). A label stays
// inside its rectangle: broken into lines between words, and shrunk where it would not fit
// (TextFit). Whole pictures and labels are copied by the renderer as rectangles (turned by its
// own rotation where that is cheap); what fills partly, bends or is sheared goes through
// triangles. A picture without art, or whose file is missing, is drawn in its flat colour: UI as a
// rounded rectangle, a topping as its collider's shape, anything else as a rectangle. A sprite on
// a liquid's object draws the liquid itself in its colour, one on a child of it the veil over
// what floats in the liquid, and one marked to show inside the liquid beside it (the drink's
// picture) fills the liquid's shape.
//
// The renderer must outlive neither `renderer` nor the textures it made with it: destroy it before
// the SDL renderer.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer& renderer, std::string resourceDir);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the main camera's view of the scene over the whole current render target.
    void Draw(platform::Scene& scene);
    // Waits for the pictures drawn on the side and takes them, for measurements that must not
    // see them arrive.
    void WaitForPictures() { textures_.TakeAllPrepared(); }
    // Keeps the large pictures of the first frame in `folder` for the next launch; `prefetched`,
    // when given, has read those the last launch kept.
    void KeepFirstRastersIn(std::filesystem::path folder,
                            std::shared_ptr<RasterPrefetch> prefetched = nullptr) {
        textures_.KeepFirstRastersIn(std::move(folder), std::move(prefetched));
    }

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

    // The UI is walked twice a frame: to find what covers the target, then to draw.
    enum class Pass { FindCover, Draw };

    // Reads the size of what is drawn on; false when there is nothing to draw on.
    bool MeasureTarget();
    void FindCover(platform::Scene& scene);
    void WalkUi(platform::Scene& scene);
    bool Covers(const platform::UiImage& image, const platform::UiRect& rect, const LocalFrame& frame);
    void PrepareAll(platform::Scene& scene);
    void CollectSprites(platform::Scene& scene);
    void DrawSprite(const platform::SpriteRenderer& sprite);
    void DrawInsideLiquid(const platform::SpriteRenderer& sprite);
    void DrawUiTree(const platform::Transform& t);
    static Area AreaOf(const platform::UiRect& rect);
    static bool IsBackdrop(const platform::UiRect& rect);
    void DrawImage(const platform::UiImage& image, const platform::UiRect& rect, const LocalFrame& frame);
    void DrawText(const platform::UiText& text, const platform::UiRect& rect, const LocalFrame& frame);
    // A picture over `area`, or its flat colour in `fallback` when it has no readable art.
    void DrawPicture(const LocalFrame& frame, Area area, const std::string& image, SDL_Color tint,
                     SDL_Color flat, Shape fallback, float fill = 1.0f);
    TextureCache::Found FindPicture(const LocalFrame& frame, Area area, const std::string& image);
    platform::Vector2 RasterPixels(const LocalFrame& frame, Area area) const;
    static bool Upright(const LocalFrame& frame);
    SDL_FRect PixelRect(const LocalFrame& frame, Area area) const;
    bool Copy(const LocalFrame& frame, Area area, const TextureCache::Found& found, SDL_Color tint);
    bool CopyTurned(const LocalFrame& frame, Area area, const std::string& image, SDL_Color tint);
    // The turn of a picture that is only turned (neither sheared nor mirrored), clockwise on
    // the target as SDL turns; false for any other.
    static bool TurnOf(const LocalFrame& frame, double& degrees);
    void CopyTexture(const TextureCache::Found& found, const SDL_FRect& where, SDL_Color tint, double angle);
    bool CopiesOnlyVisibleParts(const TextureCache::Found& found, const SDL_FRect& where) const;
    void CopyVisibleParts(const TextureCache::Found& found, const SDL_FRect& where);
    static void SetBlending(const TextureCache::Found& found, SDL_BlendMode wanted);
    bool SnapToPixels(SDL_FRect& where, const TextureCache::Found& found) const;
    void DrawShape(const LocalFrame& frame, Area area, SDL_Color colour, Shape shape);
    void Quad(const LocalFrame& frame, Area area, SDL_Color colour, float uvTop);
    // Draws the list's contents only inside its window; false when the window shows nothing.
    bool PushClip(const LocalFrame& frame, Area area, SDL_Rect& saved, bool& hadClip);
    void PopClip(const SDL_Rect& saved, bool hadClip);

    SDL_Renderer& renderer_;
    View view_;
    float pixelDensity_ = 1.0f;  // target pixels per unit of the renderer's coordinates
    bool software_ = false;      // SDL's software renderer
    Pass pass_ = Pass::Draw;
    const platform::Transform* cover_ = nullptr;  // this frame's, while it is drawn
    bool hidden_ = false;                         // still under the cover in drawing order
    int windows_ = 0;                             // list windows the walk is inside
    bool prepared_ = false;
    // The target's pixels the last frame was drawn over: the caches let go of what was drawn for
    // another size.
    int drawnW_ = 0;
    int drawnH_ = 0;
    TriangleBatch batch_;
    TextureCache textures_;
    TextCache texts_;
    LiquidPainter liquid_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<SortedSprite> sprites_;
    std::vector<SDL_FPoint> outline_;
};

}  // namespace sdl2
