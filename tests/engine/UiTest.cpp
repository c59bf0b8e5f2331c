// UI elements and the pointer: rectangles and their hit test through the main camera, taps on
// buttons, whether the pointer is over the UI, and the signals that buttons raise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/UiAnimation.h"
#include "engine/UiButtonImpl.h"
#include "engine/UiColumn.h"
#include "engine/UiEventSystemImpl.h"
#include "engine/UiScrollViewImpl.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/host/Camera.h"
#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Near;
using platform::Scene;
using platform::SceneObject;
using platform::UiButton;
using platform::UiEventSystem;
using platform::UiImage;
using platform::UiRect;
using platform::UiText;
using platform::Vector2;
using platform::Vector3;

::testing::AssertionResult Near2(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    return Near({actual.x, actual.y, 0.0f}, {expected.x, expected.y, 0.0f}, tolerance);
}

// A scene as the game's screens build it: the main camera showing the reference canvas (1920
// pixels tall at 96 to a unit: 10 units above and below its centre) and one event system. A
// second, untagged camera is made first, so that a lookup of "any camera" would find it.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        SceneObject& other = scene().CreateObject("Minimap");
        other.transform().SetPosition({100.0f, 100.0f, -10.0f});
        other.AddComponent<platform::Camera>().orthographicSize = 2.0f;
        camera = &scene().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera->AddComponent<platform::Camera>().orthographicSize = 10.0f;
        scene().CreateObject("EventSystem").AddComponent<engine::UiEventSystemImpl>();
    }

    // A button of `size` canvas pixels centred on `world`, whose clicks are counted.
    UiButton& AddButton(const std::string& name, Vector3 world, Vector2 size, int& clicks) {
        SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(world);
        o.AddComponent<UiRect>().sizeDelta = size;
        o.AddComponent<UiImage>();
        auto& button = o.AddComponent<engine::UiButtonImpl>();
        button.onClick.Add([&clicks] { ++clicks; });
        return button;
    }

    void Press(Vector2 screen) {
        platform.input.PointerDown(screen);
        engine.Frame();
    }
    void Release(Vector2 screen) {
        platform.input.PointerMove(screen);
        platform.input.PointerUp();
        engine.Frame();
    }

    SceneObject* camera = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Screen and world

struct ViewCase {
    const char* name;
    int width;
    int height;
    Vector2 screen;
    Vector2 world;  // with the camera at (3, -2)
    friend void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }
};

class UiViewTest : public UiTest, public ::testing::WithParamInterface<ViewCase> {};

