#include "scene/GameplayScreen.h"

#include <memory>
#include <type_traits>

#include "engine/UiButtonImpl.h"
#include "engine/UiColumn.h"
#include "engine/UiScrollViewImpl.h"
#include "platform/Resources.h"
#include "scene/GameScreens.h"
#include "screens/ButtonBGInGameplay.h"
#include "screens/ButtonToppingGameplay.h"
#include "screens/GameplayPanel.h"
#include "screens/PlayClickAudio.h"
#include "screens/PopupUnlockToppings.h"

namespace {

using Screen = DataManager::ScreenName;

constexpr float kUnit = platform::kCanvasPixelsPerUnit;
// Each button must stay lower than its list's slot or neighbours overlap: 140 in a slot of 160
// leaves 20 pixels, and 196 in a slot of 215 leaves 19.
constexpr platform::Vector2 kToppingButton{140.0f, 140.0f};
constexpr platform::Vector2 kBackgroundButton{110.0f, 196.0f};  // the display's proportions

// The lists hang in their columns from just below the buttons that open them.
constexpr float kListButtonY = 7.1f;
constexpr float kListTop = 6.2f;

// The hints show beside the open lists, in the room between them, two lines of their size.
constexpr UiBuilder::TextStyle kHint{56.0f, UiBuilder::kWhite, UiBuilder::kBrown};
constexpr float kListInnerEdge = GameplayScreen::kListX * kUnit - GameplayScreen::kListWidth / 2.0f;
constexpr float kHintLines = 150.0f;
constexpr float kHintHeight = 6.0f;

// The hand's picture points to the right, its fingertip level with the spot the hand is moved
// to, the whole picture left of a topping button standing there: it shows what to tap without
// covering it. In the upright art the fingertip is this share of the picture's width left of its
// middle, so turned it is that share of its height above the middle.
constexpr float kFingertipOffMiddle = 0.113f;
constexpr float kHandGap = 8.0f;

// One button of a list: its picture, the list button component and a padlock badge at its top
// right corner that lets taps through to the button.
template <class ListButton>
platform::TemplateRef ListButtonTemplate(const char* name, platform::Vector2 size, platform::SpriteRef lock) {
    // The template keeps this function and can run it after ListButtonTemplate has returned, so
    // size and lock are captured by value.
    return std::make_shared<const platform::Template>(name, [size, lock](platform::SceneObject& o) {
        o.AddComponent<platform::UiRect>().sizeDelta = size;
        auto& picture = o.AddComponent<platform::UiImage>();
        o.AddComponent<engine::UiButtonImpl>();
        o.AddComponent<PlayClickAudio>().screenName = Screen::Gameplay;
        auto& button = o.AddComponent<ListButton>();
        platform::SceneObject& corner = o.scene().CreateObject("IconLock", &o.transform());
        // The offset counts from the button's centre: on a 140 pixel button the badge's centre
        // lies 42 pixels right and up, 28 short of the edges. The division turns canvas pixels
        // into the units that positions use.
        corner.transform().SetLocalPosition({size.x * 0.3f / platform::kCanvasPixelsPerUnit,
                                             size.y * 0.3f / platform::kCanvasPixelsPerUnit, 0.0f});
        corner.AddComponent<platform::UiRect>();
        auto& icon = corner.AddComponent<platform::UiImage>();
        icon.sprite = lock;
        icon.raycastTarget = false;
        // The size comes from the sprite, so the sprite must be set first.
        icon.SetNativeSize();
        button.iconLock = platform::RefTo(icon);
        // The two button classes name their picture field differently. Only the branch for the
        // given class is compiled, so a third class would need a spriteDemo field or a branch of
        // its own.
        if constexpr (std::is_same_v<ListButton, ButtonToppingGameplay>)
            button.imageTopping = platform::RefTo(picture);
        else
            button.spriteDemo = platform::RefTo(picture);
    });
}

// A list window hanging from `at`, closed, with its content at the window's top.
struct List {
    platform::SceneObject* view;
    platform::SceneObject* content;
};

List MakeList(UiBuilder& ui, const char* name, platform::SceneObject& parent, platform::Vector3 at,
              float spacing) {
    platform::UiImage& window =
        ui.Image(name, parent, at, "UI/List/Window", {GameplayScreen::kListWidth, 0.0f}, true);
    platform::SceneObject& view = window.gameObject();
    // With the pivot on the top edge, a change of height moves the bottom edge alone, so the
    // window opens downwards from its button.
    view.GetComponent<platform::UiRect>()->pivot = {0.5f, 1.0f};
    platform::SceneObject& content = ui.Group("Content", &view);
    content.AddComponent<platform::UiRect>().sizeDelta = {GameplayScreen::kListWidth, 0.0f};
    content.AddComponent<engine::UiColumn>().spacing = spacing;
    view.AddComponent<engine::UiScrollViewImpl>().content =
        platform::RefTo(*content.GetComponent<platform::UiRect>());
    return {&view, &content};
}

}  // namespace

