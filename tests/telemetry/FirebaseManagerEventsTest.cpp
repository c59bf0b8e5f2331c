#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "telemetry/FirebaseManager.h"
#include "tests/telemetry/FirebaseManagerFixture.h"

namespace telemetrytest {
namespace {

using platform::LogLevel;
using RewardFor = FirebaseManager::RewardFor;

// For values from zero up, the first text is four digits capped at 9999 and the second three
// digits capped at 999. So 1000 still fits the first as "1000", while the second already stops at
// "999".
struct Padded {
    int value;
    const char* four;   // GetStringByInt
    const char* three;  // GetStringByIntMax1000
};

// Counts and levels are sent with leading zeros so that the dashboards sort them as text.
TEST(FirebaseManagerNumberTextTest, NumbersArePaddedWithZerosAndCapped) {
    // The rows stand on both sides of each change of length (9 and 10, 99 and 100, 999 and 1000)
    // and of each cap. Below zero the zeros are a fixed prefix, "000" or "00", in front of the
    // signed number, so -42 gives "000-42" and the text grows past its usual width. INT_MIN has no
    // positive counterpart in an int, so a conversion that negated its input first would overflow
    // there.
    const Padded cases[] = {
        {0, "0000", "000"},
        {7, "0007", "007"},
        {9, "0009", "009"},
        {10, "0010", "010"},
        {42, "0042", "042"},
        {99, "0099", "099"},
        {100, "0100", "100"},
        {123, "0123", "123"},
        {999, "0999", "999"},
        {1000, "1000", "999"},
        {1234, "1234", "999"},
        {5000, "5000", "999"},
        {9999, "9999", "999"},
        {10000, "9999", "999"},
        {12345, "9999", "999"},
        {INT_MAX, "9999", "999"},
        // A negative value takes the shortest-number form whatever its length.
        {-3, "000-3", "00-3"},
        {-42, "000-42", "00-42"},
        {INT_MIN, "000-2147483648", "00-2147483648"},
    };
    for (const Padded& c : cases) {
        // The checks fail at the same source position for every row; the trace tells which value
        // it was.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FirebaseManager::GetStringByInt(c.value), c.four);
        EXPECT_EQ(FirebaseManager::GetStringByIntMax1000(c.value), c.three);
    }
}

// One row per operation of the catalogue: what the caller calls and the one event that goes
// out, with its parameters in the order they are sent.
struct CatalogueRow {
    const char* operation;
    // Takes the manager as an argument, so the table can be built without a fixture and the same
    // row can run against a manager in whatever state the test has brought it to.
    std::function<void(FirebaseManager&)> call;
    // Written in the form Describe() gives. The '#' pins the type as well as the value: "count=#3"
    // is sent as an integer, "Level=5" as text.
    const char* event;
};

// Each call builds a new table. A range-for over the result keeps it alive for the whole loop, and
// the texts are literals, so the pointers in a row stay valid.
std::vector<CatalogueRow> Catalogue() {
    using M = FirebaseManager;
    // The texts b, a and c, a, b are passed out of alphabetical order on purpose of the check:
    // sorting the parameters by name would fail these rows. The large numbers separate the two
    // ways of sending a count: 10000 as a level becomes "9999", while 12345 as an integer count
    // goes out whole.
    return {
        {"LogEvent name only", [](M& m) { m.LogEvent("Open_Shop"); }, "Open_Shop()"},
        {"LogEvent integer", [](M& m) { m.LogEvent("Coins", "amount", 250); }, "Coins(amount=#250)"},
        {"LogEvent text", [](M& m) { m.LogEvent("Shop", "item", "straw"); }, "Shop(item=straw)"},
        {"LogEvent two texts", [](M& m) { m.LogEvent("Shop", "b", "2", "a", "1"); }, "Shop(b=2, a=1)"},
        {"LogEvent three texts", [](M& m) { m.LogEvent("Shop", "c", "3", "a", "1", "b", "2"); },
         "Shop(c=3, a=1, b=2)"},
        {"Log_Make_Boba Diy", [](M& m) { m.Log_Make_Boba(ModePlay::Diy, 12, "drink_button"); },
         "Make_Boba(Mode=Diy, Type=0012, Method=drink_button)"},
        {"Log_Make_Boba Play", [](M& m) { m.Log_Make_Boba(ModePlay::Play, 7, "shake_remake"); },
         "Make_Boba(Mode=Play, Type=0007, Method=shake_remake)"},
        {"LogLevelStart", [](M& m) { m.LogLevelStart(3); }, "Lv_Start(Level=0003)"},
        {"LogLevelStartPlayMode", [](M& m) { m.LogLevelStartPlayMode(42); }, "Lv_Start_PlayMode(Level=0042)"},
        {"LogLevelStartDIYMode", [](M& m) { m.LogLevelStartDIYMode(123); }, "Lv_Start_DIY_Mode(Level=0123)"},
        {"LogShowInterAdsDEV available", [](M& m) { m.LogShowInterAdsDEV(true, "DrinkDone"); },
         "show_interstitial_ads(_available=True, _placement=DrinkDone)"},
        {"LogShowInterAdsDEV not available", [](M& m) { m.LogShowInterAdsDEV(false, "StartNormalMode"); },
         "show_interstitial_ads(_available=False, _placement=StartNormalMode)"},
        {"LogInterAdsSuccesDEV", [](M& m) { m.LogInterAdsSuccesDEV("GameplayPanel"); },
         "interstitial_ads_success(_placement=GameplayPanel)"},
        {"LogShowRewardAdsDEV", [](M& m) { m.LogShowRewardAdsDEV(true, "UnlockTopping"); },
         "show_rewarded_ads(_available=True, _placement=UnlockTopping)"},
        {"LogShowRewardAdsDEV not available", [](M& m) { m.LogShowRewardAdsDEV(false, "UnlockBG"); },
         "show_rewarded_ads(_available=False, _placement=UnlockBG)"},
        {"LogRewardSuccesDEV, result first", [](M& m) { m.LogRewardSuccesDEV("UnlockBG", "skip"); },
         "rewarded_ads_success(result=skip, _placement=UnlockBG)"},
        {"LogUIAppear", [](M& m) { m.LogUIAppear("Gameplay", "UnlockTopping"); },
         "ui_appear(screen_name=Gameplay, name=UnlockTopping)"},
        {"LogButtonClick", [](M& m) { m.LogButtonClick("SelectDrink", "ButtonNext"); },
         "button_click(screen_name=SelectDrink, name=ButtonNext)"},
        {"LogUpdate", [](M& m) { m.LogUpdate(); }, "Update_Version()"},
        {"LogNotUpdate", [](M& m) { m.LogNotUpdate(); }, "Not_Update()"},
        {"LogRate", [](M& m) { m.LogRate(); }, "ClickRate()"},
        {"LogShowInterSuccess", [](M& m) { m.LogShowInterSuccess(5); }, "Ads_Inter_Success(Level=0005)"},
        {"LogShowInterFail", [](M& m) { m.LogShowInterFail(10000); }, "Ads_Inter_Fail(Level=9999)"},
        {"LogLoadVideoFail", [](M& m) { m.LogLoadVideoFail(3); }, "Load_Video(count=#3)"},
        {"LogLoadInterFail", [](M& m) { m.LogLoadInterFail(12345); }, "Load_Inter(count=#12345)"},
        {"LogShowReward text", [](M& m) { m.LogShowReward(8, "X2Coin"); },
         "Ads_Reward(RewardFor=X2Coin, Level=0008)"},
        {"LogShowReward Spin", [](M& m) { m.LogShowReward(8, RewardFor::Spin); },
         "Ads_Reward(RewardFor=Spin, Level=0008)"},
        {"LogShowRewardSuccess text", [](M& m) { m.LogShowRewardSuccess(99, "anything"); },
         "Ads_Reward_Success(RewardFor=anything, Level=0099)"},
        {"LogShowRewardSuccess X2Coin", [](M& m) { m.LogShowRewardSuccess(99, RewardFor::X2Coin); },
         "Ads_Reward_Success(RewardFor=X2Coin, Level=0099)"},
        {"LogShowRewardFail text", [](M& m) { m.LogShowRewardFail(1000, "Spin"); },
         "Ads_Reward_Fail(RewardFor=Spin, Level=1000)"},
        {"LogShowRewardFail X2Powerup", [](M& m) { m.LogShowRewardFail(1000, RewardFor::X2Powerup); },
         "Ads_Reward_Fail(RewardFor=X2Powerup, Level=1000)"},
        {"LogEarnReward text", [](M& m) { m.LogEarnReward(0, "GetSkin"); },
         "Ads_Reward_Earn(RewardFor=GetSkin, Level=0000)"},
        {"LogEarnReward SkipLevel", [](M& m) { m.LogEarnReward(0, RewardFor::SkipLevel); },
         "Ads_Reward_Earn(RewardFor=SkipLevel, Level=0000)"},
        {"LogEarnReward GetSkin", [](M& m) { m.LogEarnReward(1, RewardFor::GetSkin); },
         "Ads_Reward_Earn(RewardFor=GetSkin, Level=0001)"},
        {"LogEarnReward GetTheme", [](M& m) { m.LogEarnReward(2, RewardFor::GetTheme); },
         "Ads_Reward_Earn(RewardFor=GetTheme, Level=0002)"},
        {"LogShowNative is not padded", [](M& m) { m.LogShowNative(5); }, "Ads_Native(Level=5)"},
        {"LogShowNative is not capped", [](M& m) { m.LogShowNative(12345); }, "Ads_Native(Level=12345)"},
        {"LogUsePowerUp, level first", [](M& m) { m.LogUsePowerUp("Magnet", 42); },
         "PowerUp_Use(Level=0042, TypeBuff=Magnet)"},
    };
}

TEST_F(FirebaseManagerTest, EveryOperationSendsItsOneEventOnceTheServicesAreReady) {
    Load();
    OpenGate();
    ASSERT_TRUE(Events().empty()) << "the start-up itself reports nothing";

    for (const CatalogueRow& row : Catalogue()) {
        SCOPED_TRACE(row.operation);
        // Earlier rows have left their events behind, so a row is judged by the growth of the
        // list, not by its length.
        const std::size_t before = Events().size();
        row.call(*manager);
        const std::vector<std::string> events = Events();
        // Has to stop the test on a mismatch, because back() on an empty list is undefined. It
        // also catches a call that sends its event twice.
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), row.event);
    }
    // Of the whole catalogue only the level start also goes to attribution.
    ASSERT_EQ(game.platform.services.attribution.events().size(), 1u);
    // LogLevelStartPlayMode and LogLevelStartDIYMode are rows of the table too, yet add nothing
    // here; the single entry comes from LogLevelStart.
    EXPECT_EQ(game.platform.services.attribution.events()[0].token, kLevelStartToken);
}

