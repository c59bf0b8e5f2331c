// The screens played through the runner on the real scene, from the loading screen on: every
// switch of the screen graph, the carousel, the lists, unlocks that survive a restart, and the
// DIY liquid list.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

// No app-open ad may show, so the menu opens as soon as the loading fill ends (5.5 s), and no
// interstitial covers the screens that the taps go through (the screens still ask for them).
const std::string kToMenu = "app-open load fails no-fill\nads interstitial load-fails\nseconds 6\n";
const std::string kToCarousel = kToMenu + "tap ButtonPlay\nframes 1\n";
const std::string kToGame = kToCarousel + "tap ButtonDrink\nframes 1\n";
const std::string kToLiquids = kToMenu + "tap ButtonDIY\nframes 1\n";
const std::string kToDiyGame = kToLiquids + "tap ButtonOk\nframes 1\n";
// A DIY cup poured to the top, with the topping list open at its start.
const std::string kDiyPoured = kToDiyGame + "pointer down 540 960\nseconds 11\npointer up\nseconds 0.6\n";

std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class ScreensScenario : public ScenarioTest {
protected:
    // What the screens did from step line `fromLine` on, one entry per record:
    //   "+GameplayPanel" / "-MainPanel"     a screen or the popup shown / hidden
    //   "ad StartNormalMode"                an interstitial request
    //   "banner shown" / "banner removed"   banner requests
    //   "mix DIY"                           the mixer moves to a snapshot
    //   "made Play 0007"                    a drink started (mode, tea)
    //   "topping list open" / "... closed"  a list of the gameplay screen
    //   "carousel 8", "liquid 3"            the carousel's tea, the marked liquid
    //   "background Neon City"              the gameplay background
    std::vector<std::string> ScreenEvents(int fromLine) const {
        std::vector<std::string> out;
        bool on = fromLine <= 0;  // from 0: also what the first frame did, before any step
        for (const TraceRecord& r : records) {
            if (r.type() == "step") on = std::stoi(r["line"]) >= fromLine;
            if (!on) continue;
            const std::string& type = r.type();
            if (type == "screen") out.push_back((r["shown"] == "true" ? "+" : "-") + r["screen"]);
            if (type == "interstitial_request") out.push_back("ad " + r["placement"]);
            if (type == "ads_load_banner") out.push_back("banner shown");
            if (type == "ads_destroy_banner") out.push_back("banner removed");
            if (type == "snapshot") out.push_back("mix " + r["snapshot"]);
            if (type == "list")
                out.push_back(r["list"] + " list " + (r["open"] == "true" ? "open" : "closed"));
            if (type == "carousel") out.push_back("carousel " + r["tea"]);
            if (type == "liquid_choice") out.push_back("liquid " + r["liquid"]);
            if (type == "background") out.push_back("background " + r["sprite"]);
            if (type == "analytics_event" && r["event"] == "Make_Boba")
                out.push_back("made " + r["parameters"]);
        }
        return out;
    }
    // The drinks started, as "Play 0007".
    std::vector<std::string> Made() const {
        std::vector<std::string> out;
        for (const TraceRecord& r : Where("analytics_event", "event", "Make_Boba"))
            out.push_back(r["parameters"]);
        return out;
    }
};

std::string MadeParameters(const std::string& mode, const std::string& tea) {
    return "[[\"Mode\",\"" + mode + "\"],[\"Type\",\"" + tea + "\"],[\"Method\",\"drink_button\"]]";
}

// ---------------------------------------------------------------------------------------------
// The screen graph, one row per switch

struct GraphRow {
    const char* name;
    std::string setup;   // brings the game to the row's first screen
    std::string action;  // the row's trigger
    std::vector<std::string> expected;
    friend void PrintTo(const GraphRow& row, std::ostream* out) { *out << row.name; }
};

class ScreenGraph : public ScreensScenario, public ::testing::WithParamInterface<GraphRow> {};

TEST_P(ScreenGraph, EachSwitchShowsTheNextScreenAndMakesItsRequestsInOrder) {
    const GraphRow& row = GetParam();
    std::string error;
    ASSERT_TRUE(Play(row.setup + row.action, &error)) << error;
    EXPECT_EQ(ScreenEvents(Lines(row.setup) + 1), row.expected);
}

