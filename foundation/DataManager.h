#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/SingletonDontDestroy.h"

// The player's progress in the preference store: counters of games, drinks and ads, the first
// tea of the carousel and the sets of unlocked toppings and backgrounds. Nothing is cached;
// every read goes to the store. The catalogue sizes are scene values.
class DataManager final : public SingletonDontDestroy<DataManager> {
public:
    enum class ScreenName : std::int32_t { Main = 0, Gameplay = 1, SelectDrink = 2, Step1DIY = 3 };
    // The value's name, which analytics reports as the screen name.
    static std::string_view ScreenNameText(ScreenName screen);

    static constexpr std::string_view DEFAULT_TOPPINGS = ",0,1,3,4,5,7,8,9,13,";
    static constexpr std::string_view DEFAULT_BGS = ",0,1,3,4,6,9,";
    static constexpr int DEFAULT_INDEX_FIRST_TEA = 7;

    std::int32_t max_water = 0;
    std::int32_t max_topping = 0;
    std::int32_t max_bg = 0;

    // Counters, read from and written to the key of the same name; writes are not flushed.
    static int LEVEL_START();
    static void LEVEL_START(int value);
    static int LEVEL_START_PLAYMODE();
    static void LEVEL_START_PLAYMODE(int value);
    static int LEVEL_START_DIYMODE();
    static void LEVEL_START_DIYMODE(int value);
    static int INDEX_FIRST_TEA();
    static void INDEX_FIRST_TEA(int value);
    static int TOTAL_DRINK();
    static void TOTAL_DRINK(int value);
    static int TOTAL_SHOW_INTER_ADS();
    static void TOTAL_SHOW_INTER_ADS(int value);
    static int TOTAL_SHOW_REWARD_ADS();
    static void TOTAL_SHOW_REWARD_ADS(int value);

    bool GetStateUnLockTopping(int _id) const;
    void UnLockToppings(int _id);
    bool GetStateUnLockBG(int _id) const;
    void UnLockBG(int _id);

protected:
    // The diagnostic lines of the whole game are produced but dropped from here on.
    void Awake() override;

private:
    static int ReadCounter(std::string_view key, int absent);
    static void WriteCounter(std::string_view key, int value);
    bool IsMember(std::string_view key, std::string_view defaults, int id) const;
    void AddMember(std::string_view key, std::string_view defaults, int id);
};