// Nothing waits for the services: what is reported before the dependency check has answered is
// gone, and does not turn up once the gate opens.
TEST_F(FirebaseManagerTest, EventsBeforeTheServicesAreReadyAreLostNotQueued) {
    // With collection off, an empty event list could be the client's doing and would say nothing
    // about the manager's gate.
    CollectionLeftOnByAnEarlierLaunch();
    Load();
    // No frame has run since Load(), so the dependency check cannot have answered yet.
    for (const CatalogueRow& row : Catalogue()) row.call(*manager);
    // Called apart from the table, since its event is named after the scene object and depends on
    // the topping catalogue.
    manager->Log_End_Making_Boba(ModePlay::Play, 1, "drink_button", "true", "3", {1, 2, 3});
    EXPECT_FALSE(manager->FirebaseInitialized());

    // Runs on past the opening of the gate until the services have nothing in flight, so that an
    // event released late would show up in the list.
    RunUntilIdle();
    ASSERT_TRUE(manager->FirebaseInitialized());
    EXPECT_TRUE(Events().empty());

    // Shows that the path to the client works by now; otherwise the empty list above could have
    // another cause.
    manager->LogRate();
    EXPECT_EQ(Events(), std::vector<std::string>{"ClickRate()"});
}

TEST_F(FirebaseManagerTest, AfterAFailedDependencyCheckNoEventIsEverSent) {
    // Set before the first frame, because the start-up asks for the status once frames run.
    game.platform.services.analytics.dependencyStatus = platform::DependencyStatus::UnavailableUpdating;
    CollectionLeftOnByAnEarlierLaunch();
    Load();
    RunUntilIdle();
    // The services are already quiet here. The extra frames leave room for a delayed second
    // attempt, which must not open the gate.
    game.Frames(600);

    for (const CatalogueRow& row : Catalogue()) row.call(*manager);
    manager->Log_End_Making_Boba(ModePlay::Diy, 1, "shake_remake", "false", "3", {1, 2, 3});

    EXPECT_FALSE(manager->FirebaseInitialized());
    EXPECT_TRUE(Events().empty());
    // One entry, because the table holds one LogLevelStart row; attribution does not pass through
    // the gate.
    EXPECT_EQ(game.platform.services.attribution.events().size(), 1u)
        << "the level start is still attributed";
}

