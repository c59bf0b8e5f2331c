#include "backends/sdl2/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <utility>

#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/WaterBody.h"
#include "platform/host/Camera.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"
#include "platform/host/SpriteRenderer.h"
#include "platform/host/Transform.h"

namespace sdl2 {

namespace {

// Where the build puts the rounded font in the resource tree.
constexpr const char* kFontFile = "/fonts/Comfortaa-Bold.ttf";
// Points along each rounded corner and around a circle.
constexpr int kCornerSteps = 6;
constexpr int kCircleSteps = 32;
// A rounded rectangle's corners are this part of its shorter side.
constexpr float kCornerShare = 0.2f;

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

constexpr SDL_Color kWhite{255, 255, 255, 255};

// The scale a picture or label is rasterised for. Below half its own size it is drawn from its
// half-size raster: a popup growing from nothing is then rasterised two or three times as it
// opens, not at every step of the way.
float RasterisedScale(float shown) {
    return std::max(shown, 0.5f);
}

// The liquid an object's renderer draws: its own (the body) or its parent's (the front veil).
const platform::WaterBody2D* LiquidOf(const platform::SceneObject& o, bool& front) {
    front = false;
    if (const auto* own = o.GetComponent<platform::WaterBody2D>()) return own;
    const platform::Transform* parent = o.transform().parent();
    front = true;
    return parent != nullptr ? parent->gameObject().GetComponent<platform::WaterBody2D>() : nullptr;
}

// The first shown liquid among a transform's children.
const platform::WaterBody2D* LiquidAmong(const platform::Transform& parent) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        const platform::SceneObject& child = parent.GetChild(i).gameObject();
        if (!child.activeInHierarchy()) continue;
        if (const auto* water = child.GetComponent<platform::WaterBody2D>()) return water;
    }
    return nullptr;
}