const std::vector<std::string> kDiyToppings = [] {
    std::vector<std::string> out(41, "ad ButtonChangeTopping");
    out.push_back("+ShakePanel");
    return out;
}();

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenGraph,
    ::testing::Values(
        GraphRow{"LoadingToMenu",
                 "app-open load fails no-fill\n",
                 "seconds 6",
                 {"mix Play", "banner shown", "-LoaddingPanel", "+MainPanel"}},
        GraphRow{"MenuPlayToCarousel",
                 kToMenu,
                 "tap ButtonPlay",
                 {"ad StartNormalMode", "-MainPanel", "+SelectDrinkPanel", "carousel 7"}},
        GraphRow{"MenuDiyToLiquidList",
                 kToMenu,
                 "tap ButtonDIY",
                 {"mix DIY", "ad StartDIYMode", "-MainPanel", "+ListWaterPanel", "liquid 0"}},
        GraphRow{"CarouselDrinkToGameplay",
                 kToCarousel,
                 "tap ButtonDrink",
                 {"ad GameplayPanel", "banner removed", "made " + MadeParameters("Play", "0007"),
                  "ad StartNormalMode", "-SelectDrinkPanel", "+GameplayPanel", "topping list closed",
                  "background list closed"}},
        GraphRow{"CarouselBackToMenu",
                 kToCarousel,
                 "tap ButtonBackToMain",
                 {"ad ButtonBackToMain", "mix Play", "banner shown", "+MainPanel", "-SelectDrinkPanel"}},
        GraphRow{"NormalGameBackToCarousel",
                 kToGame,
                 "tap ButtonBackToSelectLevel",
                 {"ad BackToSelectDrink", "banner shown", "+SelectDrinkPanel", "-GameplayPanel"}},
        GraphRow{"DiyGameBackToLiquidList",
                 kToDiyGame,
                 "tap ButtonBackToSelectLevel",
                 {"ad BackToSelectDrink", "banner shown", "-GameplayPanel", "+ListWaterPanel"}},
        GraphRow{"LiquidListBackToMenu",
                 kToLiquids,
                 "tap ButtonBackToMain",
                 {"mix Play", "banner shown", "+MainPanel", "-ListWaterPanel"}},
        GraphRow{"LiquidListOkToDiyGame",
                 kToLiquids,
                 "tap ButtonOk",
                 {"ad StartDIYMode", "made " + MadeParameters("Diy", "0000"), "ad GameplayPanel",
                  "banner removed", "+GameplayPanel", "-ListWaterPanel", "topping list closed",
                  "background list closed", "background Neon City"}},
        GraphRow{"FortyFirstDiyToppingToShakeScreen", kDiyPoured, Repeat("tap ButtonTopping(Clone) #0\n", 41),
                 kDiyToppings},
        GraphRow{"ShakeScreenHidesFourSecondsAfterTheShake",
                 kDiyPoured + Repeat("tap ButtonTopping(Clone) #0\n", 41) + "seconds 1\n",
                 "shake\nseconds 3.9\n",
                 {}},
        GraphRow{"ShakeScreenGone",
                 kDiyPoured + Repeat("tap ButtonTopping(Clone) #0\n", 41) + "seconds 1\nshake\n",
                 "seconds 4.1",
                 {"-ShakePanel"}}),
    [](const ::testing::TestParamInfo<GraphRow>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// The carousel

TEST_F(ScreensScenario, TheCarouselWrapsAtBothEndsAndQuickPressesMoveItOnce) {
    const std::string steps = "tap ButtonNext\nseconds 0.3\n";
    ASSERT_TRUE(Play(kToCarousel + Repeat(steps, 3) +   // 8, 9, then past the last tea to 0
                     "tap ButtonBack\nseconds 0.3\n" +  // back past the first to 9
                     Repeat("tap ButtonNext\n", 3) +    // three presses within one transition
                     "seconds 0.3\ntap ButtonDrink\nframes 1\n"));
    std::vector<std::string> carousel;
    for (const std::string& e : ScreenEvents(0))
        if (e.starts_with("carousel ")) carousel.push_back(e);
    EXPECT_EQ(carousel, (std::vector<std::string>{"carousel 7", "carousel 8", "carousel 9", "carousel 0",
                                                  "carousel 9", "carousel 0"}));
    EXPECT_EQ(Where("interstitial_request", "placement", "ButtonNext").size(), 6u) << "every press asks";
    EXPECT_EQ(Where("interstitial_request", "placement", "ButtonPrevious").size(), 1u);
    EXPECT_EQ(Made(), (std::vector<std::string>{MadeParameters("Play", "0000")}));
}

TEST_F(ScreensScenario, ARemoteFirstTeaTheCatalogueLacksOpensTheCarouselOnTheDefaultTea) {
    for (const std::string value : {"15", "-1", "2147483647", "-2147483648"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Play("remote value INDEX_FIRST_TEA " + value + "\n" + kToCarousel +
                         "tap ButtonNext\nseconds 0.3\ntap ButtonDrink\nframes 1\n"));
        std::vector<std::string> carousel;
        for (const std::string& e : ScreenEvents(0))
            if (e.starts_with("carousel ")) carousel.push_back(e);
        EXPECT_EQ(carousel, (std::vector<std::string>{"carousel 7", "carousel 8"}));
        EXPECT_EQ(Made(), (std::vector<std::string>{MadeParameters("Play", "0008")}));
        EXPECT_EQ(Where("spawn", "object", "Tea 8_00").size(), 1u) << "the drink pours";
    }
}

// ---------------------------------------------------------------------------------------------
// The gameplay screen's lists

TEST_F(ScreensScenario, TheListsOpenAndCloseOnTheirButtonsAndOnlyAnOpenListTakesTaps) {
    // While the tea pours: once the cup is full the controls hide until a tap on empty space.
    const std::string setup = kToGame;
    ASSERT_TRUE(Play(setup + "tap ButtonSelectTopping\nseconds 0.6\n"
                             "tap ButtonTopping(Clone) #3\n"  // topping 3 is unlocked from the start
                             "tap ButtonSelectTopping\nseconds 0.6\n"
                             "tap ButtonSelectBG\nseconds 0.6\n"
                             "tap ButtonBG(Clone) #2\n"  // background 3, unlocked from the start
                             "tap ButtonSelectBG\nseconds 0.6\n"));
    EXPECT_EQ(ScreenEvents(Lines(setup) + 1),
              (std::vector<std::string>{
                  "ad SelectTopping", "topping list open", "ad ButtonChangeTopping", "ad SelectTopping",
                  "topping list closed", "ad SelectBG", "background list open", "ad ButtonChangeBG",
                  "background Cherry Blossom", "ad SelectBG", "background list closed"}));
    EXPECT_EQ(Where("spawn", "object", "Topping 3_00").size(), 1u);

    std::string error;
    EXPECT_FALSE(Play(kToGame + "tap ButtonTopping(Clone) #3\n", &error));
    EXPECT_NE(error.find("expected a shown, interactable button named 'ButtonTopping(Clone)'"),
              std::string::npos)
        << error;
}

TEST_F(ScreensScenario, TheShakeScreenHoldsEveryTapMeantForTheToppingListBeneathIt) {
    // After the 41st topping the list stays open under the shake screen; topping 1's button sits
    // at (972, 1315) on the reference display.
    const std::string full = kDiyPoured + Repeat("tap ButtonTopping(Clone) #0\n", 41) + "seconds 1\n";
    ASSERT_TRUE(Play(full + "tap 972 1315\ntap 972 1315\nseconds 1\n"));
    EXPECT_EQ(Of("spawn").size(), 42u) << "the liquid body and 41 toppings; the finger reaches nothing";

    std::string error;
    EXPECT_FALSE(Play(full + "tap ButtonTopping(Clone) #1\n", &error));
    EXPECT_NE(error.find("that a finger can reach"), std::string::npos) << error;
    EXPECT_EQ(Of("spawn").size(), 42u);
}

// A full-screen ad over the game has the pointer, as the window's ad cards take a press: a tap at
// a point lands on the ad, a tap by name is refused as a finger could not reach the button, and
// the finger is the game's again once the ad has closed.
TEST_F(ScreensScenario, AFullScreenAdTakesTheFingerUntilItCloses) {
    // The topping list open in a normal game, topping 1's button at (972, 1315), and a rewarded
    // video over it for 5 s.
    const std::string underAd =
        kToGame + "tap ButtonSelectTopping\nseconds 0.6\nreward video UnlockTopping\nframes 1\n";
    ASSERT_TRUE(Play(underAd + "tap 972 1315\nseconds 6\ntap 972 1315\nframes 1\n"));
    const auto closed = First("ads_notification", "event", "RewardedVideoAdClosedEvent");
    ASSERT_TRUE(closed) << "the video was shown and closed";
    const auto spawned = Where("spawn", "object", "Topping 1_00");
    ASSERT_EQ(spawned.size(), 1u) << "only the tap after the ad reaches the list";
    EXPECT_GT(spawned[0].frame(), closed->frame());

    for (const char* tap : {"tap ButtonTopping(Clone) #1", "tap empty"}) {
        std::string error;
        EXPECT_FALSE(Play(underAd + tap + "\n", &error)) << tap;
        EXPECT_NE(error.find(std::string("got '") + tap + "': a full-screen ad covers the screen"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(Where("tap", "object", "ButtonTopping(Clone)").empty());
    }
}

// A finger that lands on the ad is the ad's to its lift, even when it lifts after the ad has
// gone; one that was down before the ad came stays the game's.
TEST_F(ScreensScenario, AFingerKeepsToWhatItLandedOn) {
    // A DIY cup pours while the game's finger is held down on it.
    const std::string start = kToDiyGame + "probe every 1\n";
    const std::string pour = "pointer down 540 960\n";
    const std::string ad = "reward video UnlockBG\nframes 1\n";
    const auto poured = [this] {
        return Of("probe").back().number("level") - Of("probe").front().number("level");
    };
    ASSERT_TRUE(Play(start + ad + pour + "seconds 6\npointer up\nseconds 1\n"));
    ASSERT_GE(Of("probe").size(), 7u);
    EXPECT_EQ(poured(), 0.0) << "the finger on the ad pours nothing, nor does its lift after the ad";

    ASSERT_TRUE(Play(start + pour + "frames 1\n" + ad + "seconds 2\n"));
    EXPECT_GT(poured(), 0.5) << "the finger held from before pours on under the ad";
}

TEST_F(ScreensScenario, TheUnlockPopupHoldsTapsMeantForTheListBeneathIt) {
    std::string error;
    EXPECT_FALSE(Play(kToGame + "tap ButtonSelectTopping\nseconds 0.6\n"
                                "tap ButtonTopping(Clone) #2\nseconds 0.5\n"  // locked: the popup opens
                                "tap ButtonTopping(Clone) #3\n",
                      &error));
    EXPECT_NE(error.find("that a finger can reach"), std::string::npos) << error;
    EXPECT_TRUE(Where("spawn", "object", "Topping 3_00").empty());
}

// ---------------------------------------------------------------------------------------------
// Unlocks

TEST_F(ScreensScenario, RewardedVideosUnlockAToppingAndABackgroundForGoodAcrossARestart) {
    const std::string unlock =
        "seconds 5\n"  // the interstitial that Play showed is closed: no video plays over it
        "tap ButtonSelectTopping\nseconds 0.6\n"
        "tap ButtonTopping(Clone) #2\nseconds 0.5\n"  // topping 2 is locked: the popup opens
        "tap ButtonWatchVideo\nseconds 6\n"           // the video plays to its reward
        "tap ButtonSelectBG\nseconds 0.6\n"
        "tap ButtonBG(Clone) #1\nseconds 0.5\n"  // background 2 is locked
        "tap ButtonWatchVideo\nseconds 6\n";
    const std::string afterRestart =
        "tap ButtonSelectTopping\nseconds 0.6\n"
        "tap ButtonTopping(Clone) #2\n"
        "tap ButtonSelectBG\nseconds 0.6\n"
        "tap ButtonBG(Clone) #1\nframes 1\n";
    ASSERT_TRUE(Play(kToGame + unlock + "restart\n" + kToGame + afterRestart));

    ASSERT_TRUE(First("restart"));
    std::vector<TraceRecord> before;
    std::vector<TraceRecord> after;
    bool restarted = false;
    for (const TraceRecord& r : records) {
        if (r.type() == "restart") restarted = true;
        (restarted ? after : before).push_back(r);
    }
    auto count = [](const std::vector<TraceRecord>& rs, const std::string& type, const std::string& field,
                    const std::string& value) {
        return std::count_if(rs.begin(), rs.end(),
                             [&](const TraceRecord& r) { return r.type() == type && r[field] == value; });
    };
    // Before: both taps open the popup, both rewards unlock and close it; nothing is placed.
    EXPECT_EQ(count(before, "analytics_event", "event", "ui_appear"), 2);
    EXPECT_EQ(count(before, "analytics_event", "event", "rewarded_ads_success"), 2);
    EXPECT_EQ(count(before, "pref_write", "key", "KEY_DATA_TOPPING"), 1);
    EXPECT_EQ(count(before, "pref_write", "key", "KEY_DATA_BG"), 1);
    EXPECT_EQ(count(before, "screen", "screen", "PopupUnlockToppings"), 5)
        << "hidden, shown, hidden, shown, hidden";
    EXPECT_EQ(count(before, "spawn", "object", "Topping 2_00"), 0);
    // After: the same taps place the topping and change the background, without a popup.
    EXPECT_EQ(count(after, "analytics_event", "event", "ui_appear"), 0);
    EXPECT_EQ(count(after, "spawn", "object", "Topping 2_00"), 1);
    EXPECT_EQ(count(after, "background", "sprite", "Night Market"), 1);
    EXPECT_EQ(count(after, "interstitial_request", "placement", "ButtonChangeBG"), 1);
}

// ---------------------------------------------------------------------------------------------
// The DIY liquid list

TEST_F(ScreensScenario, TheMarkedLiquidStaysMarkedAfterBackAndStartsTheNextDiyGame) {
    ASSERT_TRUE(Play(kToLiquids + "tap Water 3\ntap Water 3\n"  // the marked one tapped again stays marked
                                  "tap ButtonOk\nframes 1\n"
                                  "tap ButtonBackToSelectLevel\nframes 1\n"
                                  "tap ButtonOk\nframes 1\n"));
    std::vector<std::string> marks;
    for (const std::string& e : ScreenEvents(0))
        if (e.starts_with("liquid ")) marks.push_back(e);
    EXPECT_EQ(marks, (std::vector<std::string>{"liquid 0", "liquid 3"}));
    EXPECT_EQ(Made(),
              (std::vector<std::string>{MadeParameters("Diy", "0003"), MadeParameters("Diy", "0003")}));
    EXPECT_EQ(Where("screen", "screen", "ListWaterPanel").size(), 5u)
        << "hidden, shown, hidden, shown, hidden";
}

// ---------------------------------------------------------------------------------------------
// The Quick start's demo

TEST_F(ScreensScenario, TheDemoGoesThroughTheScreensFromTheLoadingScreenOn) {
    ASSERT_TRUE(PlayFile("demo.txt"));
    EXPECT_EQ(Made(), (std::vector<std::string>{
                          MadeParameters("Diy", "0002"), MadeParameters("Play", "0008"),
                          "[[\"Mode\",\"Play\"],[\"Type\",\"0008\"],[\"Method\",\"shake_remake\"]]"}));
    std::vector<std::string> shown;
    for (const std::string& e : ScreenEvents(0))
        if (e.starts_with("+")) shown.push_back(e);
    EXPECT_EQ(shown, (std::vector<std::string>{"+LoaddingPanel", "+MainPanel", "+ListWaterPanel",
                                               "+GameplayPanel", "+ShakePanel", "+ListWaterPanel",
                                               "+MainPanel", "+SelectDrinkPanel", "+GameplayPanel"}));
    EXPECT_EQ(Where("analytics_event", "event", "End_Making_Boba").size(), 4u);
}

}  // namespace
}  // namespace scenariotest