TEST_F(FirebaseManagerTest, TheLevelStartIsAttributedWhetherOrNotAnalyticsIsReady) {
    CollectionLeftOnByAnEarlierLaunch();
    Load();
    manager->LogLevelStart(3);
    EXPECT_TRUE(Events().empty());
    ASSERT_EQ(game.platform.services.attribution.events().size(), 1u);
    EXPECT_EQ(game.platform.services.attribution.events()[0].token, kLevelStartToken);

    OpenGate();
    manager->LogLevelStart(4);
    // Level 4 alone: the start of level 3 was attributed but its event is not sent afterwards.
    EXPECT_EQ(Events(), std::vector<std::string>{"Lv_Start(Level=0004)"});
    ASSERT_EQ(game.platform.services.attribution.events().size(), 2u);
    EXPECT_EQ(game.platform.services.attribution.events()[1].token, kLevelStartToken);
}

// Name and value are kept apart because the client holds properties by name, so there is no
// sending order to check, unlike the parameters of an event.
struct PropertyRow {
    const char* operation;
    std::function<void(FirebaseManager&)> call;
    const char* name;
    const char* value;
};

// Numbers go through the four-digit form, with its cap (10000 gives "9999") and its negative form
// (-3 gives "000-3"); the ad placement is passed on unchanged. The names must stay distinct, since
// a test compares the number of stored properties with the number of rows.
const PropertyRow kProperties[] = {
    {"SetUserPropertyTotalDrink", [](FirebaseManager& m) { m.SetUserPropertyTotalDrink(120); }, "Total_Drink",
     "0120"},
    {"SetUserPropertyLastDrink", [](FirebaseManager& m) { m.SetUserPropertyLastDrink(7); }, "Last_Type_Drink",
     "0007"},
    {"SetUserPropertyLastShowAds", [](FirebaseManager& m) { m.SetUserPropertyLastShowAds("DrinkDone"); },
     "Last_Show_Ads", "DrinkDone"},
    {"SetUserPropertyTotalInterAds", [](FirebaseManager& m) { m.SetUserPropertyTotalInterAds(10000); },
     "Total_Inter_Ads", "9999"},
    {"SetUserPropertyTotalRewardAds", [](FirebaseManager& m) { m.SetUserPropertyTotalRewardAds(42); },
     "Total_Reward_Ads", "0042"},
    {"SetUserPropertyLevel", [](FirebaseManager& m) { m.SetUserPropertyLevel(-3); }, "Level", "000-3"},
};

