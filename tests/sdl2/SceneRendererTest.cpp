#include "backends/sdl2/SceneRenderer.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/BoxCollider2DImpl.h"
#include "engine/CircleCollider2DImpl.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/WaterBody.h"
#include "platform/host/SpriteRenderer.h"
#include "scene/GameScene.h"
#include "tests/sdl2/RenderedGame.h"

namespace {

constexpr std::uint32_t kRed = 0xff0000u;
constexpr std::uint32_t kBlue = 0x0000ffu;
constexpr std::uint32_t kGreen = 0x00ff00u;

std::uint32_t Rgb(const platform::SpriteRef& sprite) {
    return sprite->color >> 8u;
}

platform::SpriteRef Sprite(platform::Vector2 size, std::string image = {}) {
    return std::make_shared<const platform::Sprite>(
        platform::Sprite{"probe", size, 0xff0000ffu, std::move(image)});
}

// A world sprite over everything the game draws.
platform::SpriteRenderer& Probe(platform::Scene& s, platform::Vector2 size, std::string image = {}) {
    auto& sprite = s.CreateObject("Probe").AddComponent<platform::SpriteRenderer>();
    sprite.sprite = Sprite(size, std::move(image));
    sprite.sortingOrder = 100;
    return sprite;
}

// A UI element of `size` canvas pixels at the view's centre, over the world.
platform::SceneObject& Element(platform::Scene& s, platform::Vector2 size) {
    platform::SceneObject& o = s.CreateObject("Element");
    o.AddComponent<platform::UiRect>().sizeDelta = size;
    return o;
}

// Pictures of known colours beside the font: a blue SVG, one with a see-through frame, a half
// see-through one, one blue on its left half and green on its right, a green PNG and an SVG that
// is not one.
std::string ResourcesWithPictures() {
    const std::filesystem::path root = RenderedGame::Artless();
    std::filesystem::create_directories(root / "art");
    std::ofstream(root / "art/blue.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" "
           "viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" "
           "fill=\"#0000ff\"/></svg>";
    std::ofstream(root / "art/broken.svg") << "not a picture";
    std::ofstream(root / "art/framed.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" "
           "viewBox=\"0 0 10 10\"><rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" "
           "fill=\"#0000ff\"/></svg>";
    std::ofstream(root / "art/veil.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" "
           "viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" "
           "fill=\"#0000ff\" fill-opacity=\"0.5\"/></svg>";
    std::ofstream(root / "art/halves.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"110\" height=\"150\" "
           "viewBox=\"0 0 110 150\"><rect width=\"55\" height=\"150\" "
           "fill=\"#0000ff\"/><rect x=\"55\" width=\"55\" height=\"150\" "
           "fill=\"#00ff00\"/></svg>";
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
    IMG_SavePNG(green, (root / "art/green.png").string().c_str());
    SDL_FreeSurface(green);
    return root.string();
}

// The same place on the target whether the renderer's coordinates are its pixels or a logical
// size of their own (as a window letterboxing the portrait game sets).
class MenuTest : public ::testing::TestWithParam<SDL_Point> {};

TEST_P(MenuTest, ShowsItsPlayButtonInItsColourAtItsPlaceUntilItsImageIsDisabled) {
    RenderedGame r;
    if (GetParam().x > 0) SDL_RenderSetLogicalSize(r.renderer.get(), GetParam().x, GetParam().y);
    r.BuildOnMenu();
    r.game.Frames(1);
    r.Snapshot("menu-" + std::to_string(GetParam().y));
    const platform::Resources& art = r.game.scene().resources();
    const std::uint32_t play = Rgb(art.LoadSprite("UI/Button/Play"));
    const std::uint32_t backdrop = Rgb(art.LoadSprite("UI/Menu/Background"));
    // The button is 5 x 1.8 units at (0, -0.5); its label sits in the middle.
    EXPECT_TRUE(Near(r.PixelAt(-2.0f, -0.5f), play));
    EXPECT_TRUE(Near(r.PixelAt(2.0f, -1.2f), play));
    EXPECT_TRUE(Near(r.PixelAt(-2.0f, 0.6f), backdrop)) << "above the button";
    EXPECT_TRUE(Near(r.PixelAt(-2.45f, 0.35f), backdrop)) << "its corner is rounded";

    r.Object("ButtonPlay").GetComponent<platform::UiImage>()->enabled = false;
    r.Draw();
    EXPECT_TRUE(Near(r.PixelAt(-2.0f, -0.5f), backdrop));
}

INSTANTIATE_TEST_SUITE_P(LogicalSizes, MenuTest,
                         ::testing::Values(SDL_Point{0, 0}, SDL_Point{540, 960}, SDL_Point{1080, 1920}),
                         [](const auto& param) { return "h" + std::to_string(param.param.y); });

// A window draws the game into a picture of its own and then turns and letterboxes that: the view
// fills the render target, not the window behind it.
TEST(SceneRendererTest, TheViewFillsTheCurrentRenderTarget) {
    RenderedGame r(2);
    r.BuildOnMenu();
    r.game.Frames(1);
    SDL_Renderer* renderer = r.renderer.get();
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 270, 480);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    SDL_SetRenderTarget(renderer, picture);
    r.scene->Draw(r.game.scene());
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect corner{0, 0, 270, 480};
    SDL_RenderCopy(renderer, picture, nullptr, &corner);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(picture);
    const std::uint32_t play = Rgb(r.game.scene().resources().LoadSprite("UI/Button/Play"));
    const std::uint32_t backdrop = Rgb(r.game.scene().resources().LoadSprite("UI/Menu/Background"));
    // The Play button's left part, at (-2, -0.5) in the picture's 24 pixels to the unit.
    EXPECT_TRUE(Near(r.Pixel(135 - 48, 240 + 12), play));
    EXPECT_TRUE(Near(r.Pixel(135 - 48, 240 - 26), backdrop));
    EXPECT_TRUE(Near(r.Pixel(5, 470), backdrop)) << "the picture's corner";
}

// The tea fills the glass's inside from its floor up to the level, and nothing else: above the
// surface, beside the glass and under its floor the background shows, and a drained cup shows no
// tea at all.
TEST(SceneRendererTest, TheTeaShowsOnlyInsideTheGlassBelowItsLevel) {
    RenderedGame r;
    // The glass would lighten everything.
    r.Build([](platform::Scene& s) { s.FindObject("Cup")->SetActive(false); });
    r.game.Frames(1);
    r.Draw();
    const std::vector<std::uint8_t> dry = r.Pixels();
    WaterController& water = *r.game.built.water;
    water.FillWater(1);
    r.game.Frames(200);
    ASSERT_TRUE(water.zippyWater);
    ASSERT_GT(water.zippyWater->height, 12.0f);
    r.Snapshot("full-cup");
    const float surface = water.zippyWater->transform().position().y;
    const float floor = GameScene::kCupFloorY;
    const std::uint32_t tea = r.game.content.catalogue.teas()[1].colour >> 8u;
    const std::uint32_t background = Rgb(r.game.scene().resources().LoadSprite("BG/BG1"));
    struct Spot {
        float x;
        float y;
        bool tea;
    };
    const Spot spots[] = {
        {-4.0f, surface - 2.0f, true}, {0.0f, surface - 2.0f, true}, {4.0f, surface - 2.0f, true},
        {-4.3f, floor + 0.2f, true},   {0.0f, floor + 0.2f, true},   {4.3f, floor + 0.2f, true},
        {0.0f, surface + 2.0f, false}, {5.4f, 0.0f, false},          {-5.4f, 0.0f, false},
        {0.0f, floor - 2.0f, false},   {0.0f, -9.5f, false},
    };
    for (const Spot& spot : spots)
        EXPECT_TRUE(Near(r.PixelAt(spot.x, spot.y), spot.tea ? tea : background, 40))
            << spot.x << ", " << spot.y << (spot.tea ? " shows no tea" : " shows tea");

    // The glass turned 60 degrees anticlockwise: the tea follows its sides and floor, not the
    // upright glass's.
    r.game.built.cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(60.0f));
    r.Draw();
    EXPECT_TRUE(Near(r.PixelAt(2.6f, -1.5f), tea, 40)) << "above the turned floor";
    EXPECT_TRUE(Near(r.PixelAt(4.3f, floor + 0.2f), background, 40)) << "under the turned floor";
    r.game.built.cup->transform().SetRotation(platform::Quaternion::identity());

    // Drained to the empty level, the cup's surface stands on its floor: the frame is the one
    // before the pour. (The drain itself stops a little above it, once the level is under 3.1.)
    water.SetNone(false);
    water.zippyWater->height = WaterController::MIN_HEIGHT_WATER;
    r.game.Frames(2);
    ASSERT_EQ(water.stateWater, StateWater::None) << "drained";
    water.zippyWater->height = WaterController::MIN_HEIGHT_WATER;
    r.game.Frames(1);
    r.Draw();
    EXPECT_EQ(r.Pixels(), dry) << "tea drawn in an empty cup";
}

// The cup held at a turn is copied from a raster turned once it holds still, and looks as it did
// while it turned (as triangles): only pixels along its edges, placed on whole pixels, differ.
TEST(SceneRendererTest, ATurnedCupHeldStillLooksAsItDidWhileTurning) {
    RenderedGame r;
    r.Build({}, BUBBLETEA_RESOURCE_DIR);
    r.game.Frames(1);
    r.game.built.cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(30.0f));
    r.Draw();
    const std::vector<std::uint8_t> turning = r.Pixels();
    r.Draw();
    r.Draw();
    const std::vector<std::uint8_t> held = r.Pixels();
    ASSERT_EQ(turning.size(), held.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < held.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(held[i + k] - turning[i + k]));
        if (most > 48) ++differing;
    }
    EXPECT_LT(differing, held.size() / 4 / 200) << "of " << held.size() / 4 << " pixels";
    EXPECT_NE(turning, held) << "the held cup is its turned raster";
}

// Each screen, shown and then hidden again, leaves the frame as it was before it was shown.
class HiddenScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(HiddenScreen, DrawsNothing) {
    RenderedGame r;
    r.Build();
    r.game.Frames(1);
    r.Draw();
    const std::vector<std::uint8_t> world = r.Pixels();
    platform::SceneObject& screen = r.Object(GetParam());
    screen.SetActive(true);
    r.game.Frames(1);
    r.Draw();
    EXPECT_NE(r.Pixels(), world) << "shown";
    screen.SetActive(false);
    r.game.Frames(1);
    r.Draw();
    EXPECT_EQ(r.Pixels(), world) << "hidden";
}

INSTANTIATE_TEST_SUITE_P(Screens, HiddenScreen,
                         ::testing::Values("MainPanel", "ListWaterPanel", "DIYPanel", "ShakePanel"));

// From the menu to a drink's gameplay screen, its topping list opened all the way.
void OpenToppingList(RenderedGame& r) {
    r.game.Frames(1);
    r.Click("ButtonPlay");
    r.game.Frames(2);
    r.Click("ButtonDrink");
    r.game.Frames(2);
    r.Click("ButtonSelectTopping");
    r.game.Frames(8);
}

TEST(SceneRendererTest, AnOpenListShowsOnlyTheRowsInsideItsWindow) {
    RenderedGame r;
    r.UseCatalogue(SceneGame::SmallCatalogue(2, 10, 2));
    r.BuildOnMenu();
    OpenToppingList(r);
    r.Snapshot("topping-list");
    const std::uint32_t row = r.game.content.catalogue.toppings()[0].colour >> 8u;
    // The window hangs from (4.5, 6.2) to 9.9 units below it; rows are 1.67 units apart.
    const auto rowCentre = [](int i) { return 6.2f - 1.6667f * (static_cast<float>(i) + 0.5f); };
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(r.PixelAt(4.5f, rowCentre(i)), row)) << "row " << i;
    for (int i = 6; i < 10; ++i) EXPECT_FALSE(Near(r.PixelAt(4.5f, rowCentre(i)), row, 40)) << "row " << i;
}