// Pixels count from the bottom-left corner; the camera shows 10 units above and below its centre
// and as much across as the screen's shape allows.
TEST_P(UiViewTest, APointOnTheScreenHitsWhatTheMainCameraShowsThere) {
    const ViewCase& c = GetParam();
    platform.device.SetScreen(c.width, c.height);
    camera->transform().SetPosition({3.0f, -2.0f, -10.0f});

    EXPECT_TRUE(Near2(UiEventSystem::ScreenToWorld(scene(), c.screen), c.world));
    EXPECT_TRUE(Near2(UiEventSystem::WorldToScreen(scene(), {c.world.x, c.world.y, 0.0f}), c.screen, 1e-2f));

    // A half-unit button there takes a tap there, and not one 0.4 units further in.
    int clicks = 0;
    AddButton("Button", {c.world.x, c.world.y, 0.0f}, {48.0f, 48.0f}, clicks);
    EXPECT_TRUE(UiEventSystem::IsPointerOverUI(scene(), c.screen));
    Press(c.screen);
    Release(c.screen);
    EXPECT_EQ(clicks, 1);

    const float pixelsPerUnit = static_cast<float>(c.height) / 20.0f;
    const float inward = c.screen.x < static_cast<float>(c.width) / 2.0f ? 1.0f : -1.0f;
    const Vector2 beside{c.screen.x + inward * 0.4f * pixelsPerUnit, c.screen.y};
    EXPECT_FALSE(UiEventSystem::IsPointerOverUI(scene(), beside));
    Press(beside);
    Release(beside);
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiViewTest,
    ::testing::Values(ViewCase{"Centre", 1080, 1920, {540.0f, 960.0f}, {3.0f, -2.0f}},
                      ViewCase{"BottomLeft", 1080, 1920, {0.0f, 0.0f}, {-2.625f, -12.0f}},
                      ViewCase{"BottomRight", 1080, 1920, {1080.0f, 0.0f}, {8.625f, -12.0f}},
                      ViewCase{"TopLeft", 1080, 1920, {0.0f, 1920.0f}, {-2.625f, 8.0f}},
                      ViewCase{"TopRight", 1080, 1920, {1080.0f, 1920.0f}, {8.625f, 8.0f}},
                      // The same shape at fewer pixels shows the same world.
                      ViewCase{"SmallerScreenTopLeft", 720, 1280, {0.0f, 1280.0f}, {-2.625f, 8.0f}},
                      // A taller phone shows less across: 4.5 units either side.
                      ViewCase{"TallerScreenTopRight", 1080, 2400, {1080.0f, 2400.0f}, {7.5f, 8.0f}}),
    [](const ::testing::TestParamInfo<ViewCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Rectangles

struct ContainsCase {
    Vector3 localScale;  // of the element, under a parent scaled 1.5
    Vector2 world;
    bool inside;
};

TEST_F(UiTest, ARectContainsPointsWithinItsSizeTimesItsWorldScale) {
    SceneObject& panel = scene().CreateObject("Panel");
    panel.transform().SetPosition({1.0f, 1.0f, 0.0f});
    panel.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
    SceneObject& element = scene().CreateObject("Element", &panel.transform());
    auto& rect = element.AddComponent<UiRect>();
    rect.sizeDelta = {192.0f, 96.0f};  // 2 by 1 units before scaling

    for (const ContainsCase& c : {
             // 3 by 1.5 units
             ContainsCase{{1.0f, 1.0f, 1.0f}, {2.4f, 1.0f}, true},
             ContainsCase{{1.0f, 1.0f, 1.0f}, {2.6f, 1.0f}, false},
             ContainsCase{{1.0f, 1.0f, 1.0f}, {1.0f, 0.3f}, true},
             ContainsCase{{1.0f, 1.0f, 1.0f}, {1.0f, 0.2f}, false},
             // 6 by 0.75 units
             ContainsCase{{2.0f, 0.5f, 1.0f}, {3.9f, 1.0f}, true},
             ContainsCase{{2.0f, 0.5f, 1.0f}, {-1.9f, 1.3f}, true},
             ContainsCase{{2.0f, 0.5f, 1.0f}, {4.1f, 1.0f}, false},
             ContainsCase{{2.0f, 0.5f, 1.0f}, {1.0f, 1.4f}, false},
             // Mirrored: the same area.
             ContainsCase{{-2.0f, 0.5f, 1.0f}, {3.9f, 1.0f}, true},
             ContainsCase{{-2.0f, 0.5f, 1.0f}, {-2.1f, 1.0f}, false},
             // Popped down to nothing: nothing is inside but the centre line.
             ContainsCase{{0.0f, 0.0f, 1.0f}, {1.05f, 1.0f}, false},
         }) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.localScale.x << "x" << c.localScale.y << " at ("
                                          << c.world.x << ", " << c.world.y << ")");
        element.transform().SetLocalScale(c.localScale);
        EXPECT_EQ(rect.Contains(c.world), c.inside);
    }
}

