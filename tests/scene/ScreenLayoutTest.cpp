#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"
#include "screens/ButtonToppingGameplay.h"
#include "screens/GameplayPanel.h"
#include "screens/PopupUnlockToppings.h"
#include "screens/UIManager.h"
#include "tests/support/SceneGame.h"

namespace {

// Where a UI element stands in the world: the bounds of its rectangle as its transforms place it.
struct Box {
    float left;
    float bottom;
    float right;
    float top;

    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool Inside(const Box& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

Box BoxOf(const platform::SceneObject& o) {
    const auto* rect = o.GetComponent<platform::UiRect>();
    EXPECT_NE(rect, nullptr) << o.name() << " is no UI element";
    if (rect == nullptr) return {};
    const float w = rect->sizeDelta.x / platform::kCanvasPixelsPerUnit;
    const float h = rect->sizeDelta.y / platform::kCanvasPixelsPerUnit;
    const float left = -w * rect->pivot.x;
    const float bottom = -h * rect->pivot.y;
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const float x : {left, left + w})
        for (const float y : {bottom, bottom + h}) {
            const platform::Vector3 at = o.transform().TransformPoint({x, y, 0.0f});
            box = {std::min(box.left, at.x), std::min(box.bottom, at.y), std::max(box.right, at.x),
                   std::max(box.top, at.y)};
        }
    return box;
}

const platform::SceneObject& Child(const platform::SceneObject& parent, const std::string& name) {
    const platform::Transform& t = parent.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i).gameObject().name() == name) return t.GetChild(i).gameObject();
    ADD_FAILURE() << parent.name() << " has no " << name;
    return parent;
}

// The shipped game's gameplay screen on the headless engine, shown as the drink screens show it:
// what its texts and hints cover, against the lists, buttons and pictures beside them.
class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.platform.clock.SetRate(8.0);
        game.definition.parts.loadingScreen = false;
        game.Build();
        panel = game.built.screens->gameplayPanel.get();
        ASSERT_NE(panel, nullptr);
        game.built.screens->ActiveGameplayPanel();
        game.Frames(1);
    }
    // Opens the lists and lets them finish opening.
    void OpenLists() {
        panel->ViewTopping(true);
        panel->ViewBG(true);
        game.Frames(8);
    }
    Box ToppingList() const { return BoxOf(panel->scrollviewTopping->gameObject()); }
    Box BackgroundList() const { return BoxOf(panel->scrollviewBG->gameObject()); }

    SceneGame game;
    GameplayPanel* panel = nullptr;
};

// The prompt for another drink shows over the finished cup with either list open beside it.
TEST_F(ScreenLayoutTest, TheShakePromptStandsBetweenTheOpenLists) {
    OpenLists();
    platform::SceneObject& prompt = *panel->shakeToFillImage.get();
    prompt.SetActive(true);
    for (const char* part : {"Phone", "Text"}) {
        const Box box = BoxOf(Child(prompt, part));
        EXPECT_FALSE(box.Overlaps(ToppingList())) << part << " " << box << " and " << ToppingList();
        EXPECT_FALSE(box.Overlaps(BackgroundList())) << part << " " << box << " and " << BackgroundList();
    }
}

// The shake screen's text, over the gameplay screen at the end of a DIY drink, keeps between the
// lists under its backdrop.
TEST_F(ScreenLayoutTest, TheShakeScreensTextStandsBetweenTheOpenLists) {
    OpenLists();
    game.built.screens->ActiveShakePanel();
    game.Frames(1);
    const platform::SceneObject* shake = game.scene().FindObject("ShakePanel");
    ASSERT_TRUE(shake != nullptr && shake->activeInHierarchy());
    const Box text = BoxOf(Child(*shake, "Text"));
    EXPECT_FALSE(text.Overlaps(ToppingList())) << text << " and " << ToppingList();
    EXPECT_FALSE(text.Overlaps(BackgroundList())) << text << " and " << BackgroundList();
}

// Once a DIY drink is poured the hand points at the first topping of the open list: it covers
// neither that topping nor the hint beside it, and the hint keeps clear of both lists.
TEST_F(ScreenLayoutTest, TheToppingHintAndItsHandKeepClearOfTheToppingsAndTheLists) {
    panel->ShowStep3();
    panel->ViewBG(true);
    game.Frames(8);
    const Box topping = BoxOf(panel->cacheIce->gameObject());
    ASSERT_TRUE(topping.Inside(ToppingList())) << "the first topping shows in the open list";
    const Box hand = BoxOf(Child(*panel->hand.get(), "Picture"));
    const Box hint = BoxOf(*panel->textStep3.get());
    EXPECT_FALSE(hand.Overlaps(topping)) << hand << " and " << topping;
    EXPECT_FALSE(hand.Overlaps(hint)) << hand << " and " << hint;
    EXPECT_FALSE(hint.Overlaps(ToppingList())) << hint << " and " << ToppingList();
    EXPECT_FALSE(hint.Overlaps(BackgroundList())) << hint << " and " << BackgroundList();
    // The hand stands where the scene's hint moved it, at the topping; its picture beside it.
    const platform::Vector3 at = panel->hand->transform().position();
    EXPECT_NEAR(at.x, panel->cacheIce->transform().position().x, 1e-4f);
    EXPECT_NEAR(at.y, panel->cacheIce->transform().position().y, 1e-4f);
}

// Each title of the unlock popup lies in the popup's window and ends before its close button.
TEST_F(ScreenLayoutTest, TheUnlockPopupsTitlesEndBeforeItsCloseButton) {
    PopupUnlockToppings& popup = *panel->popupUnlockToppings.get();
    popup.gameObject().SetActive(true);
    game.Frames(8);
    const Box window = BoxOf(popup.popup->gameObject());
    const Box close = BoxOf(popup.buttonX->gameObject());
    for (platform::SceneObject* part : {popup.topping.get(), popup.bg.get()}) {
        part->SetActive(true);
        const Box title = BoxOf(Child(*part, "Title"));
        EXPECT_FALSE(title.Overlaps(close)) << part->name() << " " << title << " and " << close;
        EXPECT_TRUE(title.Inside(window)) << part->name() << " " << title << " in " << window;
    }
}

}  // namespace