// What each column of a stretch of the target shows that another frame does not: the lowest row
// that differs in each, or -1 where none does.
std::vector<int> LowestDifferences(const RenderedGame& r, const std::vector<std::uint8_t>& a,
                                   const std::vector<std::uint8_t>& b, int left, int right) {
    std::vector<int> lowest(static_cast<std::size_t>(right - left), -1);
    const int pitch = r.target->pitch;
    for (int y = 0; y < r.height; ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * pitch + 4 * x);
            if (!std::equal(a.begin() + static_cast<long>(at), a.begin() + static_cast<long>(at) + 3,
                            b.begin() + static_cast<long>(at)))
                lowest[static_cast<std::size_t>(x - left)] = y;
        }
    return lowest;
}

// With the shipped art, the open topping list's rows end where its frame does, column by column:
// the last row the window shows, whole or cut off, never hangs below the frame's picture. The
// frame is drawn alone (its rows hidden) and with its rows, over the same game.
TEST(SceneRendererTest, AnOpenListsLastRowEndsWithinItsFrame) {
    RenderedGame r(2);
    r.BuildOnMenu({}, BUBBLETEA_RESOURCE_DIR);
    OpenToppingList(r);
    platform::SceneObject& window = r.Object("ScrollViewTopping");
    platform::SceneObject& rows = window.transform().GetChild(0).gameObject();
    // At the list's start, and scrolled half a row on so that the window cuts a row in two.
    for (const float scrolled : {0.0f, 80.0f}) {
        rows.GetComponent<platform::UiRect>()->SetAnchoredPosition({0.0f, scrolled});
        r.game.Frames(1);
        // Drawn a few times: a picture that just changed size is drawn exactly once it holds
        // still, and those drawn on the side must have arrived.
        for (int i = 0; i < 3; ++i) {
            r.Draw();
            r.scene->WaitForPictures();
        }
        window.SetActive(false);
        r.Draw();
        const std::vector<std::uint8_t> without = r.Pixels();
        window.SetActive(true);
        rows.SetActive(false);
        r.Draw();
        const std::vector<std::uint8_t> frame = r.Pixels();
        rows.SetActive(true);
        r.Snapshot("list-end-" + std::to_string(static_cast<int>(scrolled)));
        const std::vector<std::uint8_t> full = r.Pixels();
        // The list's column: 170 canvas pixels about 4.5 units right of the middle.
        const int left = r.width / 2 + static_cast<int>(4.5f * r.pixelsPerUnit) - 170 * r.width / 1080 / 2;
        const int right = left + 170 * r.width / 1080;
        const std::vector<int> frameEnds = LowestDifferences(r, without, frame, left, right);
        const std::vector<int> rowEnds = LowestDifferences(r, frame, full, left, right);
        int columns = 0;
        for (std::size_t x = 0; x < rowEnds.size(); ++x) {
            if (rowEnds[x] < 0) continue;
            ++columns;
            EXPECT_LE(rowEnds[x], frameEnds[x]) << "column " << x << " of the list, scrolled " << scrolled;
        }
        EXPECT_GT(columns, (right - left) / 2) << "the rows show across the list";
    }
}

