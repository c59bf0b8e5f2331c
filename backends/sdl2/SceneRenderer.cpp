#include "backends/sdl2/SceneRenderer.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "backends/sdl2/CopyReplay.h"
#include "backends/sdl2/GeometryReplay.h"

namespace sdl2 {

namespace {

// Where the build puts the rounded font in the resource tree.
constexpr const char* kFontFile = "/fonts/Comfortaa-Bold.ttf";

bool IsSoftware(SDL_Renderer& renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(&renderer, &info) == 0 && std::string_view(info.name) == "software";
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer& renderer, std::string resourceDir)
    : renderer_(renderer),
      textures_(renderer, resourceDir),
      texts_(renderer, resourceDir + kFontFile),
      art_(textures_, texts_,
           IsSoftware(renderer) ? FrameArt::TeaPicture::AsPixels : FrameArt::TeaPicture::AsTexture),
      builder_(art_) {
    if (IsSoftware(renderer))
        replay_ = std::make_unique<CopyReplay>(renderer, textures_, art_);
    else
        replay_ = std::make_unique<GeometryReplay>(renderer, art_);
}

void SceneRenderer::Draw(platform::Scene& scene) {
    platform::Vector2 size;
    float pixelDensity = 1.0f;
    if (!MeasureTarget(size, pixelDensity)) return;
    art_.BeginFrame();
    replay_->Replay(builder_.Build(scene, size, pixelDensity));
    textures_.EndFrame();
    texts_.EndFrame();
}

// Draws are placed in the renderer's coordinates: its viewport on the current target, in the
// units of its logical size when one is set (SDL sets a target texture's own size as its logical
// size, and the window draws into part of a larger texture). Pictures and labels are rasterised
// for the pixels they really cover, so that a logical size smaller than the window does not blur
// them.
bool SceneRenderer::MeasureTarget(platform::Vector2& size, float& pixelDensity) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(&renderer_, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(&renderer_, &scaleX, &scaleY);
    const auto pixelsW = static_cast<int>(std::lround(static_cast<float>(viewport.w) * scaleX));
    const auto pixelsH = static_cast<int>(std::lround(static_cast<float>(viewport.h) * scaleY));
    if (viewport.w <= 0 || viewport.h <= 0 || pixelsW <= 0 || pixelsH <= 0) return false;
    size = {static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    pixelDensity = scaleY;
    if (pixelsW != drawnW_ || pixelsH != drawnH_) {
        drawnW_ = pixelsW;
        drawnH_ = pixelsH;
        textures_.Resized(pixelsW, pixelsH);
        texts_.Resized(pixelsW, pixelsH);
    }
    return true;
}

}  // namespace sdl2
