/*
 * Compares each preference key constant listed here with a separately typed literal of the text it
 * must keep, and checks that no two of them hold the same text. The two columns are independent,
 * so changing a constant alone makes the comparison fail.
 */
#include "foundation/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

struct StoredName {
    std::string_view key;
    std::string_view shipped;
};

// Every name as players' files and the remote template hold it, typos included: "fixing" one
// loses the value stored under it.
constexpr StoredName kShipped[] = {
    {keys::LEVEL_START, "LEVEL_START"},
    {keys::LEVEL_START_PLAYMODE, "LEVEL_START_PLAYMODE"},
    {keys::LEVEL_START_DIYMODE, "LEVEL_START_DIYMODE"},
    {keys::TOTAL_DRINK, "TOTAL_DRINK"},
    {keys::TOTAL_SHOW_INTER_ADS, "TOTAL_SHOW_INTER_ADS"},
    {keys::TOTAL_SHOW_REWARD_ADS, "TOTAL_SHOW_REWARD_ADS"},
    {keys::KEY_DATA_TOPPING, "KEY_DATA_TOPPING"},
    {keys::KEY_DATA_BG, "KEY_DATA_BG"},
    {keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL, "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL"},
    {keys::INDEX_FIRST_TEA, "INDEX_FIRST_TEA"},
    {keys::MUSIC, "MUSIC"},
    {keys::SOUND, "SOUND"},
    {keys::VIBRATION, "VIBRATION"},
    {keys::KEY_FIRST_OPEN, "KEY_FIRST_OPEN"},
    {keys::LAST_COHORT_LOG, "LAST_COHORT_LOG"},
    {keys::KEY_NUMBER_DIY_CURRENT, "KEY_NUMBER_DIY_CURRENT"},
};

TEST(PreferenceKeysTest, EveryKeyKeepsTheNameStoredFilesHoldAndNoTwoShareOne) {
    std::set<std::string_view> seen;
    for (const StoredName& name : kShipped) {
        EXPECT_EQ(name.key, name.shipped);
        // insert gives false in second when the text is already in the set, so a duplicate fails
        // here even where its own comparison above passes.
        EXPECT_TRUE(seen.insert(name.key).second) << name.key << " names two values";
    }
}

}  // namespace
