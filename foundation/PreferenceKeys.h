#pragma once

#include <string_view>

// The names the game's values live under in the preference store. Every reader and writer takes
// its name from here: the player's stored files and the remote service's template hold these
// bytes, so a name once shipped never changes (a changed one starts every player afresh, or
// leaves a remote setting unread without a word).
namespace keys {

// The player's progress (DataManager): counters, the sets of unlocked items.
inline constexpr std::string_view LEVEL_START = "LEVEL_START";
inline constexpr std::string_view LEVEL_START_PLAYMODE = "LEVEL_START_PLAYMODE";
inline constexpr std::string_view LEVEL_START_DIYMODE = "LEVEL_START_DIYMODE";
inline constexpr std::string_view TOTAL_DRINK = "TOTAL_DRINK";
inline constexpr std::string_view TOTAL_SHOW_INTER_ADS = "TOTAL_SHOW_INTER_ADS";
inline constexpr std::string_view TOTAL_SHOW_REWARD_ADS = "TOTAL_SHOW_REWARD_ADS";
inline constexpr std::string_view KEY_DATA_TOPPING = "KEY_DATA_TOPPING";
inline constexpr std::string_view KEY_DATA_BG = "KEY_DATA_BG";

// The remote settings, stored under the name they have in the remote service's template: the
// analytics manager writes them when the remote values arrive, the ad manager and the carousel
// read them.
inline constexpr std::string_view TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL =
    "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL";
inline constexpr std::string_view INDEX_FIRST_TEA = "INDEX_FIRST_TEA";

// The player's settings (AudioManager).
inline constexpr std::string_view MUSIC = "MUSIC";
inline constexpr std::string_view SOUND = "SOUND";
inline constexpr std::string_view VIBRATION = "VIBRATION";

// The analytics manager's own memory: the first launch's time and the last cohort day logged.
inline constexpr std::string_view KEY_FIRST_OPEN = "KEY_FIRST_OPEN";
inline constexpr std::string_view LAST_COHORT_LOG = "LAST_COHORT_LOG";

// The DIY screen's current step.
inline constexpr std::string_view KEY_NUMBER_DIY_CURRENT = "KEY_NUMBER_DIY_CURRENT";

}  // namespace keys