struct Placement {
    const char* name;
    float degrees;
    platform::Vector3 scale;
    std::vector<platform::Vector2> inside;
    std::vector<platform::Vector2> outside;
};

class TurnedSprite : public ::testing::TestWithParam<Placement> {};

// A 6 x 2 sprite at the origin, turned and scaled: its corners land where the transform puts them.
TEST_P(TurnedSprite, CoversWhereItsTransformPutsIt) {
    const Placement& p = GetParam();
    RenderedGame r;
    r.Build([&p](platform::Scene& s) {
        platform::Transform& t = Probe(s, {6.0f, 2.0f}).transform();
        t.SetLocalRotation(platform::Quaternion::AboutViewAxis(p.degrees));
        t.SetLocalScale(p.scale);
    });
    r.game.Frames(1);
    r.Snapshot(std::string("turned-") + p.name);
    for (const platform::Vector2 at : p.inside)
        EXPECT_TRUE(Near(r.PixelAt(at.x, at.y), kRed)) << at.x << "," << at.y;
    for (const platform::Vector2 at : p.outside)
        EXPECT_FALSE(Near(r.PixelAt(at.x, at.y), kRed, 60)) << at.x << "," << at.y;
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, TurnedSprite,
    ::testing::Values(
        Placement{
            "flat", 0.0f, {1.0f, 1.0f, 1.0f}, {{2.8f, 0.8f}, {-2.8f, -0.8f}}, {{0.0f, 1.3f}, {3.3f, 0.0f}}},
        Placement{"upright",
                  90.0f,
                  {1.0f, 1.0f, 1.0f},
                  {{0.8f, 2.8f}, {-0.8f, -2.8f}},
                  {{1.3f, 0.0f}, {2.8f, 0.8f}}},
        // Corners at (1.41, 2.83), (-2.83, -1.41)...: its long side runs up to the right.
        Placement{"diagonal",
                  45.0f,
                  {1.0f, 1.0f, 1.0f},
                  {{1.8f, 1.8f}, {-1.8f, -1.8f}},
                  {{1.8f, -1.8f}, {-1.8f, 1.8f}}},
        Placement{"stretched",
                  90.0f,
                  {1.5f, 0.5f, 1.0f},
                  {{0.4f, 4.3f}, {-0.4f, -4.3f}},
                  {{0.7f, 0.0f}, {0.0f, 4.7f}}}),
    [](const auto& param) { return std::string(param.param.name); });

