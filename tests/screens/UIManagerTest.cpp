/*
 * Drives the UIManager of a fresh MenuWorld and checks which screens are active and how the world
 * sprites are scaled. The screen tests share one fixed order of six screens: SetShown puts the
 * world in a known state, a switch from kSwitches runs, and Shown reads the state back for
 * comparison. The sprite tests set up display, camera and sprite, let the first frame fit the
 * background and the steam, then compare local scales with figures worked out from the visible
 * area. ChangeBGGameplay is called after that first frame to see what a new sprite refits.
 */
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/Vector3.h"
#include "tests/screens/MenuWorld.h"

namespace {

using menutest::MenuWorld;

// Which of the six screens are active, in the screen manager's order.
std::vector<bool> Shown(const MenuWorld& w) {
    std::vector<bool> out;
    for (const platform::Component* screen : std::vector<const platform::Component*>{
             w.menu, w.selectDrink, w.gameplayPanel, w.diy, w.listWater, w.shake})
        out.push_back(screen->gameObject().activeSelf());
    return out;
}

// Takes its flags in the same order as Shown, so a vector read from one can be given to the other.
// It needs six entries, since the loop runs over the screens and not over the flags.
void SetShown(MenuWorld& w, const std::vector<bool>& shown) {
    std::vector<platform::Component*> screens{w.menu, w.selectDrink, w.gameplayPanel,
                                              w.diy,  w.listWater,   w.shake};
    for (std::size_t i = 0; i < screens.size(); ++i) screens[i]->gameObject().SetActive(shown[i]);
}

struct Switch {
    const char* name;
    std::function<void(UIManager&)> call;
    std::size_t screen;  // index in Shown()
    bool active;         // the screen's state afterwards
};

// Index 3, the DIY screen, has no row because its call changes nothing and has a test of its own.
// A new row needs the index its screen has in Shown, or the wrong flag is compared.
const std::vector<Switch> kSwitches = {
    {"ActiveMainPanel", [](UIManager& ui) { ui.ActiveMainPanel(); }, 0, true},
    {"ActiveSelectDrinkPanel", [](UIManager& ui) { ui.ActiveSelectDrinkPanel(); }, 1, true},
    {"ActiveGameplayPanel", [](UIManager& ui) { ui.ActiveGameplayPanel(); }, 2, true},
    {"ActiveListWaterPanel(true)", [](UIManager& ui) { ui.ActiveListWaterPanel(true); }, 4, true},
    {"ActiveListWaterPanel(false)", [](UIManager& ui) { ui.ActiveListWaterPanel(false); }, 4, false},
    {"ActiveShakePanel", [](UIManager& ui) { ui.ActiveShakePanel(); }, 5, true},
};

TEST(UIManagerTest, EachSwitchSetsItsOwnScreenAndLeavesEveryOtherAsItWas) {
    for (const Switch& sw : kSwitches) {
        SCOPED_TRACE(sw.name);
        // From every other screen hidden and from every other screen shown: nothing here hides
        // a screen that asked for a switch, nor shows one it did not ask for.
        for (const bool others : {false, true}) {
            MenuWorld w;
            w.Start();
            std::vector<bool> expected(6, others);
            // The screen under test starts in the opposite state, so a call that did nothing would
            // fail. For ActiveListWaterPanel(false) screen 4 starts shown and must end hidden.
            expected[sw.screen] = !sw.active;
            SetShown(w, expected);
            expected[sw.screen] = sw.active;

            sw.call(*w.ui);

            EXPECT_EQ(Shown(w), expected) << "other screens " << (others ? "shown" : "hidden");
        }
    }
}

TEST(UIManagerTest, ActiveDIYPanelChangesNothing) {
    MenuWorld w;
    w.Start();
    const std::vector<bool> before{false, true, false, false, true, false};
    SetShown(w, before);
    // Marked after SetShown, so that what the setup itself caused is not counted against the call.
    const std::size_t mark = w.Mark();

    w.ui->ActiveDIYPanel();

    EXPECT_EQ(Shown(w), before);
    EXPECT_EQ(w.Since(mark, {""}), std::vector<std::string>{}) << "no screen heard anything";
}

TEST(UIManagerTest, SwitchesToUnsetScreensDoNothing) {
    MenuWorld w;
    w.Start();
    // Only the manager's references are cleared. The world's own pointers still reach the screens,
    // which lets Shown compare them afterwards.
    w.ui->mainPanel.reset();
    w.ui->selectDrinkPanel.reset();
    w.ui->gameplayPanel.reset();
    w.ui->listWaterPanel.reset();
    w.ui->shakePanel.reset();
    const std::vector<bool> before = Shown(w);

    for (const Switch& sw : kSwitches) sw.call(*w.ui);

    EXPECT_EQ(Shown(w), before);
}

// The view is twice orthographicSize high and that height times width / height wide. The expected
// scale is view over sprite, with 0.001 added to x only: 720 x 1600 at size 10 shows 9 x 20 units,
// so a 10 x 20 sprite gets 0.9 + 0.001 and 1.
struct Display {
    int width;
    int height;
    float orthographicSize;
    float spriteWidth;
    float spriteHeight;
    platform::Vector3 scale;
};

TEST(UIManagerTest, TheBackgroundCoversTheViewInHeightAndAHairMoreInWidth) {
    const std::vector<Display> displays = {
        // The reference display: the picture is a little narrower than the view.
        {1080, 1920, 10.0f, 10.8f, 19.2f, {1.0426666f, 1.0416667f, 1.0f}},
        // A taller phone shows less width.
        {720, 1600, 10.0f, 10.0f, 20.0f, {0.901f, 1.0f, 1.0f}},
        // A tablet, and a camera that shows less.
        {1536, 2048, 5.0f, 7.5f, 10.0f, {1.001f, 1.0f, 1.0f}},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(std::to_string(d.width) + "x" + std::to_string(d.height));
        MenuWorld w;
        // Screen size, sprite and camera size must all be in place before the first frame, because
        // the fit happens there and not in Load.
        w.game.platform.device.SetScreen(d.width, d.height);
        w.bgSprite = MenuWorld::Sprite("BG/BG1", d.spriteWidth, d.spriteHeight);
        w.Load();
        w.camera->orthographicSize = d.orthographicSize;
        // Whatever scale the scene gave it: the sprite's own bounds decide.
        w.bgGameplay->transform().SetLocalScale({3.0f, 0.5f, 7.0f});

        w.game.Frames(1);

        const platform::Vector3 scale = w.bgGameplay->transform().localScale();
        EXPECT_FLOAT_EQ(scale.x, d.scale.x);
        EXPECT_FLOAT_EQ(scale.y, d.scale.y);
        // The scene gave z a 7, so an exact 1 shows that the fit replaces the old scale instead of
        // multiplying it.
        EXPECT_EQ(scale.z, 1.0f);
    }
}

TEST(UIManagerTest, StartFitsTheBackgroundAndTheSteamToTheirOwnSprites) {
    MenuWorld w;
    w.Load();
    EXPECT_EQ(w.bgGameplay->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}))
        << "fitted before the first frame, not when created";

    w.game.Frames(1);

    EXPECT_FLOAT_EQ(w.bgGameplay->transform().localScale().x, 1.0426666f);
    EXPECT_FLOAT_EQ(w.bgGameplay->transform().localScale().y, 1.0416667f);
    // Steam of 12 x 6 units: 11.25 / 12 + 0.001 wide, 20 / 6 high.
    EXPECT_FLOAT_EQ(w.steam->transform().localScale().x, 0.9385f);
    EXPECT_FLOAT_EQ(w.steam->transform().localScale().y, 3.3333333f);
    EXPECT_EQ(w.steam->transform().localScale().z, 1.0f);
}

