#include "foundation/DataManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneGame.h"

namespace {

using Store = headless::MemoryPreferenceStore;

constexpr std::string_view kDefaultToppings = ",0,1,3,4,5,7,8,9,13,";
constexpr std::string_view kDefaultBackgrounds = ",0,1,3,4,6,9,";

// A fresh install: the player data manager as the scene's builders make it (the player data
// part alone, with a catalogue of 12 teas, 30 toppings and 14 backgrounds), an empty preference
// store, and every write to the store noted in order.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.platform.preferences.SetObserver(
            [this](Store::Change change, std::string_view key, const Store::Value*) {
                if (change == Store::Change::Write) writes.emplace_back(key);
            });
        game.definition.parts = {.playerData = true};
        game.definition.catalogue = SceneGame::SmallCatalogue(12, 30, 14);
        game.Build();
    }

    Store& store() { return game.platform.preferences; }
    // The text kept under `key`, or "<absent>" / "<not text>".
    std::string Text(std::string_view key) {
        auto it = store().values().find(key);
        if (it == store().values().end()) return "<absent>";
        const auto* text = std::get_if<std::string>(&it->second);
        return text != nullptr ? *text : "<not text>";
    }

    SceneGame game;
    const platform::Ref<DataManager>& data = game.built.data;
    std::vector<std::string> writes;
};

TEST_F(DataManagerTest, CreatingTheManagerSwitchesTheLogOffButLinesAreStillProduced) {
    EXPECT_EQ(DataManager::Instance(), data.get());
    EXPECT_FALSE(game.scene().log().logEnabled());

    platform::Debug::LogWarning("after the data manager");
    game.scene().log().Error("straight to the log");
    game.Frames(3);

    const auto& lines = game.scene().log().captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "after the data manager");
    EXPECT_TRUE(lines[0].dropped);
    EXPECT_EQ(lines[1].level, platform::LogLevel::Error);
    EXPECT_TRUE(lines[1].dropped);
    EXPECT_FALSE(game.scene().log().logEnabled()) << "nothing switches it on again";
}

// Lines written while the scene is being built, before the manager's creation step, still go out;
// a manager made on first use switches the log off just the same.
TEST(DataManagerOnDemandTest, AManagerMadeOnFirstUseSwitchesTheLogOffFromThenOn) {
    HeadlessGame game;
    game.Load([](platform::Scene&) { platform::Debug::Log("while loading"); });
    game.Frames(1);
    ASSERT_TRUE(game.scene().log().logEnabled());

    ASSERT_NE(DataManager::Instance(), nullptr);
    platform::Debug::Log("after the first use");

    const auto& lines = game.scene().log().captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].dropped);
    EXPECT_TRUE(lines[1].dropped);
    EXPECT_FALSE(game.scene().log().logEnabled());
}

// Every counter is a class-level property named like its key: it reads the integer under the
// key with its own default, and writes it back without asking the store to save.
struct Counter {
    const char* key;
    int absent;
    int (*read)();
    void (*write)(int);
};

const Counter kCounters[] = {
    {"LEVEL_START", 0, &DataManager::LEVEL_START, &DataManager::LEVEL_START},
    {"LEVEL_START_PLAYMODE", 0, &DataManager::LEVEL_START_PLAYMODE, &DataManager::LEVEL_START_PLAYMODE},
    {"LEVEL_START_DIYMODE", 0, &DataManager::LEVEL_START_DIYMODE, &DataManager::LEVEL_START_DIYMODE},
    {"INDEX_FIRST_TEA", 7, &DataManager::INDEX_FIRST_TEA, &DataManager::INDEX_FIRST_TEA},
    {"TOTAL_DRINK", 0, &DataManager::TOTAL_DRINK, &DataManager::TOTAL_DRINK},
    {"TOTAL_SHOW_INTER_ADS", 0, &DataManager::TOTAL_SHOW_INTER_ADS, &DataManager::TOTAL_SHOW_INTER_ADS},
    {"TOTAL_SHOW_REWARD_ADS", 0, &DataManager::TOTAL_SHOW_REWARD_ADS, &DataManager::TOTAL_SHOW_REWARD_ADS},
};

