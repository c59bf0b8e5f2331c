#include "render/DrawListBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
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
#include "render/RasterSizes.h"

namespace render {

namespace {

// Points along each rounded corner and around a circle.
constexpr int kCornerSteps = 6;
constexpr int kCircleSteps = 32;
// A rounded rectangle's corners are this part of its shorter side.
constexpr float kCornerShare = 0.2f;
// The lighter band along the tea's surface, and its bubbles.
constexpr float kBandDepth = 0.3f;  // world units
constexpr float kBandLightening = 0.45f;
constexpr float kBubbleLightening = 0.7f;
constexpr float kBubbleOpacity = 0.45f;
constexpr int kBubbleSides = 12;
// The bubble's rim around a unit circle, the first corner again at the end: the same for every
// bubble of every frame.
const std::array<platform::Vector2, kBubbleSides + 1> kBubbleRim = [] {
    std::array<platform::Vector2, kBubbleSides + 1> rim{};
    for (int side = 0; side <= kBubbleSides; ++side) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kBubbleSides;
        rim[static_cast<std::size_t>(side)] = {std::cos(angle), std::sin(angle)};
    }
    return rim;
}();
constexpr std::size_t kReservedSprites = 256;
constexpr std::size_t kReservedTeas = 4;
// Under its camera, the view is this many world units tall either side of its centre.
constexpr float kNoCameraHalfHeight = 5.0f;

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

// The part of `a` inside `b`; false when they do not meet.
bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    out = {left, top, right - left, bottom - top};
    return right > left && bottom > top;
}

}  // namespace

DrawListBuilder::DrawListBuilder(Art& art) : art_(art) {
    sprites_.reserve(kReservedSprites);
    teas_.reserve(kReservedTeas);
    outline_.reserve(4 * (kCornerSteps + 1) + kCircleSteps);
}

const DrawList& DrawListBuilder::Build(platform::Scene& scene, platform::Vector2 targetSize,
                                       float pixelDensity) {
    const platform::Camera* camera = scene.mainCamera();
    const float half = camera != nullptr ? camera->orthographicSize : kNoCameraHalfHeight;
    const platform::Vector3 eye = camera != nullptr ? camera->transform().position() : platform::Vector3{};
    view_.eye = {eye.x, eye.y};
    view_.targetSize = targetSize;
    view_.pixelsPerUnit = targetSize.y / (2.0f * half);
    view_.pixelDensity = pixelDensity;
    list_.Clear(view_);
    teas_.clear();
    clipped_ = false;

    FindCover(scene);
    hidden_ = cover_ != nullptr;
    if (!hidden_) {
        CollectSprites(scene);
        for (const SortedSprite& sorted : sprites_) DrawSprite(*sorted.sprite);
    }
    pass_ = Pass::Draw;
    WalkUi(scene);
    if (!prepared_) PrepareAll(scene);
    return list_;
}

// The last element in drawing order that covers the whole target with nothing showing through:
// what is drawn before it, the world included, cannot be seen and is not drawn.
void DrawListBuilder::FindCover(platform::Scene& scene) {
    pass_ = Pass::FindCover;
    cover_ = nullptr;
    WalkUi(scene);
}

void DrawListBuilder::WalkUi(platform::Scene& scene) {
    scene.VisitObjects([this](platform::SceneObject& o) {
        if (o.transform().parent() == nullptr) DrawUiTree(o.transform(), TreeFrame{});
        return true;
    });
}

