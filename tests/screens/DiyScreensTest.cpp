/*
 * Drives the liquid list and the DIY slots by tapping their buttons in a ScreensWorld and compares
 * what follows. A test loads its own world, shows a screen, and often clears the timeline, so that
 * the comparison covers just the tap under test. The timeline gathers screens shown and hidden,
 * stored values, analytics events and interstitial requests in one order. Tests that need a
 * special scene pass Load a callback that edits it before the screen is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "tests/screens/ScreensWorld.h"

namespace screenstest {
namespace {

// The liquids whose check mark shows.
std::vector<int> Marked(const ScreensWorld& w) {
    // Indices come out in ascending order. A mark left behind after tapping liquid 3 would show as
    // {0, 3} instead of {3}.
    std::vector<int> out;
    for (std::size_t i = 0; i < w.liquids.size(); ++i)
        if (w.liquids[i]->iconV->enabled) out.push_back(static_cast<int>(i));
    return out;
}

// The index must lie within `w.liquids`, as nothing here checks it. The result is false when the
// button takes no tap.
bool TapLiquid(ScreensWorld& w, int index) {
    return ScreensWorld::Tap(w.liquids[static_cast<std::size_t>(index)]->button.get());
}

TEST(ListWaterPanelTest, FirstShowingNumbersThePicturesAndMarksTheFirstLiquid) {
    ScreensWorld w;
    // A fatal assertion inside Load returns from Load alone; this wrapper ends the test as well,
    // so it does not go on with a half-made world.
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowList();

    EXPECT_EQ(Marked(w), std::vector<int>{0});
    EXPECT_EQ(w.list->indexChose, 0);
    for (std::size_t i = 0; i < w.liquids.size(); ++i) {
        SCOPED_TRACE(i);
        const WaterInListWater& liquid = *w.liquids[i];
        EXPECT_EQ(liquid.id, static_cast<int>(i));
        ASSERT_TRUE(liquid.iconWater->sprite);
        EXPECT_EQ(liquid.iconWater->sprite->name, "tea " + std::to_string(i));
        // The width follows each picture's own proportions: liquid 0 is 1.0 * 96 = 96 wide and
        // liquid 4 is 2.0 * 96 = 192.
        EXPECT_FLOAT_EQ(liquid.iconWater->gameObject().GetComponent<platform::UiRect>()->sizeDelta.x,
                        (1.0f + 0.25f * static_cast<float>(i)) * 96.0f);
    }
}

TEST(ListWaterPanelTest, TappingALiquidMovesTheOneCheckMark) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowList();

    struct Step {
        int tap;
        std::vector<int> marked;
    };
    // Tapping 3 twice shows that a second tap keeps the mark instead of clearing it, and ending on
    // 0 that the first liquid can be marked again.
    const std::vector<Step> steps{{3, {3}}, {3, {3}}, {1, {1}}, {4, {4}}, {0, {0}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tap);
        ASSERT_TRUE(TapLiquid(w, step.tap));
        EXPECT_EQ(Marked(w), step.marked);
        EXPECT_EQ(w.list->indexChose, step.tap);
    }
}

TEST(ListWaterPanelTest, OkStartsADiyGameWithTheMarkedLiquid) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    // Seeds the counters with values that tell a change from a reset: the drink total must stay 4
    // and the level must go from 9 to 10.
    w.Store("TOTAL_DRINK", 4);
    w.Store("LEVEL_START", 9);
    w.ShowList();
    ASSERT_TRUE(TapLiquid(w, 3));
    // Drops the entries from loading, showing and marking, since the whole timeline is compared
    // below.
    w.timeline.clear();

    ASSERT_TRUE(ScreensWorld::Tap(w.listOk));

    // A DIY drink counts as made only once it has been shaken, not here.
    EXPECT_EQ(w.Timeline(), (std::vector<std::string>{
                                "ShowInter StartDIYMode",
                                "ListWaterPanel hidden",
                                "game Diy tea 3",
                                "Last_Type_Drink=0003",
                                "Make_Boba(Mode=Diy, Type=0003, Method=drink_button)",
                                "GameplayPanel shown",
                                "ShowInter GameplayPanel",
                                "TextStep2 shown",
                                "background BG5",
                                "LEVEL_START=10",
                                "Lv_Start(Level=0010)",
                                "LEVEL_START_DIYMODE=1",
                                "Lv_Start_DIY_Mode(Level=0001)",
                            }));
    EXPECT_TRUE(w.gameplay->isTouchAndFill);
    ASSERT_TRUE(w.backgroundMirror->sprite);
    EXPECT_EQ(w.backgroundMirror->sprite->name, "BG5");
    EXPECT_EQ(w.StoredInt("TOTAL_DRINK"), 4);
}

TEST(ListWaterPanelTest, TheMarkedLiquidStaysChosenAcrossVisits) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowList();
    ASSERT_TRUE(TapLiquid(w, 3));
    w.timeline.clear();

    ASSERT_TRUE(ScreensWorld::Tap(w.listBack));
    EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"MainPanel shown", "ListWaterPanel hidden"}));
    EXPECT_FALSE(w.listObject->activeSelf());

    // DIY again from the main menu, then back from the game as the gameplay screen comes back.
    for (int visit = 1; visit <= 2; ++visit) {
        // The visit number doubles as the expected DIY level: 1 after the first OK and 2 after the
        // second.
        SCOPED_TRACE(visit);
        w.ShowList();
        // The choice outlives hiding the list, both by Back and by OK; showing the list again does
        // not return the mark to liquid 0.
        EXPECT_EQ(Marked(w), std::vector<int>{3});
        ASSERT_TRUE(ScreensWorld::Tap(w.listOk));
        EXPECT_EQ(w.gameplay->indexTeaCurrent, 3);
        EXPECT_EQ(w.StoredInt("LEVEL_START_DIYMODE"), visit);
    }
    EXPECT_EQ(w.Only("Make_Boba"), (std::vector<std::string>{
                                       "Make_Boba(Mode=Diy, Type=0003, Method=drink_button)",
                                       "Make_Boba(Mode=Diy, Type=0003, Method=drink_button)",
                                   }));
}

TEST(ListWaterPanelTest, AnEmptyListIsReportedAndOkStillStartsWithTheFirstLiquid) {
    ScreensWorld w;
    // Empties the list before it is first shown, which is when the first liquid would be marked.
    ASSERT_NO_FATAL_FAILURE(w.Load(kTeasWithPictures, [&w] { w.list->waterInListWaters.clear(); }));
    w.ShowList();

    EXPECT_EQ(w.game.Lines(platform::LogLevel::Error),
              std::vector<std::string>{"ListWaterPanel: the liquid list has no first liquid to mark"});
    ASSERT_TRUE(ScreensWorld::Tap(w.listOk));
    // With nothing to mark or tap, the chosen index is still 0, and OK starts the game from that.
    EXPECT_EQ(w.Only("game"), std::vector<std::string>{"game Diy tea 0"});
}

TEST(DIYPanelTest, SlotsShowTheirRecordAndOnlyFilledOnesTakeTaps) {
    ScreensWorld w;
    // Fills the record of slot 1 and leaves the others as built, so the loop below compares one
    // filled slot with empty ones.
    ASSERT_NO_FATAL_FAILURE(w.Load(kTeasWithPictures, [&w] {
        w.slotList[1]->currentDataDIY.indexWater = 4;
        w.slotList[1]->currentDataDIY.listTopping = {2, 7};
    }));
    // No screen of the game opens the slots; show them as the scene could.
    EXPECT_FALSE(w.slotsObject->activeSelf());
    w.slotsObject->SetActive(true);
    w.Frames(1);

    for (std::size_t i = 0; i < w.slotList.size(); ++i) {
        SCOPED_TRACE(i);
        const WaterDIY& slot = *w.slotList[i];
        const bool filled = i == 1;
        EXPECT_EQ(slot.id, static_cast<int>(i));
        EXPECT_EQ(slot.button->interactable, filled);
        EXPECT_EQ(slot.imageWater->enabled, filled);
        // The tap has to be refused on an empty slot, not merely have no effect.
        EXPECT_EQ(ScreensWorld::Tap(slot.button.get()), filled);
    }
    ASSERT_TRUE(w.slotList[1]->imageWater->sprite);
    EXPECT_EQ(w.slotList[1]->imageWater->sprite->name, "tea 4");
    // Tea 4 is sized here as in the liquid list: (1 + 0.25 * 4) * 96 = 192.
    EXPECT_FLOAT_EQ(w.slotList[1]->imageWater->gameObject().GetComponent<platform::UiRect>()->sizeDelta.x,
                    192.0f);
    EXPECT_FALSE(w.slotList[0]->imageWater->sprite);
}

TEST(DIYPanelTest, AddOpensTheLiquidListAndBackTheMainMenu) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.slotsObject->SetActive(true);
    w.Frames(1);
    w.timeline.clear();

    ASSERT_TRUE(ScreensWorld::Tap(w.slotsAdd));
    EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"ListWaterPanel shown", "DIYPanel hidden"}));

    // Add has just hidden the slots, so they are shown again before Back can be tapped.
    w.slotsObject->SetActive(true);
    w.timeline.clear();
    ASSERT_TRUE(ScreensWorld::Tap(w.slotsBack));
    EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"MainPanel shown", "DIYPanel hidden"}));
}

TEST(DIYPanelTest, CurrentIdComesFromTheStore) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    // Nothing is stored yet, and a missing key reads as 0.
    EXPECT_EQ(w.slots->GetCurrentID(), 0);
    w.Store("KEY_NUMBER_DIY_CURRENT", 4);
    // The second call sees the new value, so the id is read from the store on each call and not
    // kept from the first.
    EXPECT_EQ(w.slots->GetCurrentID(), 4);
}

}  // namespace
}  // namespace screenstest