TEST_F(UiTest, RectGeometryIsInCanvasPixelsAtNinetySixToAUnit) {
    SceneObject& panel = scene().CreateObject("Panel");
    panel.transform().SetPosition({10.0f, 0.0f, 0.0f});
    SceneObject& element = scene().CreateObject("Icon", &panel.transform());
    element.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    auto& rect = element.AddComponent<UiRect>();
    auto& image = element.AddComponent<UiImage>();

    // The anchored position moves the object within its parent and keeps its depth.
    rect.SetAnchoredPosition({96.0f, -48.0f});
    EXPECT_TRUE(Near(element.transform().localPosition(), {1.0f, -0.5f, 3.0f}));
    EXPECT_TRUE(Near(element.transform().position(), {11.0f, -0.5f, 3.0f}));
    EXPECT_TRUE(Near2(rect.anchoredPosition(), {96.0f, -48.0f}));

    // Native size: the sprite's own size in world units, in canvas pixels.
    image.SetNativeSize();  // no sprite yet: left as it was
    EXPECT_EQ(rect.sizeDelta, (Vector2{100.0f, 100.0f}));
    image.sprite =
        std::make_shared<const platform::Sprite>(platform::Sprite{"Lock", {2.5f, 1.25f}, 0xffffffffu, {}});
    image.SetNativeSize();
    EXPECT_EQ(rect.sizeDelta, (Vector2{240.0f, 120.0f}));
    // An image without a rect has nothing to size.
    scene().CreateObject("Loose").AddComponent<UiImage>().SetNativeSize();
}

// ---------------------------------------------------------------------------------------------
// Taps

enum class Shown { Yes, Hidden, GreyedOut };

// Two buttons, A made before B, each a unit square.
struct TapCase {
    const char* name;
    Vector3 a;
    Shown aShown;
    Vector3 b;
    Shown bShown;
    Vector2 press;
    Vector2 release;
    bool sameFrame;  // pressed and released before one frame
    int aClicks;
    int bClicks;
    friend void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }
};

class UiTapTest : public UiTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UiTapTest, AButtonClicksWhenPressedAndReleasedOverIt) {
    const TapCase& c = GetParam();
    int aClicks = 0;
    int bClicks = 0;
    UiButton& a = AddButton("A", c.a, {96.0f, 96.0f}, aClicks);
    UiButton& b = AddButton("B", c.b, {96.0f, 96.0f}, bClicks);
    const auto apply = [](UiButton& button, Shown shown) {
        if (shown == Shown::Hidden) button.gameObject().SetActive(false);
        if (shown == Shown::GreyedOut) button.interactable = false;
    };
    apply(a, c.aShown);
    apply(b, c.bShown);
    engine.Frame();

    if (c.sameFrame) {
        platform.input.PointerDown(c.press);
        Release(c.release);
    } else {
        Press(c.press);
        EXPECT_EQ(aClicks + bClicks, 0) << "clicked on the press";
        Release(c.release);
    }
    EXPECT_EQ(aClicks, c.aClicks);
    EXPECT_EQ(bClicks, c.bClicks);
    engine.RunFrames(3);
    EXPECT_EQ(aClicks + bClicks, c.aClicks + c.bClicks) << "clicked again later";
}

// With the camera at the origin, world (x, y) is at pixel (540 + 96 x, 960 + 96 y).
constexpr Vector3 kLeft{-2.0f, 0.0f, 0.0f};
constexpr Vector3 kRight{2.0f, 0.0f, 0.0f};
constexpr Vector3 kMiddle{0.0f, 0.0f, 0.0f};
constexpr Vector2 kOnLeft{348.0f, 960.0f};
constexpr Vector2 kOnLeftEdge{302.0f, 1000.0f};
constexpr Vector2 kOnRight{732.0f, 960.0f};
constexpr Vector2 kOnMiddle{540.0f, 960.0f};
constexpr Vector2 kOnNothing{540.0f, 1700.0f};

