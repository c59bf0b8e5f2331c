#include "backends/sdl2/SceneRenderer.h"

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

// Draws are placed in the renderer's coordinates: the logical size when one is set, otherwise the
// pixels of the current target (SDL gives a target texture's size while one is set). Pictures and
// labels are rasterised for the pixels they really cover, so that a logical size smaller than the
// window does not blur them.
bool SceneRenderer::MeasureTarget(platform::Vector2& size, float& pixelDensity) const {
    int pixelsW = 0;
    int pixelsH = 0;
    SDL_GetRendererOutputSize(&renderer_, &pixelsW, &pixelsH);
    int w = 0;
    int h = 0;
    SDL_RenderGetLogicalSize(&renderer_, &w, &h);
    if (w <= 0 || h <= 0) {
        w = pixelsW;
        h = pixelsH;
    }
    if (w <= 0 || h <= 0 || pixelsH <= 0) return false;
    size = {static_cast<float>(w), static_cast<float>(h)};
    pixelDensity = static_cast<float>(pixelsH) / static_cast<float>(h);
    return true;
}

}  // namespace sdl2