// The analytics client keeps user properties itself, so they do not wait for the gate.
TEST_F(FirebaseManagerTest, UserPropertiesAreHandedOverBeforeTheServicesAreReady) {
    CollectionLeftOnByAnEarlierLaunch();
    Load();
    for (const PropertyRow& row : kProperties) {
        SCOPED_TRACE(row.operation);
        row.call(*manager);
        const auto& properties = game.platform.services.analytics.userProperties();
        const auto it = properties.find(row.name);
        // Must end the test when the name is absent, because the next line dereferences the
        // iterator.
        ASSERT_NE(it, properties.end());
        EXPECT_EQ(it->second, row.value);
    }
    // Catches a call that also stores something under a name no row expects.
    EXPECT_EQ(game.platform.services.analytics.userProperties().size(), std::size(kProperties));
    // Confirms that the gate stayed shut throughout, without which the checks above would not show
    // that properties bypass it.
    EXPECT_FALSE(manager->FirebaseInitialized());
    EXPECT_TRUE(Events().empty());
}

TEST_F(FirebaseManagerTest, AUserPropertyTheClientRefusesIsLetGo) {
    game.platform.services.analytics.refuseUserProperties = true;
    Load();
    // With the gate open and the services ready, the refusal is the one thing left that can keep
    // the properties out.
    OpenGate();
    for (const PropertyRow& row : kProperties) row.call(*manager);
    EXPECT_TRUE(game.platform.services.analytics.userProperties().empty());
    // A refused property leaves no trace in the log at these two levels either.
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());

    // The game carries on: events still go out, and a later property is taken when the client
    // takes properties again.
    manager->LogRate();
    EXPECT_EQ(Events(), std::vector<std::string>{"ClickRate()"});
    game.platform.services.analytics.refuseUserProperties = false;
    manager->SetUserPropertyTotalDrink(5);
    EXPECT_EQ(game.platform.services.analytics.userProperties().at("Total_Drink"), "0005");
}

