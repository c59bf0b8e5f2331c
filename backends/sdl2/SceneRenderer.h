#pragma once

#include <SDL.h>

#include <cstddef>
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
// children. Hidden objects and disabled images are not drawn. Everything goes through triangles,
// so what turns, scales or fills takes the same path as what does not. A picture without art, or
// whose file is missing, is drawn in its flat colour: UI as a rounded rectangle, a topping as its
// collider's shape, anything else as a rectangle. A sprite on a liquid's object draws the liquid
// itself in its colour, one on a child of it the veil over what floats in the liquid, and one
// marked to show inside the liquid beside it (the drink's picture) fills the liquid's shape.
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

    // Reads the size of what is drawn on; false when there is nothing to draw on.
    bool MeasureTarget();
    void CollectSprites(platform::Scene& scene);
    void DrawSprite(const platform::SpriteRenderer& sprite);
    void DrawInsideLiquid(const platform::SpriteRenderer& sprite);
    void DrawUiTree(const platform::Transform& t);
    static Area AreaOf(const platform::UiRect& rect);
    void DrawImage(const platform::UiImage& image, const platform::UiRect& rect, const LocalFrame& frame);
    void DrawText(const platform::UiText& text, const platform::UiRect& rect, const LocalFrame& frame);
    // A picture over `area`, or its flat colour in `fallback` when it has no readable art.
    void DrawPicture(const LocalFrame& frame, Area area, const std::string& image, SDL_Color tint,
                     SDL_Color flat, Shape fallback, float fill = 1.0f);
    void DrawShape(const LocalFrame& frame, Area area, SDL_Color colour, Shape shape);
    void Quad(const LocalFrame& frame, Area area, SDL_Color colour, float uvTop);
    // Draws the list's contents only inside its window; false when the window shows nothing.
    bool PushClip(const LocalFrame& frame, Area area, SDL_Rect& saved, bool& hadClip);
    void PopClip(const SDL_Rect& saved, bool hadClip);

    SDL_Renderer& renderer_;
    View view_;
    float pixelDensity_ = 1.0f;  // target pixels per unit of the renderer's coordinates
    TriangleBatch batch_;
    TextureCache textures_;
    TextCache texts_;
    LiquidPainter liquid_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<SortedSprite> sprites_;
    std::vector<SDL_FPoint> outline_;
};

}  // namespace sdl2