TEST(UIManagerTest, ChangeBGGameplaySetsEverySetImageAndTheWorldBackgroundAndRefitsOnlyIt) {
    MenuWorld w;
    w.Start();
    const platform::Vector3 steamScale = w.steam->transform().localScale();
    // An unset image ahead of the set ones.
    w.ui->listBGGameplay.insert(w.ui->listBGGameplay.begin(), platform::Ref<platform::UiImage>());
    // The reference view is 11.25 x 20 units, so this sprite needs 11.25 / 11.25 + 0.001 across
    // and 20 / 10 up.
    const platform::SpriteRef wide = MenuWorld::Sprite("BG/BG4", 11.25f, 10.0f);

    w.ui->ChangeBGGameplay(wide);

    for (const platform::UiImage* image : w.bgImages) EXPECT_EQ(image->sprite, wide);
    EXPECT_EQ(w.bgGameplay->sprite, wide);
    EXPECT_FLOAT_EQ(w.bgGameplay->transform().localScale().x, 1.001f);
    EXPECT_FLOAT_EQ(w.bgGameplay->transform().localScale().y, 2.0f);
    EXPECT_EQ(w.steam->transform().localScale(), steamScale) << "the steam is fitted once only";
}

TEST(UIManagerTest, ChangeBGGameplayWithoutImagesStillSetsAndFitsTheWorldBackground) {
    MenuWorld w;
    w.Start();
    // The world background does not depend on the list: with no image to set it must still get the
    // sprite and the new scale.
    w.ui->listBGGameplay.clear();
    const platform::SpriteRef wide = MenuWorld::Sprite("BG/BG4", 11.25f, 10.0f);

    w.ui->ChangeBGGameplay(wide);

    EXPECT_EQ(w.bgGameplay->sprite, wide);
    EXPECT_FLOAT_EQ(w.bgGameplay->transform().localScale().x, 1.001f);
    EXPECT_FLOAT_EQ(w.bgGameplay->transform().localScale().y, 2.0f);
}

TEST(UIManagerTest, NothingIsFittedWithoutACameraOrASprite) {
    {
        SCOPED_TRACE("no camera");
        MenuWorld w;
        // Set before Start, as the fit runs during it; an untouched scale of 1 on each axis means
        // that no fit took place.
        w.withCamera = false;
        w.Start();
        EXPECT_EQ(w.bgGameplay->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(w.steam->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));
    }
    {
        SCOPED_TRACE("no sprite");
        MenuWorld w;
        w.bgSprite = nullptr;
        w.Start();
        EXPECT_EQ(w.bgGameplay->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));
        EXPECT_NE(w.steam->transform().localScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}))
            << "the steam is fitted all the same";
    }
    {
        SCOPED_TRACE("no background");
        MenuWorld w;
        w.Start();
        // Cleared after Start, so only ChangeBGGameplay meets the unset reference. The images must
        // still change, while the renderer, reached through the world's pointer, keeps its earlier
        // sprite.
        w.ui->bgGameplay.reset();
        const platform::SpriteRef wide = MenuWorld::Sprite("BG/BG4", 11.25f, 10.0f);
        w.ui->ChangeBGGameplay(wide);
        for (const platform::UiImage* image : w.bgImages) EXPECT_EQ(image->sprite, wide);
        EXPECT_NE(w.bgGameplay->sprite, wide);
    }
}

}  // namespace
