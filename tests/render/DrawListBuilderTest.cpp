#include "render/DrawListBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/BoxCollider2DImpl.h"
#include "engine/CircleCollider2DImpl.h"
#include "engine/UiScrollViewImpl.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/WaterBody.h"
#include "platform/host/SpriteRenderer.h"
#include "scene/GameScene.h"
#include "tests/render/FakeArt.h"
#include "tests/support/SceneGame.h"

namespace {

using render::DrawList;

// The game's scene built headless and its frames built into draw lists for a quarter of the
// reference display: 270 x 480, 24 units to the world unit, each unit `density` pixels.
struct DrawnGame {
    static constexpr float kPixelsPerUnit = 24.0f;

    SceneGame game;
    FakeArt art;
    render::DrawListBuilder builder{art};
    float density = 1.0f;

    DrawnGame() { game.platform.clock.SetRate(8.0); }

    // Builds the scene (adjusted by `adjust`) with no screen shown, only the world.
    void Build(const std::function<void(platform::Scene&)>& adjust = {}) {
        game.definition.parts.loadingScreen = false;
        game.Build(adjust);
        game.Frames(1);
    }
    const DrawList& Draw() { return builder.Build(game.scene(), {270.0f, 480.0f}, density); }
    // Built, with the first tea poured to the top of the cup.
    WaterController& BuildWithFullCup() {
        Build();
        WaterController& water = *game.built.water;
        water.FillWater(1);
        game.Frames(200);
        return water;
    }