int ToAlign(platform::TextAlignment alignment) {
    switch (alignment) {
        case platform::TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case platform::TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case platform::TextAlignment::Centre:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer& renderer, std::string resourceDir)
    : renderer_(renderer),
      batch_(renderer),
      textures_(renderer, resourceDir),
      texts_(renderer, resourceDir + kFontFile),
      liquid_(renderer) {
    outline_.reserve(4 * (kCornerSteps + 1) + kCircleSteps);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(&renderer, &info) == 0 && std::string_view(info.name) == "software";
}

void SceneRenderer::Draw(platform::Scene& scene) {
    if (!MeasureTarget()) return;
    const platform::Camera* camera = scene.mainCamera();
    const float half = camera != nullptr ? camera->orthographicSize : 5.0f;
    const platform::Vector3 eye = camera != nullptr ? camera->transform().position() : platform::Vector3{};
    view_.eye = {eye.x, eye.y};
    view_.pixelsPerUnit = view_.targetSize.y / (2.0f * half);

    // Flat triangles blend by the renderer's draw mode, textured ones by their texture's.
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    FindCover(scene);
    liquid_.BeginFrame();
    hidden_ = cover_ != nullptr;
    if (!hidden_) {
        CollectSprites(scene);
        for (const SortedSprite& sorted : sprites_) DrawSprite(*sorted.sprite);
    }
    pass_ = Pass::Draw;
    WalkUi(scene);
    batch_.Finish();
    // Once the first frame is drawn, what the other screens show is drawn on the side.
    if (!prepared_) PrepareAll(scene);
    textures_.EndFrame();
    texts_.EndFrame();
}

// The last element in drawing order that covers the whole target with nothing showing through:
// what is drawn before it, the world included, cannot be seen and is not drawn.
void SceneRenderer::FindCover(platform::Scene& scene) {
    pass_ = Pass::FindCover;
    cover_ = nullptr;
    WalkUi(scene);
}

void SceneRenderer::WalkUi(platform::Scene& scene) {
    scene.VisitObjects([this](platform::SceneObject& o) {
        if (o.transform().parent() == nullptr) DrawUiTree(o.transform());
        return true;
    });
}

// Draws are placed in the renderer's coordinates: its viewport on the current target, in the
// units of its logical size when one is set (SDL sets a target texture's own size as its logical
// size, and the window draws into part of a larger texture). Pictures and labels are rasterised
// for the pixels they really cover, so that a logical size smaller than the window does not blur
// them.
bool SceneRenderer::MeasureTarget() {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(&renderer_, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(&renderer_, &scaleX, &scaleY);
    const auto pixelsW = static_cast<int>(std::lround(static_cast<float>(viewport.w) * scaleX));
    const auto pixelsH = static_cast<int>(std::lround(static_cast<float>(viewport.h) * scaleY));
    if (viewport.w <= 0 || viewport.h <= 0 || pixelsW <= 0 || pixelsH <= 0) return false;
    view_.targetSize = {static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    pixelDensity_ = scaleY;
    if (pixelsW != drawnW_ || pixelsH != drawnH_) {
        drawnW_ = pixelsW;
        drawnH_ = pixelsH;
        textures_.Resized(pixelsW, pixelsH);
        texts_.Resized(pixelsW, pixelsH);
    }
    return true;
}

void SceneRenderer::CollectSprites(platform::Scene& scene) {
    sprites_.clear();
    scene.VisitComponents([this](platform::Component& c) {
        const auto* sprite = dynamic_cast<const platform::SpriteRenderer*>(&c);
        if (sprite != nullptr && sprite->sprite && !c.destroyed() && c.gameObject().activeInHierarchy())
            sprites_.push_back({sprite->sortingOrder, sprites_.size(), sprite});
        return true;
    });
    // The visit gives creation order, which breaks ties. (std::stable_sort would take a buffer
    // from the heap every frame.)
    std::sort(sprites_.begin(), sprites_.end(), [](const SortedSprite& a, const SortedSprite& b) {
        return a.order != b.order ? a.order < b.order : a.created < b.created;
    });
}

void SceneRenderer::DrawSprite(const platform::SpriteRenderer& renderer) {
    const platform::Sprite& sprite = *renderer.sprite;
    const platform::SceneObject& o = renderer.gameObject();
    const SDL_Color tint = Unpack(renderer.color);
    if (renderer.insideLiquid) {
        DrawInsideLiquid(renderer);
        return;
    }
    bool front = false;
    if (const platform::WaterBody2D* water = LiquidOf(o, front)) {
        const SDL_Color colour = Multiply(Unpack(sprite.color), tint);
        if (front)
            liquid_.DrawFront(batch_, view_, *water, colour);
        else
            liquid_.DrawBody(batch_, view_, *water, colour);
        return;
    }
    Shape fallback = Shape::Rectangle;
    if (o.GetComponent<platform::CircleCollider2D>() != nullptr) fallback = Shape::Circle;
    if (o.GetComponent<platform::BoxCollider2D>() != nullptr) fallback = Shape::Rounded;
    const float w = sprite.size.x * 0.5f;
    const float h = sprite.size.y * 0.5f;
    DrawPicture(LocalFrame::Of(renderer.transform()), {-w, -h, w, h}, sprite.image, tint,
                Multiply(Unpack(sprite.color), tint), fallback);
}

void SceneRenderer::DrawInsideLiquid(const platform::SpriteRenderer& renderer) {
    const platform::Transform* parent = renderer.transform().parent();
    const platform::WaterBody2D* water = parent != nullptr ? LiquidAmong(*parent) : nullptr;
    if (water == nullptr) return;
    const platform::Sprite& sprite = *renderer.sprite;
    const LocalFrame frame = LocalFrame::Of(renderer.transform());
    const platform::Vector2 half{0.5f * sprite.size.x, 0.5f * sprite.size.y};
    const SDL_Surface* pixels = nullptr;
    if (!sprite.image.empty()) {
        const float toPixels = view_.pixelsPerUnit * pixelDensity_;
        pixels = textures_.FindPixels(sprite.image, sprite.size.x * frame.xScale() * toPixels,
                                      sprite.size.y * frame.yScale() * toPixels);
    }
    // The liquid's own sprite gives the shading laid over the picture with it.
    SDL_Color body{0, 0, 0, 0};
    const auto* own = water->gameObject().GetComponent<platform::SpriteRenderer>();
    if (own != nullptr && own->sprite && !own->destroyed())
        body = Multiply(Unpack(own->sprite->color), Unpack(own->color));
    const SDL_Color tint = Unpack(renderer.color);
    liquid_.DrawPicture(batch_, view_, *water, pixels, frame, half,
                        pixels != nullptr ? tint : Multiply(Unpack(sprite.color), tint), body);
}

void SceneRenderer::DrawUiTree(const platform::Transform& t) {
    const platform::SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    const auto* rect = o.GetComponent<platform::UiRect>();
    LocalFrame frame{};
    if (rect != nullptr) {
        frame = LocalFrame::Of(t);
        const auto* image = o.GetComponent<platform::UiImage>();
        if (&t == cover_) hidden_ = false;
        if (pass_ == Pass::FindCover) {
            if (image != nullptr && windows_ == 0 && Covers(*image, *rect, frame)) cover_ = &t;
        } else if (!hidden_) {
            if (image != nullptr) DrawImage(*image, *rect, frame);
            if (const auto* text = o.GetComponent<platform::UiText>()) DrawText(*text, *rect, frame);
        }
    }
    if (t.childCount() == 0) return;
    const bool window = rect != nullptr && o.GetComponent<platform::UiScrollView>() != nullptr;
    SDL_Rect saved{};
    bool hadClip = false;
    // A closed window shows none of its list.
    if (window && pass_ == Pass::Draw && !PushClip(frame, AreaOf(*rect), saved, hadClip)) return;
    if (window) ++windows_;
    for (std::size_t i = 0; i < t.childCount(); ++i) DrawUiTree(t.GetChild(i));
    if (window) --windows_;
    if (window && pass_ == Pass::Draw) PopClip(saved, hadClip);
}

// A UI element's rectangle in its local plane, its pivot at the origin.
SceneRenderer::Area SceneRenderer::AreaOf(const platform::UiRect& rect) {
    const float w = rect.sizeDelta.x / platform::kCanvasPixelsPerUnit;
    const float h = rect.sizeDelta.y / platform::kCanvasPixelsPerUnit;
    const float left = -w * rect.pivot.x;
    const float bottom = -h * rect.pivot.y;
    return {left, bottom, left + w, bottom + h};
}

// What covers the whole canvas is a screen's backdrop: square, so no corner shows what is behind
// it.
bool SceneRenderer::IsBackdrop(const platform::UiRect& rect) {
    return rect.sizeDelta.x >= 1080.0f && rect.sizeDelta.y >= 1920.0f;
}

void SceneRenderer::DrawImage(const platform::UiImage& image, const platform::UiRect& rect,
                              const LocalFrame& frame) {
    if (!image.enabled || !image.sprite || image.fillAmount <= 0.0f) return;
    DrawPicture(frame, AreaOf(rect), image.sprite->image, WithAlpha(kWhite, image.alpha),
                WithAlpha(Unpack(image.sprite->color), image.alpha),
                IsBackdrop(rect) ? Shape::Rectangle : Shape::Rounded, std::min(image.fillAmount, 1.0f));
}

void SceneRenderer::DrawText(const platform::UiText& text, const platform::UiRect& rect,
                             const LocalFrame& frame) {
    if (text.text.empty()) return;
    // Rendered at the size it is shown at (in steps, so that a label in a growing popup is not
    // rendered again every frame), laid out in its rectangle and drawn over exactly the size it
    // should take.
    const float canvasToPixels = view_.pixelsPerUnit * pixelDensity_ / platform::kCanvasPixelsPerUnit;
    const float shown =
        text.fontSize * canvasToPixels * RasterisedScale(std::max(frame.xScale(), frame.yScale()));

    const float rasterPerCanvas = static_cast<float>(TextureCache::RasterSize(shown)) / text.fontSize;
    TextCache::Style style;
    style.pixelSize = static_cast<int>(std::lround(text.fontSize * rasterPerCanvas));
    style.colour = Unpack(text.color);
    style.outline = Unpack(text.outlineColor);
    style.outlineWidth = static_cast<int>(std::lround(text.outlineWidth * rasterPerCanvas));
    style.box = {static_cast<int>(rect.sizeDelta.x * rasterPerCanvas),
                 static_cast<int>(rect.sizeDelta.y * rasterPerCanvas)};
    style.align = ToAlign(text.alignment);
    const TextCache::Rendered rendered = texts_.Find(text.text, style);
    if (rendered.texture == nullptr) return;

    // From raster pixels back to the element's local world units.
    const float toLocal = 1.0f / (rasterPerCanvas * platform::kCanvasPixelsPerUnit);
    const float w = static_cast<float>(rendered.width) * toLocal;
    const float h = static_cast<float>(rendered.height) * toLocal;
    const Area box = AreaOf(rect);
    float left = 0.5f * (box.left + box.right - w);
    if (text.alignment == platform::TextAlignment::Left) left = box.left;
    if (text.alignment == platform::TextAlignment::Right) left = box.right - w;
    const float bottom = 0.5f * (box.bottom + box.top - h);
    const Area label{left, bottom, left + w, bottom + h};
    if (Copy(frame, label, {rendered.texture, rendered.width, rendered.height, false, {}}, kWhite)) return;
    batch_.Use(rendered.texture);
    Quad(frame, label, kWhite, 0.0f);
}

void SceneRenderer::DrawPicture(const LocalFrame& frame, Area area, const std::string& image, SDL_Color tint,
                                SDL_Color flat, Shape fallback, float fill) {
    Area shown = area;
    shown.top = area.bottom + (area.top - area.bottom) * fill;
    const TextureCache::Found found = FindPicture(frame, area, image);
    if (found.texture == nullptr) {
        DrawShape(frame, shown, flat, fallback);
        return;
    }
    if (tint.a == 0) return;
    if (fill >= 1.0f && software_ && !Upright(frame) && CopyTurned(frame, area, image, tint)) return;
    if (fill >= 1.0f && Copy(frame, area, found, tint)) return;
    batch_.Use(found.texture);
    SetBlending(found, SDL_BLENDMODE_BLEND);
    // A partial fill shows the bottom of the picture: v runs down the texture.
    Quad(frame, shown, tint, 1.0f - fill);
}

TextureCache::Found SceneRenderer::FindPicture(const LocalFrame& frame, Area area, const std::string& image) {
    if (image.empty()) return {};
    const platform::Vector2 size = RasterPixels(frame, area);
    return textures_.Find(image, size.x, size.y);
}

// The pixels a picture is drawn for: what it covers on the target, or its half-size raster when
// it is shown smaller than that.
platform::Vector2 SceneRenderer::RasterPixels(const LocalFrame& frame, Area area) const {
    const float toPixels = view_.pixelsPerUnit * pixelDensity_;
    return {(area.right - area.left) * RasterisedScale(frame.xScale()) * toPixels,
            (area.top - area.bottom) * RasterisedScale(frame.yScale()) * toPixels};
}

// Neither turned nor mirrored: the renderer can copy it as a rectangle.
bool SceneRenderer::Upright(const LocalFrame& frame) {
    constexpr float kLean = 1e-4f;
    return frame.xAxis.x > 0.0f && frame.yAxis.y > 0.0f && std::abs(frame.xAxis.y) <= kLean * frame.xAxis.x &&
           std::abs(frame.yAxis.x) <= kLean * frame.yAxis.y;
}

SDL_FRect SceneRenderer::PixelRect(const LocalFrame& frame, Area area) const {
    const SDL_FPoint topLeft = view_.ToPixels(frame.ToWorld(area.left, area.top));
    const SDL_FPoint bottomRight = view_.ToPixels(frame.ToWorld(area.right, area.bottom));
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Draws a whole picture with the renderer's own copy, far cheaper than its triangles on a
// software renderer: upright ones as rectangles, pixel for pixel when the raster has the size it
// covers; turned ones by the renderer's rotation, except on the software renderer, whose rotated
// copy makes a turned surface on every call. False when it has to go as triangles.
bool SceneRenderer::Copy(const LocalFrame& frame, Area area, const TextureCache::Found& found,
                         SDL_Color tint) {
    SDL_FRect where{};
    double angle = 0.0;
    if (Upright(frame)) {
        where = PixelRect(frame, area);
        // Like triangles, a copy covers the pixels whose centres it holds: one thinner than a
        // pixel (a list closing) may hold none.
        if (!SnapToPixels(where, found)) return true;
    } else {
        // The software renderer's turned copy makes a turned surface on every call.
        if (software_ || !TurnOf(frame, angle)) return false;
        const float w = (area.right - area.left) * frame.xScale() * view_.pixelsPerUnit;
        const float h = (area.top - area.bottom) * frame.yScale() * view_.pixelsPerUnit;
        const SDL_FPoint centre =
            view_.ToPixels(frame.ToWorld(0.5f * (area.left + area.right), 0.5f * (area.bottom + area.top)));
        where = {centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
    }
    CopyTexture(found, where, tint, angle);
    return true;
}

// On a software renderer a turned picture is copied from a raster turned ahead of time, pixel
// for pixel, around the picture's centre.
bool SceneRenderer::CopyTurned(const LocalFrame& frame, Area area, const std::string& image, SDL_Color tint) {
    double angle = 0.0;
    if (!TurnOf(frame, angle)) return false;
    const platform::Vector2 size = RasterPixels(frame, area);
    const TextureCache::Found found = textures_.FindTurned(image, size.x, size.y, static_cast<float>(angle));
    if (found.texture == nullptr) return false;
    const SDL_FPoint centre =
        view_.ToPixels(frame.ToWorld(0.5f * (area.left + area.right), 0.5f * (area.bottom + area.top)));
    const float w = static_cast<float>(found.width) / pixelDensity_;
    const float h = static_cast<float>(found.height) / pixelDensity_;
    SDL_FRect where{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
    SnapToPixels(where, found);
    CopyTexture(found, where, tint, 0.0);
    return true;
}

bool SceneRenderer::TurnOf(const LocalFrame& frame, double& degrees) {
    const float cross = frame.xAxis.x * frame.yAxis.y - frame.xAxis.y * frame.yAxis.x;
    const float dot = frame.xAxis.x * frame.yAxis.x + frame.xAxis.y * frame.yAxis.y;
    if (cross <= 0.0f || std::abs(dot) > 1e-4f * cross) return false;
    // The world turns counter-clockwise, SDL clockwise on rows that run down.
    degrees = -static_cast<double>(std::atan2(frame.xAxis.y, frame.xAxis.x)) * 180.0 / std::numbers::pi;
    return true;
}

void SceneRenderer::CopyTexture(const TextureCache::Found& found, const SDL_FRect& where, SDL_Color tint,
                                double angle) {
    batch_.Flush();
    SDL_Texture* texture = found.texture;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    if (tinted) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
    }
    // What lets nothing through is copied rather than blended.
    SetBlending(found, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect source{0, 0, found.width, found.height};
    if (angle == 0.0 && CopiesOnlyVisibleParts(found, where))
        CopyVisibleParts(found, where);
    else if (angle == 0.0)
        SDL_RenderCopyF(&renderer_, texture, &source, &where);
    else
        SDL_RenderCopyExF(&renderer_, texture, &source, &where, angle, nullptr, SDL_FLIP_NONE);
    if (tinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// The parts line up with the target's pixels only when the raster is copied pixel for pixel.
bool SceneRenderer::CopiesOnlyVisibleParts(const TextureCache::Found& found, const SDL_FRect& where) const {
    return !found.visible.empty() && std::lround(where.w * pixelDensity_) == found.width &&
           std::lround(where.h * pixelDensity_) == found.height;
}

// Only what shows of a mostly clear picture: blending its clear pixels would change nothing.
void SceneRenderer::CopyVisibleParts(const TextureCache::Found& found, const SDL_FRect& where) {
    for (const SDL_Rect& part : found.visible) {
        const SDL_FRect to{where.x + static_cast<float>(part.x) / pixelDensity_,
                           where.y + static_cast<float>(part.y) / pixelDensity_,
                           static_cast<float>(part.w) / pixelDensity_,
                           static_cast<float>(part.h) / pixelDensity_};
        SDL_RenderCopyF(&renderer_, found.texture, &part, &to);
    }
}

// An opaque picture keeps the mode it was last drawn with, so that a steady frame changes none:
// a software renderer prepares its copying anew, on the heap, after every change.
void SceneRenderer::SetBlending(const TextureCache::Found& found, SDL_BlendMode wanted) {
    const SDL_BlendMode mode = found.opaque ? wanted : SDL_BLENDMODE_BLEND;
    SDL_BlendMode now = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(found.texture, &now);
    if (now != mode) SDL_SetTextureBlendMode(found.texture, mode);
}

// A copy lands on whole pixels of the target: a raster made for the pixels it covers keeps its
// size, so that it is copied without scaling; any other keeps its edges, rounded. False when it
// covers no pixel.
bool SceneRenderer::SnapToPixels(SDL_FRect& where, const TextureCache::Found& found) const {
    const float w = static_cast<float>(found.width);
    const float h = static_cast<float>(found.height);
    if (std::lround(where.w * pixelDensity_) == found.width &&
        std::lround(where.h * pixelDensity_) == found.height) {
        const float centreX = (where.x + 0.5f * where.w) * pixelDensity_;
        const float centreY = (where.y + 0.5f * where.h) * pixelDensity_;
        where = {std::round(centreX - 0.5f * w) / pixelDensity_,
                 std::round(centreY - 0.5f * h) / pixelDensity_, w / pixelDensity_, h / pixelDensity_};
        return true;
    }
    const float left = std::round(where.x * pixelDensity_);
    const float top = std::round(where.y * pixelDensity_);
    const float right = std::round((where.x + where.w) * pixelDensity_);
    const float bottom = std::round((where.y + where.h) * pixelDensity_);
    where = {left / pixelDensity_, top / pixelDensity_, (right - left) / pixelDensity_,
             (bottom - top) / pixelDensity_};
    return right > left && bottom > top;
}

// Whether an image covers the whole target with nothing showing through.
bool SceneRenderer::Covers(const platform::UiImage& image, const platform::UiRect& rect,
                           const LocalFrame& frame) {
    if (!image.enabled || !image.sprite || image.fillAmount < 1.0f || image.alpha < 1.0f || !Upright(frame))
        return false;
    const Area area = AreaOf(rect);
    const SDL_FRect where = PixelRect(frame, area);
    if (where.x > 0.0f || where.y > 0.0f || where.x + where.w < view_.targetSize.x ||
        where.y + where.h < view_.targetSize.y)
        return false;
    const TextureCache::Found found = FindPicture(frame, area, image.sprite->image);
    if (found.texture != nullptr) return found.opaque;
    // Without art it is its flat colour, square when it is a screen's backdrop.
    return IsBackdrop(rect) && (image.sprite->color & 0xffu) == 0xffu;
}

// Every picture of the scene, shown or not, at the size it would be drawn at now: the screens
// to come are then ready when they open.
void SceneRenderer::PrepareAll(platform::Scene& scene) {
    prepared_ = true;
    scene.VisitObjects([this](platform::SceneObject& o) {
        const LocalFrame frame = LocalFrame::Of(o.transform());
        const auto* image = o.GetComponent<platform::UiImage>();
        const auto* rect = o.GetComponent<platform::UiRect>();
        if (image != nullptr && rect != nullptr && image->sprite && !image->sprite->image.empty()) {
            const platform::Vector2 size = RasterPixels(frame, AreaOf(*rect));
            textures_.Prepare(image->sprite->image, size.x, size.y);
        }
        const auto* sprite = o.GetComponent<platform::SpriteRenderer>();
        if (sprite != nullptr && sprite->sprite && !sprite->sprite->image.empty()) {
            const float w = sprite->sprite->size.x * 0.5f;
            const float h = sprite->sprite->size.y * 0.5f;
            const platform::Vector2 size = RasterPixels(frame, {-w, -h, w, h});
            textures_.Prepare(sprite->sprite->image, size.x, size.y);
        }
        return true;
    });
}

void SceneRenderer::Quad(const LocalFrame& frame, Area area, SDL_Color colour, float uvTop) {
    const std::array<SDL_FPoint, 4> corners{view_.ToPixels(frame.ToWorld(area.left, area.bottom)),
                                            view_.ToPixels(frame.ToWorld(area.right, area.bottom)),
                                            view_.ToPixels(frame.ToWorld(area.right, area.top)),
                                            view_.ToPixels(frame.ToWorld(area.left, area.top))};
    batch_.Quad(corners, colour, uvTop, 1.0f);
}

void SceneRenderer::DrawShape(const LocalFrame& frame, Area area, SDL_Color colour, Shape shape) {
    if (colour.a == 0) return;
    if (shape == Shape::Rectangle && Upright(frame)) {
        batch_.Flush();
        const SDL_FRect where = PixelRect(frame, area);
        SDL_SetRenderDrawColor(&renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(&renderer_, &where);
        return;
    }
    batch_.Use(nullptr);
    if (shape == Shape::Rectangle) {
        Quad(frame, area, colour, 0.0f);
        return;
    }
    const float w = area.right - area.left;
    const float h = area.top - area.bottom;
    const float radius = shape == Shape::Circle ? 0.5f * std::min(w, h) : kCornerShare * std::min(w, h);
    // A circle is a rounded square whose corners meet.
    const float cx = 0.5f * (area.left + area.right);
    const float cy = 0.5f * (area.bottom + area.top);
    const float halfW = shape == Shape::Circle ? radius : 0.5f * w;
    const float halfH = shape == Shape::Circle ? radius : 0.5f * h;
    const int steps = shape == Shape::Circle ? kCircleSteps / 4 : kCornerSteps;
    const std::array<std::pair<float, float>, 4> corners{
        {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}}};
    outline_.clear();
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const float centreX = cx + corners[c].first * (halfW - radius);
        const float centreY = cy + corners[c].second * (halfH - radius);
        for (int s = 0; s <= steps; ++s) {
            const float angle = (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(steps)) *
                                0.5f * std::numbers::pi_v<float>;
            outline_.push_back(view_.ToPixels(
                frame.ToWorld(centreX + radius * std::cos(angle), centreY + radius * std::sin(angle))));
        }
    }
    batch_.Polygon(outline_, colour);
}

bool SceneRenderer::PushClip(const LocalFrame& frame, Area area, SDL_Rect& saved, bool& hadClip) {
    batch_.Flush();
    hadClip = SDL_RenderIsClipEnabled(&renderer_) == SDL_TRUE;
    if (hadClip) SDL_RenderGetClipRect(&renderer_, &saved);
    const SDL_FPoint a = view_.ToPixels(frame.ToWorld(area.left, area.bottom));
    const SDL_FPoint b = view_.ToPixels(frame.ToWorld(area.right, area.top));
    const int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int top = static_cast<int>(std::lround(std::min(a.y, b.y)));
    SDL_Rect window{left, top, static_cast<int>(std::lround(std::max(a.x, b.x))) - left,
                    static_cast<int>(std::lround(std::max(a.y, b.y))) - top};
    if (hadClip && SDL_IntersectRect(&window, &saved, &window) == SDL_FALSE) return false;
    if (window.w <= 0 || window.h <= 0) return false;
    SDL_RenderSetClipRect(&renderer_, &window);
    return true;
}

void SceneRenderer::PopClip(const SDL_Rect& saved, bool hadClip) {
    batch_.Flush();
    SDL_RenderSetClipRect(&renderer_, hadClip ? &saved : nullptr);
}

}  // namespace sdl2