void DrawListBuilder::CollectSprites(platform::Scene& scene) {
    sprites_.clear();
    scene.VisitComponents([this](platform::Component& c) {
        const auto* sprite = platform::ComponentAs<const platform::SpriteRenderer>(c);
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

void DrawListBuilder::DrawSprite(const platform::SpriteRenderer& renderer) {
    const platform::Sprite& sprite = *renderer.sprite;
    const platform::SceneObject& o = renderer.gameObject();
    const Colour tint = Colour::Unpack(renderer.color);
    if (renderer.insideLiquid) {
        DrawInsideLiquid(renderer);
        return;
    }
    bool front = false;
    if (const platform::WaterBody2D* water = LiquidOf(o, front)) {
        const Colour colour = Colour::Unpack(sprite.color) * tint;
        if (front)
            DrawVeil(*water, colour);
        else
            DrawBody(*water, colour);
        return;
    }
    Shape fallback = Shape::Rectangle;
    if (o.GetComponent<platform::CircleCollider2D>() != nullptr) fallback = Shape::Circle;
    if (o.GetComponent<platform::BoxCollider2D>() != nullptr) fallback = Shape::Rounded;
    const float w = sprite.size.x * 0.5f;
    const float h = sprite.size.y * 0.5f;
    DrawPicture(LocalFrame::Of(renderer.transform()), {-w, -h, w, h}, sprite.image, tint,
                Colour::Unpack(sprite.color) * tint, fallback);
}

void DrawListBuilder::DrawInsideLiquid(const platform::SpriteRenderer& renderer) {
    const platform::Transform* parent = renderer.transform().parent();
    const platform::WaterBody2D* water = parent != nullptr ? LiquidAmong(*parent) : nullptr;
    if (water == nullptr) return;
    const platform::Sprite& sprite = *renderer.sprite;
    TeaLayer layer;
    layer.frame = LocalFrame::Of(renderer.transform());
    layer.half = {0.5f * sprite.size.x, 0.5f * sprite.size.y};
    if (!sprite.image.empty()) {
        const float toPixels = view_.pixelsPerUnit * view_.pixelDensity;
        layer.picture = art_.FindTeaPicture(sprite.image, {sprite.size.x * layer.frame.xScale() * toPixels,
                                                           sprite.size.y * layer.frame.yScale() * toPixels});
        layer.image = sprite.image;
    }
    // The liquid's own sprite gives the shading laid over the picture with it.
    const auto* own = water->gameObject().GetComponent<platform::SpriteRenderer>();
    if (own != nullptr && own->sprite && !own->destroyed())
        layer.body = Colour::Unpack(own->sprite->color) * Colour::Unpack(own->color);
    const Colour tint = Colour::Unpack(renderer.color);
    const bool pictured = layer.picture.handle != Art::kNone;
    layer.tint = pictured ? tint : Colour::Unpack(sprite.color) * tint;
    DrawTea(*water, layer);
}

void DrawListBuilder::DrawUiTree(const platform::Transform& t, const TreeFrame& parent) {
    const platform::SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    const auto* rect = o.GetComponent<platform::UiRect>();
    const TreeFrame tree = parent.Child(t);
    const LocalFrame frame = tree.Plane();
    if (rect != nullptr) {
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
    PixelRect saved{};
    bool hadClip = false;
    // A closed window shows none of its list.
    if (window && pass_ == Pass::Draw && !PushClip(frame, AreaOf(*rect), saved, hadClip)) return;
    if (window) ++windows_;
    for (std::size_t i = 0; i < t.childCount(); ++i) DrawUiTree(t.GetChild(i), tree);
    if (window) --windows_;
    if (window && pass_ == Pass::Draw) PopClip(saved, hadClip);
}

// A UI element's rectangle in its local plane, its pivot at the origin.
DrawListBuilder::Area DrawListBuilder::AreaOf(const platform::UiRect& rect) {
    const float w = rect.sizeDelta.x / platform::kCanvasPixelsPerUnit;
    const float h = rect.sizeDelta.y / platform::kCanvasPixelsPerUnit;
    const float left = -w * rect.pivot.x;
    const float bottom = -h * rect.pivot.y;
    return {left, bottom, left + w, bottom + h};
}

// What covers the whole canvas is a screen's backdrop: square, so no corner shows what is behind
// it.
bool DrawListBuilder::IsBackdrop(const platform::UiRect& rect) {
    return rect.sizeDelta.x >= 1080.0f && rect.sizeDelta.y >= 1920.0f;
}

void DrawListBuilder::DrawImage(const platform::UiImage& image, const platform::UiRect& rect,
                                const LocalFrame& frame) {
    if (!image.enabled || !image.sprite || image.fillAmount <= 0.0f) return;
    DrawPicture(frame, AreaOf(rect), image.sprite->image, Colour::White().Faded(image.alpha),
                Colour::Unpack(image.sprite->color).Faded(image.alpha),
                IsBackdrop(rect) ? Shape::Rectangle : Shape::Rounded, std::min(image.fillAmount, 1.0f));
}

void DrawListBuilder::DrawText(const platform::UiText& text, const platform::UiRect& rect,
                               const LocalFrame& frame) {
    if (text.text.empty()) return;
    // Rendered at the size it is shown at (in steps, so that a label in a growing popup is not
    // rendered again every frame), laid out in its rectangle and drawn over exactly the size it
    // should take.
    const float canvasToPixels = view_.pixelsPerUnit * view_.pixelDensity / platform::kCanvasPixelsPerUnit;
    const float shown =
        text.fontSize * canvasToPixels * RasterisedScale(std::max(frame.xScale(), frame.yScale()));

    const float rasterPerCanvas = static_cast<float>(RasterSizes::Stepped(shown)) / text.fontSize;
    Art::LabelStyle style;
    style.pixelSize = static_cast<int>(std::lround(text.fontSize * rasterPerCanvas));
    style.colour = Colour::Unpack(text.color);
    style.outline = Colour::Unpack(text.outlineColor);
    style.outlineWidth = static_cast<int>(std::lround(text.outlineWidth * rasterPerCanvas));
    style.boxWidth = static_cast<int>(rect.sizeDelta.x * rasterPerCanvas);
    style.boxHeight = static_cast<int>(rect.sizeDelta.y * rasterPerCanvas);
    style.alignment = text.alignment;
    Art::Found found = art_.FindLabel(text.text, style);
    if (found.handle == Art::kNone) return;
    // A label lets what is under it show between its letters.
    found.opaque = false;

    // From raster pixels back to the element's local world units.
    const float toLocal = 1.0f / (rasterPerCanvas * platform::kCanvasPixelsPerUnit);
    const float w = static_cast<float>(found.width) * toLocal;
    const float h = static_cast<float>(found.height) * toLocal;
    const Area box = AreaOf(rect);
    float left = 0.5f * (box.left + box.right - w);
    if (text.alignment == platform::TextAlignment::Left) left = box.left;
    if (text.alignment == platform::TextAlignment::Right) left = box.right - w;
    const float bottom = 0.5f * (box.bottom + box.top - h);
    Label label;
    label.quad.name = text.text;
    if (Place(frame, {left, bottom, left + w, bottom + h}, found, true, 0.0f, label.quad)) list_.Add(label);
}

void DrawListBuilder::DrawPicture(const LocalFrame& frame, Area area, const std::string& image, Colour tint,
                                  Colour flat, Shape fallback, float fill) {
    Area shown = area;
    shown.top = area.bottom + (area.top - area.bottom) * fill;
    const Art::Found found = FindPicture(frame, area, image);
    if (found.handle == Art::kNone) {
        DrawShape(frame, shown, flat, fallback);
        return;
    }
    if (tint.a == 0) return;
    Picture picture;
    picture.quad.name = image;
    picture.quad.rasterPixels = RasterPixels(frame, area);
    picture.quad.tint = tint;
    const bool whole = fill >= 1.0f;
    // A partial fill shows the bottom of the picture: v runs down the texture.
    if (Place(frame, whole ? area : shown, found, whole, 1.0f - fill, picture.quad)) list_.Add(picture);
}

Art::Found DrawListBuilder::FindPicture(const LocalFrame& frame, Area area, const std::string& image) {
    if (image.empty()) return {};
    return art_.FindPicture(image, RasterPixels(frame, area));
}

// The pixels a picture is drawn for: what it covers on the target, or its half-size raster when
// it is shown smaller than that.
platform::Vector2 DrawListBuilder::RasterPixels(const LocalFrame& frame, Area area) const {
    const float toPixels = view_.pixelsPerUnit * view_.pixelDensity;
    return {(area.right - area.left) * RasterisedScale(frame.xScale()) * toPixels,
            (area.top - area.bottom) * RasterisedScale(frame.yScale()) * toPixels};
}

// A whole raster upright lands on whole pixels of the target, so that the renderer can copy it as
// a rectangle; one only turned can be copied turned; anything else goes as triangles.
bool DrawListBuilder::Place(const LocalFrame& frame, Area area, const Art::Found& found, bool whole,
                            float vTop, Quad& quad) const {
    quad.art = found.handle;
    quad.width = found.width;
    quad.height = found.height;
    quad.opaque = found.opaque;
    quad.vTop = vTop;
    if (whole && Upright(frame)) {
        const platform::Vector2 topLeft = ToTarget(frame, area.left, area.top);
        const platform::Vector2 bottomRight = ToTarget(frame, area.right, area.bottom);
        platform::Vector2 at = topLeft;
        platform::Vector2 size = bottomRight - topLeft;
        // Like triangles, a copy covers the pixels whose centres it holds: one thinner than a
        // pixel (a list closing) may hold none.
        if (!SnapToPixels(at, size, found)) return false;
        quad.placement = Placement::Upright;
        quad.corners = {platform::Vector2{at.x, at.y + size.y},
                        platform::Vector2{at.x + size.x, at.y + size.y},
                        platform::Vector2{at.x + size.x, at.y}, at};
        return true;
    }
    quad.placement = whole && TurnOf(frame, quad.degrees) ? Placement::Turned : Placement::Bent;
    quad.corners = {ToTarget(frame, area.left, area.bottom), ToTarget(frame, area.right, area.bottom),
                    ToTarget(frame, area.right, area.top), ToTarget(frame, area.left, area.top)};
    return true;
}

// Neither turned nor mirrored: the renderer can copy it as a rectangle.
bool DrawListBuilder::Upright(const LocalFrame& frame) {
    constexpr float kLean = 1e-4f;
    return frame.xAxis.x > 0.0f && frame.yAxis.y > 0.0f && std::abs(frame.xAxis.y) <= kLean * frame.xAxis.x &&
           std::abs(frame.yAxis.x) <= kLean * frame.yAxis.y;
}

bool DrawListBuilder::TurnOf(const LocalFrame& frame, float& degrees) {
    const float cross = frame.xAxis.x * frame.yAxis.y - frame.xAxis.y * frame.yAxis.x;
    const float dot = frame.xAxis.x * frame.yAxis.x + frame.xAxis.y * frame.yAxis.y;
    if (cross <= 0.0f || std::abs(dot) > 1e-4f * cross) return false;
    // The world turns counter-clockwise, the target clockwise on rows that run down.
    degrees = static_cast<float>(-static_cast<double>(std::atan2(frame.xAxis.y, frame.xAxis.x)) * 180.0 /
                                 std::numbers::pi);
    return true;
}

platform::Vector2 DrawListBuilder::ToTarget(const LocalFrame& frame, float x, float y) const {
    return view_.ToTarget(frame.ToWorld(x, y));
}

// A copy lands on whole pixels of the target: a raster made for the pixels it covers keeps its
// size, so that it is copied without scaling; any other keeps its edges, rounded. False when it
// covers no pixel.
bool DrawListBuilder::SnapToPixels(platform::Vector2& at, platform::Vector2& size,
                                   const Art::Found& found) const {
    const float density = view_.pixelDensity;
    const float w = static_cast<float>(found.width);
    const float h = static_cast<float>(found.height);
    if (std::lround(size.x * density) == found.width && std::lround(size.y * density) == found.height) {
        const float centreX = (at.x + 0.5f * size.x) * density;
        const float centreY = (at.y + 0.5f * size.y) * density;
        at = {std::round(centreX - 0.5f * w) / density, std::round(centreY - 0.5f * h) / density};
        size = {w / density, h / density};
        return true;
    }
    const float left = std::round(at.x * density);
    const float top = std::round(at.y * density);
    const float right = std::round((at.x + size.x) * density);
    const float bottom = std::round((at.y + size.y) * density);
    at = {left / density, top / density};
    size = {(right - left) / density, (bottom - top) / density};
    return right > left && bottom > top;
}

// Whether an image covers the whole target with nothing showing through.
bool DrawListBuilder::Covers(const platform::UiImage& image, const platform::UiRect& rect,
                             const LocalFrame& frame) {
    if (!image.enabled || !image.sprite || image.fillAmount < 1.0f || image.alpha < 1.0f || !Upright(frame))
        return false;
    const Area area = AreaOf(rect);
    const platform::Vector2 topLeft = ToTarget(frame, area.left, area.top);
    const platform::Vector2 bottomRight = ToTarget(frame, area.right, area.bottom);
    if (topLeft.x > 0.0f || topLeft.y > 0.0f || bottomRight.x < view_.targetSize.x ||
        bottomRight.y < view_.targetSize.y)
        return false;
    const Art::Found found = FindPicture(frame, area, image.sprite->image);
    if (found.handle != Art::kNone) return found.opaque;
    // Without art it is its flat colour, square when it is a screen's backdrop.
    return IsBackdrop(rect) && (image.sprite->color & 0xffu) == 0xffu;
}

// Every picture of the scene, shown or not, at the size it would be drawn at now: the screens
// to come are then ready when they open.
void DrawListBuilder::PrepareAll(platform::Scene& scene) {
    prepared_ = true;
    scene.VisitObjects([this](platform::SceneObject& o) {
        const LocalFrame frame = LocalFrame::Of(o.transform());
        const auto* image = o.GetComponent<platform::UiImage>();
        const auto* rect = o.GetComponent<platform::UiRect>();
        if (image != nullptr && rect != nullptr && image->sprite && !image->sprite->image.empty())
            art_.Prepare(image->sprite->image, RasterPixels(frame, AreaOf(*rect)));
        const auto* sprite = o.GetComponent<platform::SpriteRenderer>();
        if (sprite != nullptr && sprite->sprite && !sprite->sprite->image.empty()) {
            const float w = sprite->sprite->size.x * 0.5f;
            const float h = sprite->sprite->size.y * 0.5f;
            art_.Prepare(sprite->sprite->image, RasterPixels(frame, {-w, -h, w, h}));
        }
        return true;
    });
}

void DrawListBuilder::DrawShape(const LocalFrame& frame, Area area, Colour colour, Shape shape) {
    if (colour.a == 0) return;
    if (shape == Shape::Rectangle && Upright(frame)) {
        const platform::Vector2 topLeft = ToTarget(frame, area.left, area.top);
        list_.Add(Fill{topLeft, ToTarget(frame, area.right, area.bottom) - topLeft, colour});
        return;
    }
    outline_.clear();
    if (shape == Shape::Rectangle) {
        outline_.push_back(ToTarget(frame, area.left, area.bottom));
        outline_.push_back(ToTarget(frame, area.right, area.bottom));
        outline_.push_back(ToTarget(frame, area.right, area.top));
        outline_.push_back(ToTarget(frame, area.left, area.top));
    } else {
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
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const float centreX = cx + corners[c].first * (halfW - radius);
            const float centreY = cy + corners[c].second * (halfH - radius);
            for (int s = 0; s <= steps; ++s) {
                const float angle =
                    (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(steps)) * 0.5f *
                    std::numbers::pi_v<float>;
                outline_.push_back(
                    ToTarget(frame, centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)));
            }
        }
    }
    // A convex outline, filled from its first point.
    const int first = list_.AddVertex(outline_[0], colour);
    for (std::size_t i = 1; i < outline_.size(); ++i) list_.AddVertex(outline_[i], colour);
    const auto count = static_cast<int>(outline_.size());
    for (int i = 1; i + 1 < count; ++i) list_.AddTriangle(first, first + i, first + i + 1);
}

bool DrawListBuilder::PushClip(const LocalFrame& frame, Area area, PixelRect& saved, bool& hadClip) {
    hadClip = clipped_;
    saved = clip_;
    const platform::Vector2 a = ToTarget(frame, area.left, area.bottom);
    const platform::Vector2 b = ToTarget(frame, area.right, area.top);
    const int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int top = static_cast<int>(std::lround(std::min(a.y, b.y)));
    PixelRect window{left, top, static_cast<int>(std::lround(std::max(a.x, b.x))) - left,
                     static_cast<int>(std::lround(std::max(a.y, b.y))) - top};
    if (hadClip && !Intersect(window, saved, window)) return false;
    if (window.w <= 0 || window.h <= 0) return false;
    clip_ = window;
    clipped_ = true;
    list_.Add(Clip{window});
    return true;
}

void DrawListBuilder::PopClip(const PixelRect& saved, bool hadClip) {
    clip_ = saved;
    clipped_ = hadClip;
    list_.Add(Unclip{hadClip, saved});
}

DrawListBuilder::MeasuredTea* DrawListBuilder::TeaOf(const platform::WaterBody2D& water) {
    for (MeasuredTea& tea : teas_)
        if (tea.water == &water) return tea.shows ? &tea : nullptr;
    MeasuredTea& tea = teas_.emplace_back(MeasuredTea{&water, measuring_.Measure(view_, water), 0, false});
    if (!tea.shows) return nullptr;
    tea.index = list_.AddTea(measuring_);
    return &tea;
}

void DrawListBuilder::DrawTea(const platform::WaterBody2D& water, const TeaLayer& layer) {
    MeasuredTea* tea = TeaOf(water);
    if (tea == nullptr || layer.tint.a == 0) return;
    TeaLayer drawn = layer;
    drawn.tea = tea->index;
    if (!(layer.half.x > 0.0f) || !(layer.half.y > 0.0f)) drawn.picture = {};
    if (drawn.picture.handle == Art::kNone) drawn.image = {};
    list_.Add(drawn);
    tea->layered = true;
}

// The band and the bubbles, and the body's shading when no picture has drawn it.
void DrawListBuilder::DrawBody(const platform::WaterBody2D& water, Colour colour) {
    MeasuredTea* tea = TeaOf(water);
    if (tea == nullptr) return;
    if (!tea->layered) {
        TeaLayer shading;
        shading.tea = tea->index;
        shading.body = colour;
        list_.Add(shading);
    }
    const TeaShape& shape = list_.tea(tea->index);
    const Colour band = colour.Lighter(kBandLightening);
    Strip(shape, kBandDepth, band, band.Faded(0.0f));
    DrawBubbles(shape, water, colour);
}

void DrawListBuilder::DrawVeil(const platform::WaterBody2D& water, Colour colour) {
    MeasuredTea* tea = TeaOf(water);
    if (tea == nullptr || colour.a == 0) return;
    list_.Add(TeaVeil{tea->index, colour});
}

void DrawListBuilder::Strip(const TeaShape& shape, float depth, Colour top, Colour bottom) {
    const std::span<const float> cuts = shape.cuts();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        float low = 0.0f;
        float high = 0.0f;
        shape.Slice(i, depth, low, high);
        const int upper = list_.AddVertex(view_.ToTarget({cuts[i], high}), top);
        list_.AddVertex(view_.ToTarget({cuts[i], low}), bottom);
        if (i > 0) {
            list_.AddTriangle(upper - 2, upper, upper + 1);
            list_.AddTriangle(upper - 2, upper + 1, upper - 1);
        }
    }
}

void DrawListBuilder::DrawBubbles(const TeaShape& shape, const platform::WaterBody2D& water, Colour colour) {
    const platform::ParticleEmitter* emitter = water.bubbleParticles.get();
    if (emitter == nullptr || !emitter->gameObject().activeInHierarchy()) return;
    const Colour bubble = colour.Lighter(kBubbleLightening).Faded(kBubbleOpacity);
    for (std::size_t k = 0; k < emitter->count && k < emitter->particles.size(); ++k) {
        const platform::ParticleEmitter::Particle& p = emitter->particles[k];
        // A turned glass leaves the bubbles' upright paths behind.
        if (shape.hasGlass() && !shape.InGlass(p.position)) continue;
        const int centre = list_.AddVertex(view_.ToTarget(p.position), bubble);
        for (std::size_t side = 0; side < kBubbleRim.size(); ++side) {
            const platform::Vector2 rim{p.position.x + p.radius * kBubbleRim[side].x,
                                        p.position.y + p.radius * kBubbleRim[side].y};
            const int at = list_.AddVertex(view_.ToTarget(rim), bubble);
            if (side > 0) list_.AddTriangle(centre, at - 1, at);
        }
    }
}

}  // namespace render
