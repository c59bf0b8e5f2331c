/*
 * Drives the gameplay screen of a headless scene through clicks, taps and frame steps, and checks
 * the widgets, the gameplay state and the timeline of service requests that result. A test usually
 * sets the stored unlocks first, then calls ShowScreen(), because the lists take their lock icons
 * from the store as the screen opens. Mark() is taken just before an action, so that Inters(),
 * Since() and IndexOf() see just what that action caused. Checks placed before the next Frames()
 * or RunFor() cover what happens at once; those after it cover the animations and first-frame
 * work.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "tests/screens/GameplayScreenFixture.h"

namespace gameplayscreentest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kOpen = GameplayPanel::LIST_OPEN_HEIGHT;

// Compares per axis with a tolerance, because world positions come out of chained float transforms
// and need not match bit for bit.
void ExpectAt(platform::Vector3 actual, platform::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Opens the screen with ActiveGameplayPanel() instead of ShowScreen(), which would also run a
// frame: the checks up to Frames(1) need the state between building the lists and the first frame.
TEST_F(GameplayScreenTest, TheListsAreBuiltOnceFromTheCatalogueWithTheLockIconsOfTheStore) {
    // Both stores must be written before the screen opens, since the lock icons are set while the
    // lists are built. An id between the commas is unlocked.
    game.scene().preferences().SetString(keys::KEY_DATA_TOPPING, ",1,4,");
    game.scene().preferences().SetString(keys::KEY_DATA_BG, ",0,1,3,4,6,9,");
    ui->ActiveGameplayPanel();

    ASSERT_EQ(panel->listButtonToppings.size(), static_cast<std::size_t>(kToppings));
    ASSERT_EQ(panel->listButtonBGs.size(), static_cast<std::size_t>(kBackgrounds));
    // Indexed by topping id: the stored ",1,4," leaves entries 1 and 4 false, and the other four
    // stay locked.
    const std::vector<bool> toppingLocked{true, false, true, true, false, true};
    for (int id = 0; id < kToppings; ++id) {
        SCOPED_TRACE("topping " + std::to_string(id));
        ButtonToppingGameplay& b = ToppingButton(id);
        EXPECT_EQ(b.id, id);
        EXPECT_EQ(Locked(b.iconLock), toppingLocked[static_cast<std::size_t>(id)]);
        EXPECT_EQ(b.transform().parent(), &contentTopping->transform());
        EXPECT_EQ(b.transform().localScale(), (platform::Vector3{1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(b.transform().localPosition().z, 0.0f);
        const std::string base = "Topping/Topping " + std::to_string(id);
        // For the topping without assets both sides are null, so this comparison alone would not
        // show that its prefab is absent; the separate check after the loop does.
        EXPECT_EQ(b.toppingPrefab, game.scene().resources().LoadTemplate(base + "/GameObject"));
        EXPECT_EQ(b.imageTopping->sprite, Asset(base + "/UI"));
    }
    EXPECT_EQ(panel->cacheIce, panel->listButtonToppings[0]);
    // An asset missing from the package leaves its button without it.
    EXPECT_EQ(ToppingButton(kToppingWithoutAssets).toppingPrefab, nullptr);

    // Background ids start at 1, so entry id - 1 belongs to background id: stored 3 clears entry
    // 2, and stored 9 clears entry 8. The stored 0 matches no button.
    const std::vector<bool> bgLocked{false, true, false, false, true, false, true, true, false, true};
    for (int id = 1; id <= kBackgrounds; ++id) {
        SCOPED_TRACE("background " + std::to_string(id));
        ButtonBGInGameplay& b = BGButton(id);
        EXPECT_EQ(b.id, id);
        EXPECT_EQ(Locked(b.iconLock), bgLocked[static_cast<std::size_t>(id - 1)]);
        EXPECT_EQ(b.transform().parent(), &contentBG->transform());
        EXPECT_EQ(b.transform().localScale(), (platform::Vector3{1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(b.transform().localPosition().z, 0.0f);
        EXPECT_EQ(b.sprite, Asset("BG/BG" + std::to_string(id)));
    }
    EXPECT_EQ(BGButton(kBackgroundWithoutAssets).sprite, nullptr);

    // The thumbnails and the list rectangles are set in the screen's first frame.
    EXPECT_EQ(BGButton(3).spriteDemo->sprite, nullptr);
    EXPECT_EQ(panel->rectTransScrollViewTopping, nullptr);
    Frames(1);
    EXPECT_EQ(BGButton(3).spriteDemo->sprite, Asset("BG/BG3"));
    EXPECT_EQ(panel->rectTransScrollViewTopping.get(), viewTopping);
    EXPECT_EQ(panel->rectTransScrollViewBG.get(), viewBG);

    // Showing the screen again builds nothing more.
    screen->SetActive(false);
    // The child counts would double here if opening the screen a second time filled the lists
    // again.
    ShowScreen();
    EXPECT_EQ(contentTopping->transform().childCount(), static_cast<std::size_t>(kToppings));
    EXPECT_EQ(contentBG->transform().childCount(), static_cast<std::size_t>(kBackgrounds));
}

// Tap() goes through pointer input and hit testing, unlike Click(), so this test also covers which
// element receives the touch.
TEST_F(GameplayScreenTest, ATapOnEmptySpaceTogglesTheControlsAndOtherTapsDoNot) {
    ShowScreen();
    ASSERT_TRUE(panelCanHide->activeInHierarchy());

    Tap(kEmptySpace);
    EXPECT_FALSE(panelCanHide->activeSelf());
    // The hidden buttons take no taps, so where they were is empty space now.
    Tap(buttonTopping->transform().position());
    EXPECT_TRUE(panelCanHide->activeSelf());
    EXPECT_FALSE(panel->isOpenViewTopping);

    // A tap on a button presses the button and leaves the group alone.
    Tap(buttonTopping->transform().position());
    // The group is still visible, which shows that one touch did not count both as a button press
    // and as a tap on empty space.
    EXPECT_TRUE(panelCanHide->activeSelf());
    EXPECT_TRUE(panel->isOpenViewTopping);

    // While the player holds a finger down to pour, no tap toggles.
    gameplay->isTouchAndFill = true;
    Tap(kEmptySpace);
    EXPECT_TRUE(panelCanHide->activeSelf());
    gameplay->isTouchAndFill = false;
    Tap(kEmptySpace);
    EXPECT_FALSE(panelCanHide->activeSelf());
}

// At 1/8 s a frame, half a second is four frames: the checks after 1, 3 and 4 frames fall at 0.25,
// 0.75 and 1.0 of the tween. The last one can compare exactly because the tween ends on a frame
// boundary.
TEST_F(GameplayScreenTest, EachPressOfAListButtonOpensOrClosesItsListOverHalfASecond) {
    ShowScreen();
    const float width = viewTopping->sizeDelta.x;
    // Taken after the screen is shown, so its own "GameplayPanel" request stays out of the list
    // checked below.
    const std::size_t mark = Mark();

    buttonTopping->Click();
    EXPECT_TRUE(panel->isOpenViewTopping);
    Frames(1);
    // The library's own ease on the game's clock.
    EXPECT_NEAR(viewTopping->sizeDelta.y, kOpen * platform::Evaluate(platform::kDefaultEase, 0.25f), 1e-3f);
    Frames(2);
    EXPECT_LT(viewTopping->sizeDelta.y, kOpen);
    Frames(1);
    EXPECT_EQ(viewTopping->sizeDelta.y, kOpen);
    EXPECT_EQ(viewTopping->sizeDelta.x, width);

    // The background list opens by itself and the topping list stays open.
    buttonBG->Click();
    RunFor(0.5f);
    EXPECT_EQ(viewBG->sizeDelta.y, kOpen);
    EXPECT_EQ(viewTopping->sizeDelta.y, kOpen);
    EXPECT_TRUE(panel->isOpenViewBG);

    buttonTopping->Click();
    EXPECT_FALSE(panel->isOpenViewTopping);
    RunFor(0.5f);
    EXPECT_EQ(viewTopping->sizeDelta.y, 0.0f);
    EXPECT_EQ(viewBG->sizeDelta.y, kOpen);
    // Three presses give three requests: the press that closes the topping list asks for an
    // interstitial just as the opening ones do.
    EXPECT_THAT(Inters(mark), ElementsAre("SelectTopping", "SelectBG", "SelectTopping"));

    // A stopped game clock stops the lists too.
    game.scene().SetTimeScale(0.0f);
    buttonTopping->Click();
    // Eight frames pass at time scale 0, twice the tween's length, yet the height stays 0. Once
    // the scale is back at 1, the same tween still needs its full half second.
    RunFor(1.0f);
    EXPECT_EQ(viewTopping->sizeDelta.y, 0.0f);
    game.scene().SetTimeScale(1.0f);
    RunFor(0.5f);
    EXPECT_EQ(viewTopping->sizeDelta.y, kOpen);
}

TEST_F(GameplayScreenTest, ShowingTheScreenRemovesTheBannerAndHidingItClosesEverything) {
    ads->ShowBannerBottom();
    Frames(1);
    ASSERT_TRUE(game.platform.services.adNetwork.bannerShown());
    // Hidden by hand so that the check after ShowScreen() proves that showing the screen brings
    // the controls back.
    panelCanHide->SetActive(false);
    std::size_t mark = Mark();

    ShowScreen();
    EXPECT_TRUE(panelCanHide->activeSelf());
    EXPECT_THAT(Inters(mark), ElementsAre("GameplayPanel"));
    EXPECT_FALSE(game.platform.services.adNetwork.bannerShown());

    buttonTopping->Click();
    buttonBG->Click();
    panel->ShowStep2();
    screenShakeHint->SetActive(true);
    RunFor(0.5f);
    mark = Mark();

    // Deactivating the object directly, without the Back button, shows that the cleanup belongs to
    // hiding the screen and holds whichever way it is hidden.
    screen->SetActive(false);
    EXPECT_FALSE(panel->isOpenViewTopping);
    EXPECT_FALSE(panel->isOpenViewBG);
    EXPECT_FALSE(screenShakeHint->activeSelf());
    EXPECT_FALSE(textStep2->activeSelf());
    EXPECT_TRUE(buttonTopping->gameObject().activeSelf());
    EXPECT_TRUE(buttonBG->gameObject().activeSelf());
    EXPECT_THAT(Since(mark, "ads_load_banner"), ElementsAre("ads_load_banner size=BANNER position=bottom"));
    EXPECT_THAT(Inters(mark), IsEmpty());
    // The lists finish closing while the screen is hidden.
    RunFor(0.5f);
    EXPECT_EQ(viewTopping->sizeDelta.y, 0.0f);
    EXPECT_EQ(viewBG->sizeDelta.y, 0.0f);
    EXPECT_TRUE(game.platform.services.adNetwork.bannerShown());
}

// One mode of play for BackTest: name becomes the suffix of the test's name, so it must be unique
// and alphanumeric, and normal selects the mode and the screen expected after Back.
struct BackCase {
    const char* name;
    bool normal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackTest : public GameplayScreenTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, BackEndsTheGameUnfinishedAndReturnsToTheScreenTheGameCameFrom) {
    const bool normal = GetParam().normal;
    ShowScreen();
    StartDrink(normal);
    // Puts something in the cup, so that the empty listTopping after Back shows a real clearing.
    // The assertion stops the test if this topping did not go in.
    ToppingButton(1).button->Click();
    ASSERT_EQ(gameplay->listTopping.size(), 1u);
    buttonTopping->Click();
    panel->ShowStep3();
    // The gameplay manager and the screen own separate shake hints; both are switched on because
    // Back has to clear both.
    gameplayShakeHint->SetActive(true);
    screenShakeHint->SetActive(true);
    const std::size_t mark = Mark();

    buttonBack->Click();

    EXPECT_EQ(selectDrink->activeSelf(), normal);
    EXPECT_EQ(listWater->activeSelf(), !normal);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(panel->isOpenViewTopping);
    EXPECT_FALSE(textStep3->activeSelf());
    EXPECT_FALSE(screenShakeHint->activeSelf());
    EXPECT_FALSE(gameplayShakeHint->activeSelf());
    EXPECT_TRUE(gameplay->endgame);
    EXPECT_TRUE(gameplay->listTopping.empty());
    // The interstitial is asked for first, the banner comes back as the screen goes, and the
    // drink is reported unfinished last.
    const int inter = IndexOf(mark, "inter BackToSelectDrink");
    const int banner = IndexOf(mark, "ads_load_banner");
    const int report = IndexOf(mark, "analytics_event event=End_Making_Boba");
    // IndexOf() gives -1 for a missing entry. With inter at 0 or more, the two comparisons that
    // follow also prove that the banner and the report were found.
    ASSERT_GE(inter, 0);
    EXPECT_GT(banner, inter);
    EXPECT_GT(report, banner);
    EXPECT_THAT(timeline[static_cast<std::size_t>(report)], ::testing::HasSubstr(" Complete=false "));
    // Back also closes the open topping list, but without the "SelectTopping" request that a press
    // of its button makes.
    EXPECT_THAT(Inters(mark), ElementsAre("BackToSelectDrink"));
}

INSTANTIATE_TEST_SUITE_P(Modes, BackTest, ::testing::Values(BackCase{"Normal", true}, BackCase{"Diy", false}),
                         [](const ::testing::TestParamInfo<BackCase>& c) { return c.param.name; });

// Calls the hint steps in the order of a drink: step 2 while pouring, step 3 for toppings, then
// the end. What one step leaves on screen is the starting point of the next.
TEST_F(GameplayScreenTest, TheStepHintsLeadThePlayerThroughADiyDrink) {
    ShowScreen();
    panel->ShowStep2();
    EXPECT_TRUE(textStep2->activeSelf());
    EXPECT_FALSE(buttonTopping->gameObject().activeSelf());
    EXPECT_FALSE(buttonBG->gameObject().activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    // The screen stands at (0.5, 1), off the world origin, so a hand left at the origin would fail
    // here.
    ExpectAt(hand->transform().position(), kScreenPosition);

    // The fill is done: the controls come back with the topping list open at its start.
    panel->SetPanelCanHide(false);
    // Scrolls the list away from its start; without this the later check for (0, 0) would pass
    // even if ShowStep3() never reset the scroll.
    contentTopping->GetComponent<platform::UiRect>()->SetAnchoredPosition({0.0f, 480.0f});
    panel->ShowStep3();
    EXPECT_TRUE(panelCanHide->activeSelf());
    EXPECT_FALSE(textStep2->activeSelf());
    EXPECT_TRUE(textStep3->activeSelf());
    EXPECT_TRUE(buttonTopping->gameObject().activeSelf());
    EXPECT_TRUE(buttonBG->gameObject().activeSelf());
    EXPECT_TRUE(panel->isOpenViewTopping);
    EXPECT_EQ(contentTopping->GetComponent<platform::UiRect>()->anchoredPosition(),
              (platform::Vector2{0.0f, 0.0f}));
    EXPECT_TRUE(hand->activeSelf());
    ExpectAt(hand->transform().position(), panel->cacheIce->transform().position());
    RunFor(0.5f);
    EXPECT_EQ(viewTopping->sizeDelta.y, kOpen);

    // The drink is finished: no hint text and no topping list button; the hand stays.
    panel->UnShowStep();
    panel->ActiveButtonSelectTopping(false);
    EXPECT_FALSE(textStep3->activeSelf());
    EXPECT_FALSE(buttonTopping->gameObject().activeSelf());
    EXPECT_TRUE(buttonBG->gameObject().activeSelf());
    EXPECT_FALSE(panel->isOpenViewTopping);
    EXPECT_TRUE(hand->activeSelf());
    RunFor(0.5f);
    EXPECT_EQ(viewTopping->sizeDelta.y, 0.0f);
    // Neither of the two calls above takes the hand away, so finishing the hints completely needs
    // this one as well.
    panel->HideHand();
    EXPECT_FALSE(hand->activeSelf());
}

// The list rectangles are looked up in the screen's first frame, so before that there is nothing
// to animate. The unchanged tween count and the flag still being true show that closing the list
// was skipped, while the texts and buttons were reset.
TEST_F(GameplayScreenTest, UnShowStepOnAScreenNeverShownResetsTheHintsAndAnimatesNothing) {
    // The main menu's Play resets the hints before the gameplay screen was ever shown.
    panel->isOpenViewTopping = true;
    textStep2->SetActive(true);
    buttonTopping->gameObject().SetActive(false);
    const std::size_t tweens = game.scene().tweens().running();

    panel->UnShowStep();

    EXPECT_FALSE(textStep2->activeSelf());
    EXPECT_TRUE(buttonTopping->gameObject().activeSelf());
    EXPECT_TRUE(panel->isOpenViewTopping);
    EXPECT_EQ(game.scene().tweens().running(), tweens);
    EXPECT_EQ(viewTopping->sizeDelta.y, 0.0f);
}

// StartDrink() comes before the clicks because toppings go into the cup during a drink;
// ShowStep3() brings up the hand, whose fate differs between the two clicks.
TEST_F(GameplayScreenTest, AnUnlockedToppingGoesIntoTheCupAndALockedOneOpensThePopup) {
    game.scene().preferences().SetString(keys::KEY_DATA_TOPPING, ",0,1,");
    ShowScreen();
    StartDrink(true);
    panel->ShowStep3();
    std::size_t mark = Mark();

    ToppingButton(2).button->Click();
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(popup->id, 2);
    EXPECT_TRUE(popup->isTopping);
    EXPECT_TRUE(gameplay->listTopping.empty());
    // A refused topping leaves the hint in place: the hand goes away once a topping really lands
    // in the cup.
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(Locked(ToppingButton(2).iconLock));
    EXPECT_THAT(Inters(mark), IsEmpty());

    // Topping 3 is unlocked after the list was built: its click reads the store and drops the lock.
    data->UnLockToppings(3);
    // The icon still shows the lock although the store has changed, which proves that the click
    // itself refreshes it.
    ASSERT_TRUE(Locked(ToppingButton(3).iconLock));
    mark = Mark();
    ToppingButton(3).button->Click();
    ASSERT_EQ(gameplay->listTopping.size(), 1u);
    EXPECT_THAT(gameplay->listTopping[0]->name(), ::testing::StartsWith("Topping 3"));
    // Counts are indexed by topping id, so one piece of topping 3 gives a 1 in the fourth place.
    EXPECT_EQ(gameplay->listCountTopping, (std::vector<int>{0, 0, 0, 1, 0, 0}));
    EXPECT_FALSE(Locked(ToppingButton(3).iconLock));
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_THAT(Inters(mark), ElementsAre("ButtonChangeTopping"));
}

// No drink is started, since changing the background does not depend on one. The stored unlocks
// are left at their defaults, under which background 2 is locked and background 6 is open.
TEST_F(GameplayScreenTest, AnUnlockedBackgroundReplacesTheBackgroundAndALockedOneOpensThePopup) {
    ShowScreen();
    std::size_t mark = Mark();

    BGButton(2).button->Click();
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(popup->id, 2);
    EXPECT_FALSE(popup->isTopping);
    // The locked click must leave the starting picture, background 1, untouched and ask for no
    // interstitial.
    EXPECT_EQ(background->sprite, Asset("BG/BG1"));
    EXPECT_THAT(Inters(mark), IsEmpty());

    mark = Mark();
    BGButton(6).button->Click();
    EXPECT_EQ(background->sprite, Asset("BG/BG6"));
    EXPECT_FALSE(Locked(BGButton(6).iconLock));
    EXPECT_THAT(Inters(mark), ElementsAre("ButtonChangeBG"));
}

}  // namespace
}  // namespace gameplayscreentest