struct Label {
    const char* name;
    std::uint32_t colour;
    std::uint32_t outline;
    const char* text = "Brown Sugar";
    int scale = 1;  // of the target, from a quarter of the reference display's size
};

class LabelTest : public ::testing::TestWithParam<Label> {};

// A label draws in its colour (and its outline's), and only inside its rectangle, however long
// it is.
TEST_P(LabelTest, DrawsItsColoursWithinItsRectangle) {
    const Label& label = GetParam();
    RenderedGame r(label.scale);
    r.Build([&label](platform::Scene& s) {
        auto& text = Element(s, {480.0f, 144.0f}).AddComponent<platform::UiText>();
        text.text = label.text;
        text.color = label.colour << 8u | 0xffu;
        text.outlineColor = label.outline << 8u | 0xffu;
        text.outlineWidth = label.outline != 0 ? 12.0f : 0.0f;
    });
    r.game.Frames(1);
    r.Snapshot(std::string("label-") + label.name);
    // 480 x 144 canvas pixels are 120 x 36 target pixels around the centre, at a quarter size.
    const int w = 120 * label.scale;
    const int h = 36 * label.scale;
    const int left = (r.width - w) / 2;
    const int top = (r.height - h) / 2;
    int inColour = 0;
    int inOutline = 0;
    int outside = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const SDL_Color c = r.Pixel(x, y);
            const bool in = x >= left && x < left + w && y >= top && y < top + h;
            const bool colour = Near(c, label.colour, 10);
            const bool outline = label.outline != 0 && Near(c, label.outline, 10);
            if (!in && (colour || outline)) ++outside;
            if (in && colour) ++inColour;
            if (in && outline) ++inOutline;
        }
    EXPECT_GT(inColour, 100);
    if (label.outline != 0) {
        EXPECT_GT(inOutline, 100);
    }
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelTest,
                         ::testing::Values(Label{"plain", kRed, 0u}, Label{"outlined", 0xffffffu, kBlue},
                                           Label{"threeLinesLong", kRed, 0u, "Shake to make another one!"},
                                           Label{"oneLongWord", kRed, 0u, "TIME_SHOWINTERTITIAL_NOT_SHOW",
                                                 2}),
                         [](const auto& param) { return std::string(param.param.name); });