// The end-of-drink event: the diagnostic lines always, then five parameters and one per topping
// of the catalogue, under the name of the manager's scene object.
TEST_F(FirebaseManagerTest, TheEndOfADrinkLogsItsArgumentsThenSendsEveryToppingCount) {
    Load();
    OpenGate();
    // The start-up has written Info lines of its own by now, and the exact comparison below would
    // include them. Clearing has to follow OpenGate() for that reason.
    game.scene().log().ClearCaptured();

    manager->Log_End_Making_Boba(ModePlay::Diy, 12, "shake_remake", "true", "4", {2, 0, 5});

    // The log shows the bare arguments, each joined to its label: 12 reads "_indexTea12" here but
    // "Type=0012" in the event, and a count of 2 is "2" here but "0002" there.
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"ModeDiy", "_indexTea12", "_methodshake_remake", "_completetrue",
                                        "_currentBG4", "2", "0", "5"}));
    // A line is captured even when the log is switched off and is then marked as dropped, which is
    // why Lines() can still see it.
    for (const auto& line : game.scene().log().captured())
        EXPECT_TRUE(line.dropped) << line.message << ": the data manager switched the log off";
    EXPECT_EQ(Events(), std::vector<std::string>{
                            "BobaDrinkEnded(Mode=Diy, Type=0012, Method=shake_remake, Complete=true, "
                            "CurrentBG=4, Topping_1=0002, Topping_2=0000, Topping_3=0005)"});
}

struct EndOfDrinkRow {
    const char* what;
    int toppingsInCatalogue;
    std::vector<int> counts;
    // Otherwise only the tail that follows the common head, closing parenthesis included.
    const char* event;  // null: nothing is sent
};

TEST_F(FirebaseManagerTest, TheEndOfADrinkSendsExactlyOneParameterPerToppingOfTheCatalogue) {
    // Left open on purpose of the rows: each adds its toppings and the closing parenthesis, and a
    // catalogue without toppings adds just ")".
    const char* kHead =
        "BobaDrinkEnded(Mode=Play, Type=0000, Method=drink_button, Complete=false, CurrentBG=1";
    // Topping_1 takes the first count, so in the last row Topping_10 is the tenth count, 10, sent
    // as "0010", and 12345 is capped to "9999". Too many counts are cut to the catalogue, but too
    // few suppress the whole event: {7, 8} against three toppings sends nothing, not a shortened
    // event.
    const EndOfDrinkRow rows[] = {
        {"one count per topping", 3, {2, 0, 5}, ", Topping_1=0002, Topping_2=0000, Topping_3=0005)"},
        {"counts beyond the catalogue are left out",
         3,
         {1, 2, 3, 4, 5},
         ", Topping_1=0001, Topping_2=0002, Topping_3=0003)"},
        {"fewer counts than toppings", 3, {7, 8}, nullptr},
        {"no counts", 3, {}, nullptr},
        {"a catalogue without toppings", 0, {4}, ")"},
        {"names count on plainly, counts are padded and capped",
         11,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12345},
         ", Topping_1=0000, Topping_2=0001, Topping_3=0002, Topping_4=0003, Topping_5=0004, Topping_6=0005, "
         "Topping_7=0006, Topping_8=0007, Topping_9=0008, Topping_10=0010, Topping_11=9999)"},
    };
    Load();
    OpenGate();
    for (const EndOfDrinkRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Changed between calls on one and the same manager, so the size must be taken from the
        // player data at the call and not remembered from the start-up.
        data->max_topping = row.toppingsInCatalogue;
        const std::size_t before = Events().size();
        game.scene().log().ClearCaptured();

        manager->Log_End_Making_Boba(ModePlay::Play, 0, "drink_button", "false", "1", row.counts);

        // Five fixed lines (mode, tea, method, completion, background) and one for each count
        // passed in. {7, 8} gives 7 lines although no event is sent, and five counts give 10 lines
        // although only three are sent.
        EXPECT_EQ(Lines(LogLevel::Info).size(), 5 + row.counts.size())
            << "the lines do not depend on the catalogue";
        const std::vector<std::string> events = Events();
        if (row.event == nullptr) {
            // An unchanged total is the proof here, as events of earlier rows are still in the
            // list.
            EXPECT_EQ(events.size(), before);
        } else {
            ASSERT_EQ(events.size(), before + 1);
            EXPECT_EQ(events.back(), std::string(kHead) + row.event);
        }
    }
}

TEST_F(FirebaseManagerTest, BeforeTheServicesAreReadyTheEndOfADrinkIsOnlyLogged) {
    CollectionLeftOnByAnEarlierLaunch();
    Load();
    manager->Log_End_Making_Boba(ModePlay::Play, 3, "drink_button", "false", "9", {1, 0, 0});
    // No clearing is needed first: without a frame the start-up has not begun, so these are the
    // only Info lines.
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"ModePlay", "_indexTea3", "_methoddrink_button", "_completefalse",
                                        "_currentBG9", "1", "0", "0"}));
    // Collection was left on, so it is the manager's gate that holds the event back while the
    // lines above are still written.
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace telemetrytest