INSTANTIATE_TEST_SUITE_P(
    Ui, UiTapTest,
    ::testing::Values(
        TapCase{"TapOnA", kLeft, Shown::Yes, kRight, Shown::Yes, kOnLeft, kOnLeft, false, 1, 0},
        TapCase{"TapOnB", kLeft, Shown::Yes, kRight, Shown::Yes, kOnRight, kOnRight, false, 0, 1},
        TapCase{"ReleasedElsewhereOnA", kLeft, Shown::Yes, kRight, Shown::Yes, kOnLeft, kOnLeftEdge, false, 1,
                0},
        TapCase{"TapBetweenFrames", kLeft, Shown::Yes, kRight, Shown::Yes, kOnLeft, kOnLeft, true, 1, 0},
        TapCase{"PressOnAReleaseOnB", kLeft, Shown::Yes, kRight, Shown::Yes, kOnLeft, kOnRight, false, 0, 0},
        TapCase{"PressOnNothingReleaseOnA", kLeft, Shown::Yes, kRight, Shown::Yes, kOnNothing, kOnLeft, false,
                0, 0},
        TapCase{"PressOnAReleaseOnNothing", kLeft, Shown::Yes, kRight, Shown::Yes, kOnLeft, kOnNothing, false,
                0, 0},
        TapCase{"HiddenA", kLeft, Shown::Hidden, kRight, Shown::Yes, kOnLeft, kOnLeft, false, 0, 0},
        TapCase{"GreyedOutA", kLeft, Shown::GreyedOut, kRight, Shown::Yes, kOnLeft, kOnLeft, false, 0, 0},
        // Overlapping: the one made later is drawn on top and takes the tap.
        TapCase{"OverlapLaterWins", kMiddle, Shown::Yes, kMiddle, Shown::Yes, kOnMiddle, kOnMiddle, false, 0,
                1},
        TapCase{"OverlapLaterHidden", kMiddle, Shown::Yes, kMiddle, Shown::Hidden, kOnMiddle, kOnMiddle,
                false, 1, 0},
        // A greyed-out button still covers what lies under it.
        TapCase{"OverlapLaterGreyedOut", kMiddle, Shown::Yes, kMiddle, Shown::GreyedOut, kOnMiddle, kOnMiddle,
                false, 0, 0}),
    [](const ::testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

TEST_F(UiTest, ClickRunsTheHandlersInOrderOnlyWhenTheButtonIsInteractableAndShown) {
    std::vector<std::string> heard;
    int clicks = 0;
    UiButton& button = AddButton("Play", {}, {96.0f, 96.0f}, clicks);
    button.onClick.Add([&] { heard.push_back("sound"); });
    button.onClick.Add([&] { heard.push_back("open"); });

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"sound", "open"}));
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    button.gameObject().SetActive(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiTest, AButtonMayDestroyItselfFromItsOwnClick) {
    // A popup's close button takes the popup, and so itself, down at once; its other handlers
    // subscribed before the tap still run.
    int clicks = 0;
    bool closed = false;
    UiButton& close = AddButton("Close", {}, {96.0f, 96.0f}, clicks);
    SceneObject& popup = close.gameObject();
    close.onClick.Add([&] { close.scene().DestroyImmediate(popup); });
    close.onClick.Add([&] { closed = true; });
    engine.Frame();
    Press(kOnMiddle);
    Release(kOnMiddle);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(scene().FindObject("Close"), nullptr);
    Press(kOnMiddle);
    Release(kOnMiddle);
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------------------------
// Whether the pointer is over the UI

struct OverCase {
    const char* name;
    std::function<void(Scene&)> build;  // elements at the origin, a unit square
    bool over;
    friend void PrintTo(const OverCase& c, std::ostream* out) { *out << c.name; }
};

class UiOverTest : public UiTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(UiOverTest, OnlyElementsThatTakeThePointerCount) {
    const OverCase& c = GetParam();
    c.build(scene());
    EXPECT_EQ(UiEventSystem::IsPointerOverUI(scene(), kOnMiddle), c.over);
    EXPECT_FALSE(UiEventSystem::IsPointerOverUI(scene(), kOnNothing));
}

SceneObject& Element(Scene& s, const char* name) {
    SceneObject& o = s.CreateObject(name);
    o.AddComponent<UiRect>().sizeDelta = {96.0f, 96.0f};
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiOverTest,
    ::testing::Values(
        OverCase{"Image", [](Scene& s) { Element(s, "Image").AddComponent<UiImage>(); }, true},
        OverCase{"ImageNotARaycastTarget",
                 [](Scene& s) { Element(s, "Image").AddComponent<UiImage>().raycastTarget = false; }, false},
        OverCase{"DisabledImage",
                 [](Scene& s) { Element(s, "Image").AddComponent<UiImage>().enabled = false; }, false},
        OverCase{"HiddenImage",
                 [](Scene& s) {
                     SceneObject& o = Element(s, "Image");
                     o.AddComponent<UiImage>();
                     o.SetActive(false);
                 },
                 false},
        OverCase{"Text", [](Scene& s) { Element(s, "Label").AddComponent<UiText>().text = "Level 3"; },
                 false},
        OverCase{"TextAsRaycastTarget",
                 [](Scene& s) { Element(s, "Label").AddComponent<UiText>().raycastTarget = true; }, true},
        OverCase{"ButtonOnANonTargetImage",
                 [](Scene& s) {
                     SceneObject& o = Element(s, "Button");
                     o.AddComponent<UiImage>().raycastTarget = false;
                     o.AddComponent<engine::UiButtonImpl>();
                 },
                 true},
        OverCase{"RectAlone", [](Scene& s) { Element(s, "Spacer"); }, false},
        // A later element that takes the pointer is found behind earlier ones that do not.
        OverCase{"TargetBehindNonTargets",
                 [](Scene& s) {
                     Element(s, "Glow").AddComponent<UiImage>().raycastTarget = false;
                     Element(s, "Label").AddComponent<UiText>();
                     Element(s, "Frame").AddComponent<UiImage>();
                 },
                 true}),
    [](const ::testing::TestParamInfo<OverCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Layers and lists

TEST_F(UiTest, ARectHungFromItsTopEdgeGrowsDownwards) {
    auto& rect = *Element(scene(), "Window").GetComponent<UiRect>();
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {96.0f, 192.0f};  // 1 by 2 units below the origin
    for (const auto& [world, inside] : std::vector<std::pair<Vector2, bool>>{{{0.0f, -0.1f}, true},
                                                                             {{0.0f, -1.9f}, true},
                                                                             {{0.0f, 0.1f}, false},
                                                                             {{0.0f, -2.1f}, false},
                                                                             {{0.45f, -1.0f}, true},
                                                                             {{0.55f, -1.0f}, false}}) {
        SCOPED_TRACE(::testing::Message() << "(" << world.x << ", " << world.y << ")");
        EXPECT_EQ(rect.Contains(world), inside);
    }
}

TEST_F(UiTest, TheElementDrawnOnTopTakesTheTapInHierarchyOrder) {
    int playClicks = 0;
    int lateClicks = 0;
    SceneObject& panel = scene().CreateObject("Panel");
    UiButton& play = AddButton("Play", {}, {96.0f, 96.0f}, playClicks);
    // A picture on the button, drawn over it, passes the tap on to it.
    SceneObject& icon = Element(scene(), "Icon");
    icon.transform().SetParent(&play.transform(), false);
    icon.AddComponent<UiImage>();
    // A popup's backdrop covers everything before it.
    SceneObject& popup = Element(scene(), "Popup");
    popup.AddComponent<UiImage>();
    popup.SetActive(false);
    // Made last, but inside the first panel: drawn under the others.
    UiButton& late = AddButton("Late", {}, {96.0f, 96.0f}, lateClicks);
    late.transform().SetParent(&panel.transform(), true);
    engine.Frame();

    Press(kOnMiddle);
    Release(kOnMiddle);
    EXPECT_EQ(playClicks, 1) << "through its icon, on top of the later button";
    EXPECT_EQ(lateClicks, 0);
    popup.SetActive(true);
    Press(kOnMiddle);
    Release(kOnMiddle);
    EXPECT_EQ(playClicks + lateClicks, 1) << "the backdrop takes the tap";
    EXPECT_TRUE(UiEventSystem::IsPointerOverUI(scene(), kOnMiddle));
    popup.SetActive(false);
    play.gameObject().SetActive(false);
    Press(kOnMiddle);
    Release(kOnMiddle);
    EXPECT_EQ(lateClicks, 1);
}

TEST_F(UiTest, AnElementIsCoveredOnlyByOneDrawnOverAllOfIt) {
    int clicks = 0;
    UiButton& button = AddButton("Button", {}, {96.0f, 96.0f}, clicks);
    SceneObject& icon = Element(scene(), "Icon");  // its own picture covers it and passes taps on
    icon.transform().SetParent(&button.transform(), false);
    icon.AddComponent<UiImage>();
    SceneObject& half = scene().CreateObject("Half");  // over the right half only
    half.transform().SetPosition({0.5f, 0.0f, 0.0f});
    half.AddComponent<UiRect>().sizeDelta = {48.0f, 96.0f};
    half.AddComponent<UiImage>();
    SceneObject& label = Element(scene(), "Label");  // over all of it, but takes no pointer
    label.AddComponent<UiText>();
    engine.Frame();
    EXPECT_FALSE(UiEventSystem::IsCovered(scene(), button.gameObject()));

    SceneObject& backdrop = Element(scene(), "Backdrop");
    backdrop.AddComponent<UiImage>();
    EXPECT_TRUE(UiEventSystem::IsCovered(scene(), button.gameObject()));
    EXPECT_FALSE(UiEventSystem::IsCovered(scene(), backdrop)) << "nothing is drawn over the backdrop";
    backdrop.SetActive(false);
    EXPECT_FALSE(UiEventSystem::IsCovered(scene(), button.gameObject()))
        << "a hidden backdrop covers nothing";
}

// A list as the screens build one: a window hanging from (0, 2) world units, 96 pixels wide,
// showing a column of ten buttons 96 pixels apart.
class UiListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SceneObject& view = scene().CreateObject("ScrollView");
        view.transform().SetPosition({0.0f, 2.0f, 0.0f});
        window = &view.AddComponent<UiRect>();
        window->pivot = {0.5f, 1.0f};
        window->sizeDelta = {96.0f, 0.0f};
        SceneObject& holder = scene().CreateObject("Content", &view.transform());
        content = &holder.AddComponent<UiRect>();
        holder.AddComponent<engine::UiColumn>().spacing = 96.0f;
        view.AddComponent<engine::UiScrollViewImpl>().content = platform::RefTo(*content);
        clicks.assign(10, 0);
        for (int i = 0; i < 10; ++i)
            AddButton("Item", {}, {96.0f, 96.0f}, clicks[static_cast<std::size_t>(i)])
                .transform()
                .SetParent(&holder.transform(), false);
        engine.Frame();
    }
    // The screen pixel of the centre of row `row` as laid out now.
    Vector2 Row(int row) {
        const Vector3 at = content->transform().GetChild(static_cast<std::size_t>(row)).position();
        return UiEventSystem::WorldToScreen(scene(), at);
    }

    UiRect* window = nullptr;
    UiRect* content = nullptr;
    std::vector<int> clicks;
};

TEST_F(UiListTest, RowsStackDownFromTheTopAndOnlyThoseInTheOpenWindowTakeTaps) {
    EXPECT_TRUE(Near(content->transform().GetChild(0).position(), {0.0f, 1.5f, 0.0f}));
    EXPECT_TRUE(Near(content->transform().GetChild(3).position(), {0.0f, -1.5f, 0.0f}));
    EXPECT_EQ(content->sizeDelta.y, 960.0f);

    // Closed: nothing in it takes the pointer.
    EXPECT_FALSE(UiEventSystem::IsPointerOverUI(scene(), Row(0)));
    Press(Row(0));
    Release(Row(0));
    EXPECT_EQ(clicks[0], 0);

    // Open three rows high: the first three take taps, the fourth is below the window.
    window->sizeDelta.y = 288.0f;
    Press(Row(2));
    Release(Row(2));
    EXPECT_EQ(clicks[2], 1);
    Press(Row(3));
    Release(Row(3));
    EXPECT_EQ(clicks[3], 0);
}

TEST_F(UiListTest, DraggingScrollsWithinTheContentAndClicksNothing) {
    window->sizeDelta.y = 288.0f;
    const Vector2 start = Row(1);
    Press(start);
    platform.input.PointerMove({start.x, start.y + 96.0f * 2.0f});  // two rows up
    engine.Frame();
    Release({start.x, start.y + 96.0f * 2.0f});
    EXPECT_TRUE(Near2(content->anchoredPosition(), {0.0f, 192.0f}));
    EXPECT_EQ(clicks[1], 0) << "a drag is not a tap";
    Press(Row(4));
    Release(Row(4));
    EXPECT_EQ(clicks[4], 1) << "the row scrolled into the window takes taps";

    // Pushed far up: it stops with the last row at the window's bottom; pulled far down, at the top.
    Press(Row(4));
    platform.input.PointerMove({start.x, start.y + 96.0f * 40.0f});
    engine.Frame();
    Release({start.x, start.y + 96.0f * 40.0f});
    EXPECT_TRUE(Near2(content->anchoredPosition(), {0.0f, 960.0f - 288.0f}));
    Press(Row(9));
    platform.input.PointerMove({start.x, -2000.0f});
    engine.Frame();
    Release({start.x, -2000.0f});
    EXPECT_TRUE(Near2(content->anchoredPosition(), {0.0f, 0.0f}));
}

TEST_F(UiTest, AnAnimationCallsItsEventsOnTimeLoopsAndStartsAgainWhenShown) {
    platform.clock.SetRate(8.0);  // frames of 0.125 s: event times fall on frame ends
    SceneObject& label = scene().CreateObject("Label");
    auto& animation = label.AddComponent<engine::UiAnimation>();
    std::string heard;
    animation.events = {
        {0.0f, [&] { heard += 'A'; }}, {0.25f, [&] { heard += 'B'; }}, {0.5f, [&] { heard += 'C'; }}};
    animation.length = 0.75f;
    const auto run = [&](int frames) {
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            engine.Frame();
            seen += heard.empty() ? std::string(".") : std::exchange(heard, {});
        }
        return seen;
    };
    // A is due at once and heard at the first frame's end; each loop then starts at 0.75 s.
    EXPECT_EQ(run(12), "AB.C.A.B.C.A");
    label.SetActive(false);
    EXPECT_EQ(run(2), "..");
    label.SetActive(true);
    EXPECT_EQ(run(2), "AB") << "from the start again";

    // Long frames (a third of a second, the longest the engine steps) call every event they pass,
    // in order, also across the loop's end.
    label.SetActive(false);
    label.SetActive(true);
    platform.clock.SetRate(3.0);
    EXPECT_EQ(run(3), "ABCAB");
}