TEST_F(DataManagerTest, EveryCounterReadsItsDefaultOnAFreshInstallWithoutWritingIt) {
    for (const Counter& c : kCounters) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.absent);
    }
    EXPECT_TRUE(store().values().empty());
}

TEST_F(DataManagerTest, EveryCounterKeepsAnIntegerUnderItsOwnKeyAndDoesNotFlush) {
    int value = 100;
    for (const Counter& c : kCounters) {
        SCOPED_TRACE(c.key);
        c.write(++value);

        ASSERT_TRUE(store().values().contains(c.key));
        const auto* stored = std::get_if<int>(&store().values().find(c.key)->second);
        ASSERT_NE(stored, nullptr) << "kept as an integer";
        EXPECT_EQ(*stored, value);
        EXPECT_EQ(c.read(), value);
    }
    EXPECT_EQ(store().values().size(), std::size(kCounters)) << "one key each, no other key touched";
    EXPECT_EQ(store().saveCount(), 0);
    EXPECT_TRUE(store().saved().empty());
}

// Nothing is cached: what another part of the game stored (the remote configuration's first tea,
// an earlier session's totals) is what the property reads.
TEST_F(DataManagerTest, CountersReadWhatIsInTheStoreNow) {
    EXPECT_EQ(DataManager::INDEX_FIRST_TEA(), 7);
    store().SetInt("INDEX_FIRST_TEA", 2);
    EXPECT_EQ(DataManager::INDEX_FIRST_TEA(), 2);

    // Games started in a mix of modes, each caller reading, adding one and writing back.
    for (int started = 0; started < 3; ++started) DataManager::LEVEL_START(DataManager::LEVEL_START() + 1);
    EXPECT_EQ(DataManager::LEVEL_START(), 3);
    store().SetInt("LEVEL_START", 40);
    EXPECT_EQ(DataManager::LEVEL_START(), 40);
}

TEST(DataManagerCounterTest, CountersAreReachedWithoutMakingTheManager) {
    HeadlessGame game;
    game.Load([](platform::Scene&) {});

    DataManager::TOTAL_DRINK(DataManager::TOTAL_DRINK() + 1);

    EXPECT_EQ(DataManager::TOTAL_DRINK(), 1);
    EXPECT_EQ(game.scene().Count<DataManager>(), 0);
    EXPECT_TRUE(game.scene().log().logEnabled());
}

struct Membership {
    int id;
    bool topping;
    bool background;
};

// The default sets on a fresh install. Every id sits between commas, so neighbours that share
// digits (1, 11, 13; 9, 19) do not read as members of each other.
TEST_F(DataManagerTest, FreshInstallUnlocksExactlyTheDefaultMembers) {
    const Membership cases[] = {
        {0, true, true},    {1, true, true},     {2, false, false},  {3, true, true},     {4, true, true},
        {5, true, false},   {6, false, true},    {7, true, false},   {8, true, false},    {9, true, true},
        {10, false, false}, {11, false, false},  {12, false, false}, {13, true, false},   {19, false, false},
        {31, false, false}, {130, false, false}, {-1, false, false}, {-13, false, false},
    };
    for (const Membership& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(data->GetStateUnLockTopping(c.id), c.topping);
        EXPECT_EQ(data->GetStateUnLockBG(c.id), c.background);
    }
    EXPECT_TRUE(writes.empty()) << "asking writes nothing";
}

TEST_F(DataManagerTest, TheFirstToppingUnlockWritesTheWholeDefaultSetPlusTheNewId) {
    data->UnLockToppings(2);

    EXPECT_EQ(Text("KEY_DATA_TOPPING"), std::string(kDefaultToppings) + "2,");
    EXPECT_TRUE(data->GetStateUnLockTopping(2));
    EXPECT_TRUE(data->GetStateUnLockTopping(13));
    EXPECT_FALSE(data->GetStateUnLockTopping(12));
    EXPECT_EQ(writes, std::vector<std::string>{"KEY_DATA_TOPPING"});
    EXPECT_EQ(store().saveCount(), 0) << "not flushed";
    EXPECT_EQ(Text("KEY_DATA_BG"), "<absent>") << "the other set is left alone";
    EXPECT_FALSE(data->GetStateUnLockBG(2));
}