enum class Collider { None, Circle, Box };

struct Picture {
    const char* name;
    const char* image;
    Collider collider;
    std::uint32_t centre;
    bool cornerFilled;
};

class PictureTest : public ::testing::TestWithParam<Picture> {};

// A 4 x 4 sprite whose flat colour is red: its picture when it can be read, otherwise its flat
// colour in its collider's shape.
TEST_P(PictureTest, ShowsItsArtOrItsFlatColour) {
    const Picture& p = GetParam();
    RenderedGame r;
    r.Build(
        [&p](platform::Scene& s) {
            platform::SceneObject& o = Probe(s, {4.0f, 4.0f}, p.image).gameObject();
            if (p.collider == Collider::Circle) o.AddComponent<engine::CircleCollider2DImpl>();
            if (p.collider == Collider::Box) o.AddComponent<engine::BoxCollider2DImpl>();
        },
        ResourcesWithPictures());
    r.game.Frames(1);
    r.Snapshot(std::string("picture-") + p.name);
    EXPECT_TRUE(Near(r.PixelAt(0.0f, 0.0f), p.centre));
    EXPECT_TRUE(Near(r.PixelAt(0.0f, 1.9f), p.centre)) << "the middle of an edge";
    EXPECT_EQ(Near(r.PixelAt(1.9f, 1.9f), p.centre), p.cornerFilled) << "the corner";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTest,
    ::testing::Values(Picture{"svg", "art/blue.svg", Collider::None, kBlue, true},
                      Picture{"png", "art/green.png", Collider::None, kGreen, true},
                      Picture{"none", "", Collider::None, kRed, true},
                      Picture{"missing", "art/missing.svg", Collider::None, kRed, true},
                      Picture{"unreadable", "art/broken.svg", Collider::None, kRed, true},
                      Picture{"round", "", Collider::Circle, kRed, false},
                      Picture{"cube", "", Collider::Box, kRed, false},
                      Picture{"round-with-art", "art/blue.svg", Collider::Circle, kBlue, true}),
    [](const auto& param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// A picture as large as the glass on a full-size display is drawn whole: SDL's software renderer
// maps a texture across so large a triangle wrongly.
TEST(SceneRendererTest, APictureAsLargeAsTheGlassCoversItsWholeArea) {
    RenderedGame r(4);
    r.Build([](platform::Scene& s) { Probe(s, {11.0f, 15.0f}, "art/halves.svg"); }, ResourcesWithPictures());
    r.game.Frames(1);
    r.Snapshot("large-picture");
    for (const float y : {-7.2f, -3.0f, 0.0f, 3.0f, 7.2f})
        for (const float x : {0.3f, 2.0f, 5.2f}) {
            EXPECT_TRUE(Near(r.PixelAt(-x, y), kBlue)) << -x << "," << y;
            EXPECT_TRUE(Near(r.PixelAt(x, y), kGreen)) << x << "," << y;
        }
}

// An image filled halfway shows the lower half of its picture, as the loading cup fills up.
TEST(SceneRendererTest, AFillShowsTheBottomOfThePicture) {
    for (const auto& [image, colour] : {std::pair{"", kRed}, std::pair{"art/blue.svg", kBlue}}) {
        RenderedGame r;
        r.Build(
            [image = image](platform::Scene& s) {
                auto& picture = Element(s, {384.0f, 384.0f}).AddComponent<platform::UiImage>();
                picture.sprite = Sprite({4.0f, 4.0f}, image);
                picture.fillAmount = 0.5f;
            },
            ResourcesWithPictures());
        r.game.Frames(1);
        r.Snapshot(std::string("fill-") + (*image != 0 ? "svg" : "flat"));
        EXPECT_TRUE(Near(r.PixelAt(0.0f, -1.0f), colour)) << image;
        EXPECT_TRUE(Near(r.PixelAt(1.0f, -0.2f), colour)) << image;
        EXPECT_FALSE(Near(r.PixelAt(0.0f, 1.0f), colour, 60)) << image;
        EXPECT_FALSE(Near(r.PixelAt(1.0f, 0.2f), colour, 60)) << image;
    }
}

// A red world sprite at the centre under a screen-sized backdrop: it shows wherever the backdrop
// lets it through, and is left undrawn only where a backdrop with nothing see-through covers the
// whole target.
struct Backdrop {
    const char* name;
    const char* image;
    float alpha;
    float shift;  // world units to the left
    bool redSeen;
};

class BackdropTest : public ::testing::TestWithParam<Backdrop> {};

TEST_P(BackdropTest, HidesTheWorldOnlyWhereNothingShowsThrough) {
    const Backdrop& b = GetParam();
    RenderedGame r;
    r.Build(
        [&b](platform::Scene& s) {
            Probe(s, {2.0f, 2.0f});
            platform::SceneObject& o = Element(s, {1080.0f, 1920.0f});
            o.transform().SetPosition({-b.shift, 0.0f, 0.0f});
            auto& picture = o.AddComponent<platform::UiImage>();
            picture.sprite = std::make_shared<const platform::Sprite>(
                platform::Sprite{"backdrop", {11.25f, 20.0f}, 0x00ff00ffu, b.image});
            picture.alpha = b.alpha;
        },
        ResourcesWithPictures());
    r.game.Frames(1);
    r.Snapshot(std::string("backdrop-") + b.name);
    const SDL_Color centre = r.PixelAt(0.0f, 0.0f);
    EXPECT_EQ(centre.r > 60, b.redSeen) << int{centre.r} << "," << int{centre.g} << "," << int{centre.b};
}

INSTANTIATE_TEST_SUITE_P(Backdrops, BackdropTest,
                         ::testing::Values(Backdrop{"opaque_art", "art/blue.svg", 1.0f, 0.0f, false},
                                           Backdrop{"flat_colour", "", 1.0f, 0.0f, false},
                                           Backdrop{"fading", "art/blue.svg", 0.5f, 0.0f, true},
                                           Backdrop{"see_through_art", "art/veil.svg", 1.0f, 0.0f, true},
                                           Backdrop{"half_off_the_screen", "art/blue.svg", 1.0f, 6.0f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A picture copied faded leaves its texture as it was for the next one drawn from it.
TEST(SceneRendererTest, AFadedCopyOfAPictureLeavesTheNextCopyOpaque) {
    RenderedGame r;
    r.Build(
        [](platform::Scene& s) {
            for (const float x : {-2.0f, 2.0f}) {
                platform::SceneObject& o = Element(s, {192.0f, 192.0f});
                o.transform().SetPosition({x, 0.0f, 0.0f});
                auto& picture = o.AddComponent<platform::UiImage>();
                picture.sprite = Sprite({2.0f, 2.0f}, "art/framed.svg");
                picture.alpha = x < 0.0f ? 0.3f : 1.0f;
            }
        },
        ResourcesWithPictures());
    r.game.Frames(1);
    r.Snapshot("faded-copy");
    EXPECT_FALSE(Near(r.PixelAt(-2.0f, 0.0f), kBlue, 60)) << "faded";
    EXPECT_TRUE(Near(r.PixelAt(2.0f, 0.0f), kBlue)) << "opaque";
}

}  // namespace