// ---------------------------------------------------------------------------------------------
// Signals

TEST(Signal, HandlersRunInOrderAndOneAddedDuringARaiseHearsOnlyTheNextRaise) {
    platform::Signal<int> signal;
    std::vector<std::string> heard;
    signal.Add([&signal, &heard](int n) {
        heard.push_back("a" + std::to_string(n));
        // Enough new handlers to move the list while this one is still running.
        if (n == 1)
            for (int i = 0; i < 8; ++i)
                signal.Add([&heard, i](int m) {
                    if (i == 0) heard.push_back("late" + std::to_string(m));
                });
        heard.push_back("a" + std::to_string(n) + " done");
    });
    signal.Add([&heard](int n) { heard.push_back("b" + std::to_string(n)); });

    signal.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "a1 done", "b1"}));
    heard.clear();
    signal.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "a2 done", "b2", "late2"}));
    EXPECT_EQ(signal.size(), 10u);
}

TEST(Signal, ARaiseCallsEveryoneSubscribedAtItsStartWhateverTheHandlersDo) {
    std::vector<std::string> heard;

    // Cleared by its first handler: the rest of this raise still runs, the next raises nobody.
    platform::Signal<> cleared;
    cleared.Add([&] {
        cleared.Clear();
        heard.push_back("first");
    });
    cleared.Add([&] { heard.push_back("second"); });
    cleared.Raise();
    cleared.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(cleared.size(), 0u);

    // Destroyed with its owner by its first handler.
    heard.clear();
    auto owned = std::make_unique<platform::Signal<>>();
    owned->Add([&] {
        owned.reset();
        heard.push_back("closing");
    });
    owned->Add([&] { heard.push_back("closed"); });
    owned->Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"closing", "closed"}));
}

}  // namespace