    platform::SceneObject& Object(const char* name) {
        platform::SceneObject* o = game.scene().FindObject(name);
        if (o == nullptr) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    // The target point where a world point is seen.
    static platform::Vector2 At(float x, float y) {
        return {135.0f + x * kPixelsPerUnit, 240.0f - y * kPixelsPerUnit};
    }
};

platform::SpriteRef Sprite(platform::Vector2 size, std::string image, std::uint32_t colour = 0xff0000ffu) {
    return std::make_shared<const platform::Sprite>(
        platform::Sprite{"probe", size, colour, std::move(image)});
}

// A world sprite with a picture of its own name.
platform::SpriteRenderer& Probe(platform::Scene& s, const std::string& name, int order = 100,
                                platform::Vector2 size = {2.0f, 2.0f}) {
    auto& sprite = s.CreateObject(name).AddComponent<platform::SpriteRenderer>();
    sprite.sprite = Sprite(size, "probe/" + name);
    sprite.sortingOrder = order;
    return sprite;
}

// A UI element of `size` canvas pixels at the view's centre, with a picture of its own name.
platform::UiImage& Element(platform::Scene& s, const std::string& name,
                           platform::Vector2 size = {192.0f, 192.0f}, platform::Transform* parent = nullptr) {
    platform::SceneObject& o = s.CreateObject(name, parent);
    o.AddComponent<platform::UiRect>().sizeDelta = size;
    auto& image = o.AddComponent<platform::UiImage>();
    image.sprite = Sprite({size.x / 96.0f, size.y / 96.0f}, "probe/" + name);
    return image;
}

// A command as a word: a picture or a label by its name, the rest by their kind.
struct Word {
    std::string operator()(const render::Picture& p) const { return std::string(p.quad.name); }
    std::string operator()(const render::Label& l) const { return "label " + std::string(l.quad.name); }
    std::string operator()(const render::Triangles&) const { return "triangles"; }
    std::string operator()(const render::Fill&) const { return "fill"; }
    std::string operator()(const render::Clip&) const { return "clip"; }
    std::string operator()(const render::Unclip&) const { return "unclip"; }
    std::string operator()(const render::TeaLayer&) const { return "tea"; }
    std::string operator()(const render::TeaVeil&) const { return "veil"; }
};

std::vector<std::string> Words(const DrawList& list) {
    std::vector<std::string> words;
    for (const DrawList::Command& command : list.commands()) words.push_back(std::visit(Word{}, command));
    return words;
}

// Only the words that name the test's probes.
std::vector<std::string> Probes(const DrawList& list) {
    std::vector<std::string> words = Words(list);
    std::erase_if(words, [](const std::string& w) { return w.rfind("probe/", 0) != 0; });
    return words;
}

bool Has(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::ptrdiff_t IndexOf(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) - words.begin();
}

template <class T>
const T* First(const DrawList& list, const std::function<bool(const T&)>& match = {}) {
    for (const DrawList::Command& command : list.commands())
        if (const auto* found = std::get_if<T>(&command); found != nullptr && (!match || match(*found)))
            return found;
    return nullptr;
}

const render::Quad* PictureNamed(const DrawList& list, const std::string& name) {
    const auto* found =
        First<render::Picture>(list, [&](const render::Picture& p) { return p.quad.name == name; });
    return found != nullptr ? &found->quad : nullptr;
}

// The world's sprites by sorting order, the earlier created first among equals, under the UI,
// which reads as its hierarchy: each element before its children, roots in creation order.
TEST(DrawListBuilderTest, DrawsTheWorldBySortingOrderThenTheUiAsItsHierarchyReads) {
    DrawnGame d;
    d.Build([](platform::Scene& s) {
        platform::Transform& parent = Element(s, "ui-parent").transform();
        Probe(s, "late", 100);
        Probe(s, "early", -20);
        Element(s, "ui-child", {96.0f, 96.0f}, &parent);
        Element(s, "ui-second");
        Probe(s, "later", 100);
        Probe(s, "middle", 50);
    });
    EXPECT_EQ(Probes(d.Draw()),
              (std::vector<std::string>{"probe/early", "probe/middle", "probe/late", "probe/later",
                                        "probe/ui-parent", "probe/ui-child", "probe/ui-second"}));
}

struct Unseen {
    const char* name;
    std::function<void(platform::SceneObject& probe, platform::UiImage& image)> hide;
};

class DrawnUnseenTest : public ::testing::TestWithParam<Unseen> {};

// What is hidden, disabled, filled to nothing or fully faded draws nothing at all, not even its
// flat colour; anything else of it is drawn.
TEST_P(DrawnUnseenTest, DrawsNothing) {
    DrawnGame d;
    platform::SceneObject* probe = nullptr;
    platform::UiImage* image = nullptr;
    d.Build([&](platform::Scene& s) {
        probe = &Probe(s, "sprite").gameObject();
        image = &Element(s, "image");
    });
    const std::size_t shown = d.Draw().commands().size();
    ASSERT_EQ(Probes(d.Draw()), (std::vector<std::string>{"probe/sprite", "probe/image"}));
    GetParam().hide(*probe, *image);
    const DrawList& list = d.Draw();
    EXPECT_EQ(Probes(list).size(), 1u);
    EXPECT_EQ(list.commands().size(), shown - 1) << "no flat colour in its place";
}

INSTANTIATE_TEST_SUITE_P(
    Hidden, DrawnUnseenTest,
    ::testing::Values(
        Unseen{"hidden_sprite", [](platform::SceneObject& o, platform::UiImage&) { o.SetActive(false); }},
        Unseen{"hidden_image",
               [](platform::SceneObject&, platform::UiImage& i) { i.gameObject().SetActive(false); }},
        Unseen{"disabled_image", [](platform::SceneObject&, platform::UiImage& i) { i.enabled = false; }},
        Unseen{"image_filled_to_nothing",
               [](platform::SceneObject&, platform::UiImage& i) { i.fillAmount = 0.0f; }},
        Unseen{"image_faded_out", [](platform::SceneObject&, platform::UiImage& i) { i.alpha = 0.0f; }},
        Unseen{"sprite_tinted_clear",
               [](platform::SceneObject& o, platform::UiImage&) {
                   o.GetComponent<platform::SpriteRenderer>()->color = 0xffffff00u;
               }},
        Unseen{"sprite_without_sprite",
               [](platform::SceneObject& o, platform::UiImage&) {
                   o.GetComponent<platform::SpriteRenderer>()->sprite = nullptr;
               }}),
    [](const auto& param) { return std::string(param.param.name); });

struct Backdrop {
    const char* name;
    bool readable;
    bool opaqueArt;
    std::uint32_t colour;  // its flat colour, RGBA
    float alpha;
    float shift;  // world units to the left
    bool inList;  // inside a list's window
    bool hides;
};

class DrawnBackdropTest : public ::testing::TestWithParam<Backdrop> {};

// A screen-sized picture over a world sprite and a UI element drawn before it: what it covers is
// left out only when it covers the whole target with nothing showing through, and never by a
// picture in a list, which its window may clip.
TEST_P(DrawnBackdropTest, HidesWhatIsUnderItOnlyWhereNothingShowsThrough) {
    const Backdrop& b = GetParam();
    DrawnGame d;
    d.Build([&b](platform::Scene& s) {
        Probe(s, "world");
        Element(s, "before");
        platform::Transform* parent = nullptr;
        if (b.inList) {
            platform::SceneObject& window = s.CreateObject("window");
            window.AddComponent<platform::UiRect>().sizeDelta = {1080.0f, 1920.0f};
            window.AddComponent<engine::UiScrollViewImpl>();
            parent = &window.transform();
        }
        platform::UiImage& backdrop = Element(s, "backdrop", {1080.0f, 1920.0f}, parent);
        backdrop.sprite = Sprite({11.25f, 20.0f}, "probe/backdrop", b.colour);
        backdrop.alpha = b.alpha;
        backdrop.transform().SetPosition({-b.shift, 0.0f, 0.0f});
        Element(s, "after");
    });
    if (!b.readable) d.art.unreadable.insert("probe/backdrop");
    if (b.opaqueArt) d.art.opaque.insert("probe/backdrop");
    const std::vector<std::string> words = Words(d.Draw());
    EXPECT_EQ(Has(words, "probe/world"), !b.hides);
    EXPECT_EQ(Has(words, "probe/before"), !b.hides);
    EXPECT_EQ(Has(words, "probe/backdrop"), b.readable);
    EXPECT_TRUE(Has(words, "probe/after"));
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, DrawnBackdropTest,
    ::testing::Values(Backdrop{"opaque_art", true, true, 0x00ff00ffu, 1.0f, 0.0f, false, true},
                      Backdrop{"see_through_art", true, false, 0x00ff00ffu, 1.0f, 0.0f, false, false},
                      Backdrop{"fading", true, true, 0x00ff00ffu, 0.5f, 0.0f, false, false},
                      Backdrop{"half_off_the_screen", true, true, 0x00ff00ffu, 1.0f, 6.0f, false, false},
                      Backdrop{"in_a_list", true, true, 0x00ff00ffu, 1.0f, 0.0f, true, false},
                      Backdrop{"flat_colour", false, false, 0x00ff00ffu, 1.0f, 0.0f, false, true},
                      Backdrop{"see_through_flat_colour", false, false, 0x00ff0080u, 1.0f, 0.0f, false,
                               false}),
    [](const auto& param) { return std::string(param.param.name); });

enum class Collider { None, Circle, Box };

struct Flat {
    const char* name;
    Collider collider;
    float degrees;
    bool ui;
    bool backdrop;
    std::size_t corners;  // of the outline it is filled in; none for an upright rectangle
};

class DrawnFlatTest : public ::testing::TestWithParam<Flat> {};

// A picture without readable art is its flat colour, tinted, in the shape its kind takes: a
// topping its collider's, UI a rounded rectangle (a screen's backdrop square), anything else a
// rectangle, which upright is a plain fill.
TEST_P(DrawnFlatTest, APictureWithoutArtIsItsFlatColourInItsShape) {
    const Flat& f = GetParam();
    DrawnGame d;
    d.Build([&f](platform::Scene& s) {
        platform::SceneObject* o = nullptr;
        if (f.ui) {
            platform::UiImage& image =
                Element(s, "flat",
                        f.backdrop ? platform::Vector2{1080.0f, 1920.0f} : platform::Vector2{192.0f, 96.0f});
            image.sprite = Sprite({2.0f, 1.0f}, "probe/flat", 0x336699ffu);
            image.alpha = 0.5f;
            o = &image.gameObject();
        } else {
            platform::SpriteRenderer& sprite = Probe(s, "flat", 100, {2.0f, 1.0f});
            sprite.sprite = Sprite({2.0f, 1.0f}, "probe/flat", 0x336699ffu);
            sprite.color = 0xffffff80u;
            o = &sprite.gameObject();
            if (f.collider == Collider::Circle) o->AddComponent<engine::CircleCollider2DImpl>();
            if (f.collider == Collider::Box) o->AddComponent<engine::BoxCollider2DImpl>();
        }
        o->transform().SetRotation(platform::Quaternion::AboutViewAxis(f.degrees));
    });
    d.art.unreadable.insert("probe/flat");
    const DrawList& list = d.Draw();
    EXPECT_FALSE(Has(Words(list), "probe/flat"));
    // Half the opacity, by the image's alpha or the sprite's tint.
    const render::Colour expected{0x33, 0x66, 0x99, 128};
    if (f.corners == 0) {
        const render::Fill* fill =
            First<render::Fill>(list, [&](const render::Fill& x) { return x.colour == expected; });
        ASSERT_NE(fill, nullptr);
        const platform::Vector2 size =
            f.backdrop ? platform::Vector2{270.0f, 480.0f} : platform::Vector2{48.0f, 24.0f};
        EXPECT_FLOAT_EQ(fill->size.x, size.x);
        EXPECT_FLOAT_EQ(fill->size.y, size.y);
        return;
    }
    std::size_t corners = 0;
    for (const render::Vertex& v : list.vertices()) corners += v.colour == expected ? 1u : 0u;
    EXPECT_EQ(corners, f.corners);
    for (const render::Vertex& v : list.vertices()) {
        if (!(v.colour == expected)) continue;
        // Within the 2 x 1 units around the view's centre, however it is turned.
        EXPECT_LE(std::hypot(v.at.x - 135.0f, v.at.y - 240.0f), std::hypot(24.0f, 12.0f) + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DrawnFlatTest,
                         ::testing::Values(Flat{"sprite", Collider::None, 0.0f, false, false, 0},
                                           Flat{"turned_sprite", Collider::None, 30.0f, false, false, 4},
                                           Flat{"round_topping", Collider::Circle, 0.0f, false, false, 36},
                                           Flat{"cube_topping", Collider::Box, 0.0f, false, false, 28},
                                           Flat{"ui", Collider::None, 0.0f, true, false, 28},
                                           Flat{"backdrop", Collider::None, 0.0f, true, true, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct Placed {
    const char* name;
    float degrees;
    platform::Vector3 scale;
    float fill;
    float x;  // world units from the centre
    render::Placement placement;
};

class DrawnPlacementTest : public ::testing::TestWithParam<Placed> {};

// A whole picture upright lands on whole pixels, at its raster's own size when the raster was
// made for it; one only turned is marked with its turn on the target, clockwise; a mirrored or
// partly filled one only triangles can draw, a fill showing the bottom of its picture.
TEST_P(DrawnPlacementTest, APictureIsPlacedAsItsTransformPutsIt) {
    const Placed& p = GetParam();
    for (const float density : {1.0f, 2.5f}) {
        SCOPED_TRACE(density);
        DrawnGame d;
        d.density = density;
        d.Build([&p](platform::Scene& s) {
            platform::UiImage& image = Element(s, "placed", {192.0f, 96.0f});
            image.fillAmount = p.fill;
            platform::Transform& t = image.transform();
            t.SetPosition({p.x, 0.3f, 0.0f});
            t.SetRotation(platform::Quaternion::AboutViewAxis(p.degrees));
            t.SetLocalScale(p.scale);
        });
        const render::Quad* quad = PictureNamed(d.Draw(), "probe/placed");
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->placement, p.placement);
        const auto asked = std::find_if(d.art.pictures.begin(), d.art.pictures.end(),
                                        [](const FakeArt::Asked& a) { return a.name == "probe/placed"; });
        ASSERT_NE(asked, d.art.pictures.end());
        EXPECT_FLOAT_EQ(asked->pixels.x, 2.0f * 24.0f * std::abs(p.scale.x) * density);
        const platform::Vector2 centre = DrawnGame::At(p.x, 0.3f);
        if (p.placement == render::Placement::Upright) {
            // Pixel for pixel, on whole pixels, within half a pixel of where it belongs.
            EXPECT_FLOAT_EQ((quad->corners[1].x - quad->corners[0].x) * density,
                            static_cast<float>(quad->width));
            EXPECT_FLOAT_EQ((quad->corners[0].y - quad->corners[3].y) * density,
                            static_cast<float>(quad->height));
            for (const platform::Vector2 corner : quad->corners) {
                EXPECT_FLOAT_EQ(corner.x * density, std::round(corner.x * density));
                EXPECT_FLOAT_EQ(corner.y * density, std::round(corner.y * density));
            }
            EXPECT_NEAR(quad->centre().x, centre.x, 0.5f / density);
            EXPECT_NEAR(quad->centre().y, centre.y, 0.5f / density);
            continue;
        }
        if (p.placement == render::Placement::Turned) {
            EXPECT_NEAR(quad->degrees, -p.degrees, 1e-3f);
        }
        EXPECT_NEAR(quad->vTop, 1.0f - p.fill, 1e-6f);
        // The bottom edge is where it is whatever the fill; the top edge comes down with it.
        const float turn = p.degrees * std::numbers::pi_v<float> / 180.0f;
        const float up = 24.0f * p.fill * std::abs(p.scale.y);
        const platform::Vector2 bottomMiddle{0.5f * (quad->corners[0].x + quad->corners[1].x),
                                             0.5f * (quad->corners[0].y + quad->corners[1].y)};
        const platform::Vector2 topMiddle{0.5f * (quad->corners[2].x + quad->corners[3].x),
                                          0.5f * (quad->corners[2].y + quad->corners[3].y)};
        const float half = 12.0f * std::abs(p.scale.y);
        EXPECT_NEAR(bottomMiddle.x, centre.x + half * std::sin(turn), 1e-3f);
        EXPECT_NEAR(bottomMiddle.y, centre.y + half * std::cos(turn), 1e-3f);
        EXPECT_NEAR(std::hypot(topMiddle.x - bottomMiddle.x, topMiddle.y - bottomMiddle.y), up, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, DrawnPlacementTest,
    ::testing::Values(
        Placed{"upright", 0.0f, {1.0f, 1.0f, 1.0f}, 1.0f, 0.0f, render::Placement::Upright},
        Placed{"upright_off_the_pixels", 0.0f, {1.0f, 1.0f, 1.0f}, 1.0f, 0.013f, render::Placement::Upright},
        Placed{"turned", 30.0f, {1.0f, 1.0f, 1.0f}, 1.0f, 0.0f, render::Placement::Turned},
        Placed{"turned_back", -100.0f, {1.0f, 1.0f, 1.0f}, 1.0f, 0.0f, render::Placement::Turned},
        Placed{"mirrored", 0.0f, {-1.0f, 1.0f, 1.0f}, 1.0f, 0.0f, render::Placement::Bent},
        Placed{"half_filled", 0.0f, {1.0f, 1.0f, 1.0f}, 0.5f, 0.0f, render::Placement::Bent},
        Placed{"turned_and_filled", 30.0f, {1.0f, 1.0f, 1.0f}, 0.25f, 0.0f, render::Placement::Bent}),
    [](const auto& param) { return std::string(param.param.name); });

// A list's rows are drawn inside its window's clip, ended after them; nested windows clip to
// both; a window closed to nothing draws none of its rows.
TEST(DrawListBuilderTest, AListsRowsAreClippedToItsWindow) {
    DrawnGame d;
    platform::UiRect* outer = nullptr;
    d.Build([&](platform::Scene& s) {
        const auto window = [&s](const char* name, platform::Vector2 size, platform::Transform* parent) {
            platform::SceneObject& o = s.CreateObject(name, parent);
            auto& rect = o.AddComponent<platform::UiRect>();
            rect.sizeDelta = size;
            o.AddComponent<engine::UiScrollViewImpl>();
            return &rect;
        };
        outer = window("outer", {480.0f, 960.0f}, nullptr);
        Element(s, "row", {192.0f, 192.0f}, &outer->transform());
        platform::UiRect* inner = window("inner", {960.0f, 480.0f}, &outer->transform());
        Element(s, "inner-row", {192.0f, 192.0f}, &inner->transform());
        Element(s, "after");
    });
    std::vector<std::string> words = Words(d.Draw());
    std::erase_if(words,
                  [](const std::string& w) { return w.rfind("probe/", 0) != 0 && w.find("clip") == w.npos; });
    EXPECT_EQ(words, (std::vector<std::string>{"clip", "probe/row", "clip", "probe/inner-row", "unclip",
                                               "unclip", "probe/after"}));
    // 480 x 960 canvas pixels are 120 x 240 units around the centre; the inner window is as
    // wide as the outer one lets it be.
    const DrawList& list = d.Draw();
    std::vector<render::PixelRect> clips;
    std::vector<render::Unclip> unclips;
    for (const DrawList::Command& c : list.commands()) {
        if (const auto* clip = std::get_if<render::Clip>(&c)) clips.push_back(clip->area);
        if (const auto* unclip = std::get_if<render::Unclip>(&c)) unclips.push_back(*unclip);
    }
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], (render::PixelRect{75, 120, 120, 240}));
    EXPECT_EQ(clips[1], (render::PixelRect{75, 180, 120, 120}));
    ASSERT_EQ(unclips.size(), 2u);
    EXPECT_TRUE(unclips[0].clipped && unclips[0].area == clips[0]) << "back to the outer window";
    EXPECT_FALSE(unclips[1].clipped) << "back to no clip";

    outer->sizeDelta.y = 1.0f;
    EXPECT_EQ(Probes(d.Draw()), (std::vector<std::string>{"probe/after"})) << "closed";
}

struct Aligned {
    platform::TextAlignment alignment;
    float left;  // of the 480 x 144 canvas pixels' box, in units
};

// A label is asked for at the size it is shown at, to fit its box, and placed in its box by its
// alignment, centred in its height.
TEST(DrawListBuilderTest, ALabelSitsInItsBoxByItsAlignment) {
    for (const Aligned a :
         {Aligned{platform::TextAlignment::Left, 75.0f}, Aligned{platform::TextAlignment::Centre, 121.0f},
          Aligned{platform::TextAlignment::Right, 167.0f}}) {
        DrawnGame d;
        d.Build([&a](platform::Scene& s) {
            platform::SceneObject& o = s.CreateObject("label");
            o.AddComponent<platform::UiRect>().sizeDelta = {480.0f, 144.0f};
            auto& text = o.AddComponent<platform::UiText>();
            text.text = "Tapioca";
            text.fontSize = 64.0f;
            text.alignment = a.alignment;
        });
        const auto* label = First<render::Label>(d.Draw());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->quad.name, "Tapioca");
        ASSERT_EQ(d.art.labels.size(), 1u);
        const render::Art::LabelStyle& style = d.art.labels[0];
        // 64 canvas pixels are 16 units here, rasterised at the half-octave step above that.
        EXPECT_EQ(style.pixelSize, 16);
        EXPECT_EQ(style.boxWidth, 120);
        EXPECT_EQ(style.boxHeight, 36);
        EXPECT_EQ(style.alignment, a.alignment);
        EXPECT_EQ(label->quad.placement, render::Placement::Upright);
        EXPECT_FALSE(label->quad.opaque);
        // Seven letters of a quarter of 16 pixels each: 28 x 16, centred in the box's height.
        EXPECT_FLOAT_EQ(label->quad.corners[3].x, a.left);
        EXPECT_FLOAT_EQ(label->quad.corners[1].x - label->quad.corners[0].x, 28.0f);
        EXPECT_FLOAT_EQ(label->quad.corners[3].y, 232.0f);
    }
}

// The tea in a full cup: the drink's picture seen through it under the body's shading, then the
// band along its surface and the bubbles, the toppings, the veil over them and the glass last.
// Its shape lies within the glass and below the waves.
TEST(DrawListBuilderTest, TheTeaIsItsLayerUnderTheToppingsAndItsVeilOverThem) {
    DrawnGame d;
    WaterController& water = d.BuildWithFullCup();
    ASSERT_TRUE(water.zippyWater);
    const DrawList& list = d.Draw();
    const std::vector<std::string> words = Words(list);
    const std::ptrdiff_t layer = IndexOf(words, "tea");
    const std::ptrdiff_t veil = IndexOf(words, "veil");
    const std::ptrdiff_t glass =
        IndexOf(words, d.Object("Cup").GetComponent<platform::SpriteRenderer>()->sprite->image);
    ASSERT_LT(layer, veil);
    EXPECT_EQ(words[static_cast<std::size_t>(layer) + 1], "triangles") << "the band and the bubbles";
    EXPECT_LT(veil, glass);

    const auto* tea = First<render::TeaLayer>(list);
    ASSERT_NE(tea, nullptr);
    const platform::Sprite& drink = *water.spriteWater->sprite;
    EXPECT_EQ(tea->image, drink.image);
    EXPECT_NE(tea->picture.handle, render::Art::kNone);
    EXPECT_EQ(tea->tint, render::Colour::White());
    ASSERT_EQ(d.art.teaPictures.size(), 1u);
    EXPECT_FLOAT_EQ(d.art.teaPictures[0].pixels.x, drink.size.x * 24.0f) << "at the size it is shown";

    const render::TeaShape& shape = list.tea(tea->tea);
    const float surface = water.zippyWater->transform().position().y;
    ASSERT_GE(shape.cuts().size(), 2u);
    EXPECT_NEAR(shape.cuts().front(), -GameScene::kCupRimHalfWidth, 0.5f);
    EXPECT_NEAR(shape.cuts().back(), GameScene::kCupRimHalfWidth, 0.5f);
    for (std::size_t i = 0; i < shape.cuts().size(); ++i) {
        float bottom = 0.0f;
        float top = 0.0f;
        shape.Slice(i, 100.0f, bottom, top);
        if (std::abs(shape.cuts()[i]) <= GameScene::kCupFloorHalfWidth) {
            EXPECT_NEAR(bottom, GameScene::kCupFloorY, 1e-3f) << "on the glass's floor";
        }
        EXPECT_GE(bottom, GameScene::kCupFloorY - 1e-3f);
        EXPECT_LE(bottom, top);
        EXPECT_LE(top, surface + 0.5f) << "under the waves";
        if (bottom < top) {
            EXPECT_TRUE(shape.InGlass({shape.cuts()[i] * 0.99f, 0.5f * (bottom + top)}));
        }
    }
    const auto* front = First<render::TeaVeil>(list);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->tea, tea->tea) << "one shape for both";
}

// The glass turned 60 degrees anticlockwise: the tea's band and its bubbles follow its sides and
// floor, not the upright glass's, and bubbles its turn leaves outside are not drawn.
TEST(DrawListBuilderTest, TheTeaOfATurnedGlassStaysInsideIt) {
    DrawnGame d;
    WaterController& water = d.BuildWithFullCup();
    ASSERT_GT(water.zippyWater->bubbleParticles->count, 20u);
    d.game.built.cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(60.0f));
    const DrawList& list = d.Draw();
    const std::vector<std::string> words = Words(list);
    const auto run = list.commands()[static_cast<std::size_t>(IndexOf(words, "tea")) + 1];
    ASSERT_TRUE(std::holds_alternative<render::Triangles>(run));
    const render::Triangles& triangles = std::get<render::Triangles>(run);
    ASSERT_GT(triangles.vertexCount, 0u);
    const float turn = 60.0f * std::numbers::pi_v<float> / 180.0f;
    for (std::uint32_t i = 0; i < triangles.vertexCount; ++i) {
        const platform::Vector2 at = list.vertices()[triangles.firstVertex + i].at;
        const float x = (at.x - 135.0f) / DrawnGame::kPixelsPerUnit;
        const float y = (240.0f - at.y) / DrawnGame::kPixelsPerUnit;
        // In the cup's frame, turned back; a bubble's rim may stand out by its radius.
        const platform::Vector2 local{x * std::cos(turn) + y * std::sin(turn),
                                      -x * std::sin(turn) + y * std::cos(turn)};
        EXPECT_GT(GameScene::DepthInGlass(local), -0.3f) << local.x << ", " << local.y;
    }
}

// Where the surface meets the glass's leaning sides the shape is cut too, so that the straight
// edges between its cuts run inside the glass: none pokes past a side.
TEST(DrawListBuilderTest, TheTeaShapeStaysInsideTheGlassWhereItsSurfaceMeetsTheSides) {
    DrawnGame d;
    WaterController& water = d.BuildWithFullCup();
    for (const float level : {WaterController::MAX_HEIGHT_WATER, 9.0f, 6.0f}) {
        SCOPED_TRACE(level);
        water.zippyWater->height = level;
        d.game.Frames(1);
        const auto* tea = First<render::TeaLayer>(d.Draw());
        ASSERT_NE(tea, nullptr);
        const render::TeaShape& shape = d.Draw().tea(tea->tea);
        float lastBottom = 0.0f;
        float lastTop = 0.0f;
        for (std::size_t i = 0; i < shape.cuts().size(); ++i) {
            float bottom = 0.0f;
            float top = 0.0f;
            shape.Slice(i, 100.0f, bottom, top);
            // Only where the slice holds tea on one side at least.
            if (i > 0 && (top - bottom) + (lastTop - lastBottom) > 1e-3f) {
                const float x = 0.5f * (shape.cuts()[i - 1] + shape.cuts()[i]);
                EXPECT_GT(GameScene::DepthInGlass({x, 0.5f * (bottom + lastBottom)}), -1e-3f)
                    << "the lower edge at " << x;
                EXPECT_GT(GameScene::DepthInGlass({x, 0.5f * (top + lastTop)}), -1e-3f)
                    << "the upper edge at " << x;
            }
            lastBottom = bottom;
            lastTop = top;
        }
    }
}

// Without its picture's art the drink's tea is the picture's flat colour under the shading; with
// no picture sprite at all the body shades alone; an empty cup shows no tea.
TEST(DrawListBuilderTest, TheTeaWithoutItsPictureAndAnEmptyCup) {
    DrawnGame d;
    WaterController& water = d.BuildWithFullCup();
    const platform::Sprite& drink = *water.spriteWater->sprite;
    d.art.unreadable.insert(drink.image);
    const auto* flat = First<render::TeaLayer>(d.Draw());
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->picture.handle, render::Art::kNone);
    EXPECT_EQ(flat->tint, render::Colour::Unpack(drink.color));

    water.spriteWater->gameObject().SetActive(false);
    const std::vector<std::string> shading = Words(d.Draw());
    EXPECT_EQ(std::count(shading.begin(), shading.end(), "tea"), 1) << "the body shades it alone";
    const auto* alone = First<render::TeaLayer>(d.Draw());
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->tint.a, 0);
    const auto& body = *water.zippyWater->gameObject().GetComponent<platform::SpriteRenderer>();
    EXPECT_EQ(alone->body, render::Colour::Unpack(body.sprite->color) * render::Colour::Unpack(body.color));

