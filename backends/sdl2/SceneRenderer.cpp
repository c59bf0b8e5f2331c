#include "backends/sdl2/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/host/Camera.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"
#include "platform/host/SpriteRenderer.h"
#include "platform/host/Transform.h"

namespace sdl2 {

namespace {

// Colours are packed 0xRRGGBBAA.
SDL_Color Unpack(std::uint32_t rgba) {
    return {static_cast<Uint8>(rgba >> 24u), static_cast<Uint8>(rgba >> 16u), static_cast<Uint8>(rgba >> 8u),
            static_cast<Uint8>(rgba)};
}

Uint8 MultiplyChannel(Uint8 a, Uint8 b) {
    return static_cast<Uint8>((a * b + 127) / 255);
}

SDL_Color Multiply(SDL_Color a, SDL_Color b) {
    return {MultiplyChannel(a.r, b.r), MultiplyChannel(a.g, b.g), MultiplyChannel(a.b, b.b),
            MultiplyChannel(a.a, b.a)};
}

SDL_Color WithAlpha(SDL_Color c, float alpha) {
    c.a = static_cast<Uint8>(static_cast<float>(c.a) * std::clamp(alpha, 0.0f, 1.0f) + 0.5f);
    return c;
}

}  // namespace

SDL_FPoint SceneRenderer::View::ToPixels(platform::Vector3 world) const {
    // The target's rows run downwards; the world's y runs up.
    return {(world.x - eye.x) * pixelsPerUnit + targetSize.x * 0.5f,
            targetSize.y * 0.5f - (world.y - eye.y) * pixelsPerUnit};
}

SceneRenderer::SceneRenderer(SDL_Renderer& renderer, std::string resourceDir)
    : renderer_(renderer), resourceDir_(std::move(resourceDir)) {}

void SceneRenderer::Draw(platform::Scene& scene) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer_, &width, &height);
    const platform::Camera* camera = scene.mainCamera();
    const float half = camera != nullptr ? camera->orthographicSize : 5.0f;
    const platform::Vector3 eye = camera != nullptr ? camera->transform().position() : platform::Vector3{};
    view_.eye = {eye.x, eye.y};
    view_.targetSize = {static_cast<float>(width), static_cast<float>(height)};
    view_.pixelsPerUnit = static_cast<float>(height) / (2.0f * half);

    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    DrawSprites(scene);
    DrawUi(scene);
}

void SceneRenderer::DrawSprites(platform::Scene& scene) {
    sprites_.clear();
    scene.VisitComponents([this](platform::Component& c) {
        const auto* sprite = dynamic_cast<const platform::SpriteRenderer*>(&c);
        if (sprite != nullptr && sprite->sprite && c.gameObject().activeInHierarchy())
            sprites_.push_back(sprite);
        return true;
    });
    // Creation order breaks ties, as the visit gave them.
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const platform::SpriteRenderer* sprite : sprites_) {
        const platform::Vector2 size = sprite->sprite->size;
        DrawQuad(sprite->transform(), -0.5f * size.x, -0.5f * size.y, 0.5f * size.x, 0.5f * size.y,
                 Multiply(Unpack(sprite->sprite->color), Unpack(sprite->color)));
    }
}

void SceneRenderer::DrawUi(platform::Scene& scene) {
    scene.VisitObjects([this](platform::SceneObject& o) {
        if (o.transform().parent() == nullptr) DrawUiTree(o.transform());
        return true;
    });
}

// Roots in creation order, each before its children, and children in sibling order: the order
// the pointer's queries take the top element in.
void SceneRenderer::DrawUiTree(const platform::Transform& t) {
    const platform::SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    const auto* image = o.GetComponent<platform::UiImage>();
    const auto* rect = o.GetComponent<platform::UiRect>();
    if (image != nullptr && rect != nullptr && image->enabled && image->sprite) {
        const float w = rect->sizeDelta.x / platform::kCanvasPixelsPerUnit;
        const float h = rect->sizeDelta.y / platform::kCanvasPixelsPerUnit;
        const float left = -w * rect->pivot.x;
        const float bottom = -h * rect->pivot.y;
        DrawQuad(t, left, bottom, left + w, bottom + h,
                 WithAlpha(Unpack(image->sprite->color), image->alpha));
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) DrawUiTree(t.GetChild(i));
}

void SceneRenderer::DrawQuad(const platform::Transform& transform, float left, float bottom, float right,
                             float top, SDL_Color colour) {
    if (colour.a == 0) return;
    const std::array<platform::Vector3, 4> corners{
        {{left, bottom, 0.0f}, {right, bottom, 0.0f}, {right, top, 0.0f}, {left, top, 0.0f}}};
    vertices_.clear();
    for (const platform::Vector3& corner : corners)
        vertices_.push_back({view_.ToPixels(transform.TransformPoint(corner)), colour, {0.0f, 0.0f}});
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       kIndices.data(), static_cast<int>(kIndices.size()));
}

}  // namespace sdl2