GameplayPanel& GameplayScreen::Build(UiBuilder& ui, platform::SceneObject& canvas) {
    // The screen's own position is where the hold-to-pour hint points: the middle of the cup.
    platform::SceneObject& screen = ui.Screen(GameScreens::Name(GameScreens::Gameplay), canvas, false);
    auto& panel = screen.AddComponent<GameplayPanel>();

    platform::SceneObject& controls = ui.Group("PanelCanHide", &screen);
    panel.panelCanHide = controls.ref();
    panel.buttonBackToSelectLevel = platform::RefTo(ui.Button(
        "ButtonBackToSelectLevel", controls, {-4.6f, 9.1f, 0.0f}, "UI/Icon/Back", Screen::Gameplay));
    BuildLists(ui, controls, panel);

    // The prompt shows over the finished cup, where the lists may be open beside it.
    platform::SceneObject& prompt = ui.Group("ShakeToFillImage", &screen, {0.0f, 4.0f, 0.0f}, false);
    ui.Image("Phone", prompt, {0.0f, 0.9f, 0.0f}, "UI/Shake/Phone");
    ui.Text("Text", prompt, {0.0f, -1.2f, 0.0f}, "Shake to make another one!", UiBuilder::kOverGame,
            {kBetweenLists, kHintLines});
    panel.shakeToFillImage = prompt.ref();

    BuildHints(ui, screen, panel);
    BuildPopup(ui, screen, panel);
    return panel;
}

void GameplayScreen::BuildLists(UiBuilder& ui, platform::SceneObject& controls, GameplayPanel& panel) {
    platform::UiButton& toppings = ui.Button("ButtonSelectTopping", controls, {kListX, kListButtonY, 0.0f},
                                             "UI/Button/Topping", Screen::Gameplay);
    platform::UiButton& backgrounds = ui.Button("ButtonSelectBG", controls, {-kListX, kListButtonY, 0.0f},
                                                "UI/Button/BG", Screen::Gameplay);
    panel.buttonSelectTopping = platform::RefTo(toppings);
    panel.buttonSelectBG = platform::RefTo(backgrounds);

    const platform::SpriteRef lock = ui.scene().resources().LoadSprite("UI/Icon/Lock");
    const List toppingList =
        MakeList(ui, "ScrollViewTopping", controls, {kListX, kListTop, 0.0f}, kToppingSpacing);
    panel.scrollviewTopping = toppingList.view->transform().ref();
    panel.contentParrent = toppingList.content->transform().ref();
    panel.prefabButtonTopping =
        ListButtonTemplate<ButtonToppingGameplay>("ButtonTopping", kToppingButton, lock);

    const List backgroundList =
        MakeList(ui, "ScrollViewBG", controls, {-kListX, kListTop, 0.0f}, kBackgroundSpacing);
    panel.scrollviewBG = backgroundList.view->transform().ref();
    panel.contentParrentBG = backgroundList.content->transform().ref();
    panel.prefabButtonBG = ListButtonTemplate<ButtonBGInGameplay>("ButtonBG", kBackgroundButton, lock);
}