    water.spriteWater->gameObject().SetActive(true);
    water.SetNone(false);
    water.zippyWater->height = WaterController::MIN_HEIGHT_WATER;
    d.game.Frames(2);
    water.zippyWater->height = WaterController::MIN_HEIGHT_WATER;
    d.game.Frames(1);
    const std::vector<std::string> empty = Words(d.Draw());
    EXPECT_FALSE(Has(empty, "tea"));
    EXPECT_FALSE(Has(empty, "veil"));
}

// Once the first frame is built every picture of the scene is asked for ahead, shown or not, at
// the size it would be drawn at; later frames ask for none.
TEST(DrawListBuilderTest, TheFirstFramePreparesEveryPictureOfTheScene) {
    DrawnGame d;
    d.Build([](platform::Scene& s) {
        Element(s, "hidden", {192.0f, 96.0f}).gameObject().SetActive(false);
        Probe(s, "hidden-sprite").gameObject().SetActive(false);
    });
    d.Draw();
    const auto prepared = [&](const std::string& name) {
        return std::count_if(d.art.prepared.begin(), d.art.prepared.end(),
                             [&](const FakeArt::Asked& a) { return a.name == name; });
    };
    EXPECT_EQ(prepared("probe/hidden"), 1);
    EXPECT_EQ(prepared("probe/hidden-sprite"), 1);
    const auto hidden = std::find_if(d.art.prepared.begin(), d.art.prepared.end(),
                                     [](const FakeArt::Asked& a) { return a.name == "probe/hidden"; });
    EXPECT_FLOAT_EQ(hidden->pixels.x, 48.0f);
    EXPECT_FLOAT_EQ(hidden->pixels.y, 24.0f);
    const std::size_t first = d.art.prepared.size();
    d.Draw();
    EXPECT_EQ(d.art.prepared.size(), first);
}

}  // namespace
