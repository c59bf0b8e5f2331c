#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

namespace platform {
class Scene;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace sdl2 {

// Draws a scene as the main camera sees it: the world's sprites by sorting order, then the UI as
// its hierarchy reads. Everything is drawn as textured or flat triangles, so anything turned,
// scaled or cut by a fill takes the same path.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer& renderer, std::string resourceDir);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the main camera's view of the scene over the whole current render target.
    void Draw(platform::Scene& scene);

private:
    // Where the camera looks and how many target pixels a world unit takes.
    struct View {
        platform::Vector2 eye;
        platform::Vector2 targetSize;
        float pixelsPerUnit = 1.0f;
        SDL_FPoint ToPixels(platform::Vector3 world) const;
    };

    void DrawSprites(platform::Scene& scene);
    void DrawUi(platform::Scene& scene);
    void DrawUiTree(const platform::Transform& t);
    // A flat quad whose corners are `transform`'s local points from (left, bottom) to
    // (right, top).
    void DrawQuad(const platform::Transform& transform, float left, float bottom, float right, float top,
                  SDL_Color colour);

    SDL_Renderer& renderer_;
    std::string resourceDir_;
    View view_;
    // Kept between frames so a steady frame allocates nothing.
    std::vector<const platform::SpriteRenderer*> sprites_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace sdl2
