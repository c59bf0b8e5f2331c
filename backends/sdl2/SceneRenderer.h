#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl2/FrameArt.h"
#include "backends/sdl2/ListReplay.h"
#include "backends/sdl2/TextCache.h"
#include "backends/sdl2/TextureCache.h"
#include "render/DrawListBuilder.h"

namespace platform {
class Scene;
}

namespace sdl2 {

// Draws a scene as the main camera sees it over the whole current render target: each frame the
// render layer builds its draw list (what is drawn, in which order, clipped where) from the
// scene, naming the pictures and labels it found in the caches, and the replay for the renderer
// draws the list: with copies on SDL's software renderer (CopyReplay), in few draw calls of
// triangles on any other (GeometryReplay).
//
// The renderer must outlive neither `renderer` nor the textures it made with it: destroy it before
// the SDL renderer.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer& renderer, std::string resourceDir);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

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
    // The renderer's draw calls the last frame took.
    int drawCalls() const { return replay_->drawCalls(); }

private:
    // The target's size in the renderer's coordinates and how many pixels each takes; false when
    // there is nothing to draw on.
    bool MeasureTarget(platform::Vector2& size, float& pixelDensity);

    SDL_Renderer& renderer_;
    TextureCache textures_;
    TextCache texts_;
    FrameArt art_;
    render::DrawListBuilder builder_;
    std::unique_ptr<ListReplay> replay_;
    // The target's pixels the last frame was drawn over: the caches let go of what was drawn for
    // another size.
    int drawnW_ = 0;
    int drawnH_ = 0;
};

}  // namespace sdl2