void GameplayScreen::BuildHints(UiBuilder& ui, platform::SceneObject& screen, GameplayPanel& panel) {
    const platform::Vector2 handSize = ui.scene().resources().LoadSprite("UI/Hand")->size * kUnit;
    // Where the hand's picture stands from the spot it points at, turned to point right.
    const platform::Vector2 handAt{-(kToppingButton.x / 2.0f + kHandGap + handSize.y / 2.0f),
                                   -kFingertipOffMiddle * handSize.x};

    // Over the glass's rim, between the list buttons and the lists hanging from them: the pouring
    // hint shows alone and takes one line; the topping hint shows beside the open topping list,
    // where the hand points at its first topping, and takes two lines between the background
    // list and the hand.
    platform::SceneObject& step2 = ui.Text("TextStep2", screen, {0.0f, kHintHeight, 0.0f},
                                           "Hold your finger down to pour", kHint, {1000.0f, kHintLines})
                                       .gameObject();
    step2.SetActive(false);
    const float left = -kListInnerEdge + kClearance;
    const float right = kListX * kUnit + handAt.x - handSize.y / 2.0f - kClearance;
    platform::SceneObject& step3 =
        ui.Text("TextStep3", screen, {(left + right) / 2.0f / kUnit, kHintHeight, 0.0f},
                "Tap the toppings to drop them in", kHint, {right - left, kHintLines})
            .gameObject();
    step3.SetActive(false);
    panel.textStep2 = step2.ref();
    panel.textStep3 = step3.ref();

    // The hand points; it never takes a tap meant for what it points at.
    platform::SceneObject& hand = ui.Group("Hand", &screen, {}, false);
    platform::Transform& picture =
        ui.Image("Picture", hand, {handAt.x / kUnit, handAt.y / kUnit, 0.0f}, "UI/Hand")
            .gameObject()
            .transform();
    picture.SetLocalRotation(platform::Quaternion::AboutViewAxis(-90.0f));
    panel.hand = hand.ref();
}

void GameplayScreen::BuildPopup(UiBuilder& ui, platform::SceneObject& screen, GameplayPanel& panel) {
    platform::SceneObject& holder = ui.Group(GameScreens::Name(GameScreens::UnlockPopup), &screen, {}, false);
    auto& popup = holder.AddComponent<PopupUnlockToppings>();
    // The backdrop holds every tap while the popup is up.
    platform::UiImage& black = ui.Image("BgBlack", holder, {}, "UI/Popup/Black", true);
    black.alpha = 0.6f;
    popup.bgBlack = platform::RefTo(black);

    platform::SceneObject& window =
        ui.Image("Popup", holder, {0.0f, 0.5f, 0.0f}, "UI/Popup/Window", true).gameObject();
    popup.popup = window.transform().ref();
    platform::SceneObject& topping = ui.Group("Topping", &window);
    // The titles take the window's header, centred, in two lines where they need them, and end
    // before the close button at its top right corner.
    constexpr UiBuilder::TextStyle kTitle{50.0f, UiBuilder::kBrown, 0x00000000u};
    constexpr platform::Vector3 kCloseAt{3.4f, 3.9f, 0.0f};
    const float closeWidth = ui.scene().resources().LoadSprite("UI/Icon/Close")->size.x * kUnit;
    const platform::Vector2 titleArea{2.0f * (kCloseAt.x * kUnit - closeWidth / 2.0f - kClearance), 140.0f};
    ui.Text("Title", topping, {0.0f, 3.4f, 0.0f}, "Unlock this topping?", kTitle, titleArea);
    popup.iconTopping =
        platform::RefTo(ui.Image("IconTopping", topping, {0.0f, 0.8f, 0.0f}, "", {288.0f, 288.0f}));
    popup.topping = topping.ref();
    platform::SceneObject& background = ui.Group("BG", &window);
    ui.Text("Title", background, {0.0f, 3.4f, 0.0f}, "Unlock this background?", kTitle, titleArea);
    popup.iconBG = platform::RefTo(ui.Image("IconBG", background, {0.0f, 0.6f, 0.0f}, "", {216.0f, 384.0f}));
    popup.bg = background.ref();

    platform::UiButton& video =
        ui.Button("ButtonWatchVideo", window, {0.0f, -2.9f, 0.0f}, "UI/Button/WatchVideo", Screen::Gameplay);
    ui.Label(video, "Watch a video", 56.0f);
    popup.button = platform::RefTo(video);
    popup.buttonX =
        platform::RefTo(ui.Button("ButtonX", window, kCloseAt, "UI/Icon/Close", Screen::Gameplay));
    panel.popupUnlockToppings = platform::RefTo(popup);
}