TEST_F(DataManagerTest, UnlockingAMemberAgainWritesNothing) {
    data->UnLockToppings(1);  // a default member
    data->UnLockBG(9);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Text("KEY_DATA_TOPPING"), "<absent>");

    data->UnLockToppings(2);
    data->UnLockToppings(2);
    data->UnLockToppings(13);
    EXPECT_EQ(Text("KEY_DATA_TOPPING"), std::string(kDefaultToppings) + "2,");
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(DataManagerTest, BackgroundsAreAppendedInTheOrderTheyWereUnlocked) {
    data->UnLockBG(12);
    data->UnLockBG(20);
    EXPECT_FALSE(data->GetStateUnLockBG(2)) << "2 is not read inside 20";
    data->UnLockBG(2);
    data->UnLockBG(12);

    EXPECT_EQ(Text("KEY_DATA_BG"), std::string(kDefaultBackgrounds) + "12,20,2,");
    for (int id : {1, 2, 12, 20}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(data->GetStateUnLockBG(id));
    }
    EXPECT_FALSE(data->GetStateUnLockBG(5));
    EXPECT_EQ(writes, (std::vector<std::string>{"KEY_DATA_BG", "KEY_DATA_BG", "KEY_DATA_BG"}));
    EXPECT_EQ(store().saveCount(), 0);
}

// A stored set replaces the default set; it is not merged with it. The probe is an exact
// substring search, both when asking and when deciding whether to append.
TEST_F(DataManagerTest, AStoredSetIsReadAsItIs) {
    store().SetString("KEY_DATA_TOPPING", ",12,20,");

    EXPECT_FALSE(data->GetStateUnLockTopping(0)) << "the default members are not added back";
    EXPECT_FALSE(data->GetStateUnLockTopping(2));
    EXPECT_TRUE(data->GetStateUnLockTopping(20));

    data->UnLockToppings(2);
    data->UnLockToppings(1);
    EXPECT_EQ(Text("KEY_DATA_TOPPING"), ",12,20,2,1,");
}

// A text the game never writes: without the leading comma its first id reads as locked, and
// unlocking that id appends it once more.
TEST_F(DataManagerTest, ASetWithoutItsLeadingCommaHidesItsFirstId) {
    store().SetString("KEY_DATA_BG", "5,7,");

    EXPECT_FALSE(data->GetStateUnLockBG(5));
    EXPECT_TRUE(data->GetStateUnLockBG(7));
    data->UnLockBG(5);
    EXPECT_EQ(Text("KEY_DATA_BG"), "5,7,5,");
    EXPECT_TRUE(data->GetStateUnLockBG(5));
}

TEST_F(DataManagerTest, ANegativeIdIsWrittenWithItsMinusSign) {
    data->UnLockToppings(-3);

    EXPECT_EQ(Text("KEY_DATA_TOPPING"), std::string(kDefaultToppings) + "-3,");
    EXPECT_TRUE(data->GetStateUnLockTopping(-3));
    EXPECT_TRUE(data->GetStateUnLockTopping(3));
}

// Analytics reports the screen by the value's name.
TEST(DataManagerScreenNameTest, EachScreenHasItsNumberAndItsName) {
    struct Screen {
        DataManager::ScreenName value;
        int number;
        std::string_view name;
    };
    const Screen screens[] = {
        {DataManager::ScreenName::Main, 0, "Main"},
        {DataManager::ScreenName::Gameplay, 1, "Gameplay"},
        {DataManager::ScreenName::SelectDrink, 2, "SelectDrink"},
        {DataManager::ScreenName::Step1DIY, 3, "Step1DIY"},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(static_cast<int>(s.value), s.number);
        EXPECT_EQ(DataManager::ScreenNameText(s.value), s.name);
    }
}

}  // namespace
