/*
 * Keeps progress as plain integers and as id sets packed into strings, all in the preference
 * store. The static counter accessors go through ReadCounter and WriteCounter, which look up the
 * loaded scene on each call; the unlock methods go through IsMember and AddMember on this object's
 * own scene. A set is a text such as ",0,1,3,", and its defaults stand in until the first new
 * unlock stores a full copy.
 */
#include "foundation/DataManager.h"

#include <string>

#include "foundation/PreferenceKeys.h"
#include "platform/Preferences.h"

std::string_view DataManager::ScreenNameText(ScreenName screen) {
    switch (screen) {
        case ScreenName::Main:
            return "Main";
        case ScreenName::Gameplay:
            return "Gameplay";
        case ScreenName::SelectDrink:
            return "SelectDrink";
        case ScreenName::Step1DIY:
            return "Step1DIY";
    }
    // Reached only by a number cast to ScreenName that matches no enumerator; the name is then
    // empty.
    return {};
}

void DataManager::Awake() {
    scene().log().SetLogEnabled(false);
}

int DataManager::ReadCounter(std::string_view key, int absent) {
    platform::Scene* scene = platform::Scene::Loaded();
    // Being static, this may run with no scene loaded: a read then gives `absent`, and
    // WriteCounter drops its value.
    return scene != nullptr ? scene->preferences().GetInt(key, absent) : absent;
}

void DataManager::WriteCounter(std::string_view key, int value) {
    if (platform::Scene* scene = platform::Scene::Loaded()) scene->preferences().SetInt(key, value);
}

int DataManager::LEVEL_START() {
    return ReadCounter(keys::LEVEL_START, 0);
}
void DataManager::LEVEL_START(int value) {
    WriteCounter(keys::LEVEL_START, value);
}
int DataManager::LEVEL_START_PLAYMODE() {
    return ReadCounter(keys::LEVEL_START_PLAYMODE, 0);
}
void DataManager::LEVEL_START_PLAYMODE(int value) {
    WriteCounter(keys::LEVEL_START_PLAYMODE, value);
}
int DataManager::LEVEL_START_DIYMODE() {
    return ReadCounter(keys::LEVEL_START_DIYMODE, 0);
}
void DataManager::LEVEL_START_DIYMODE(int value) {
    WriteCounter(keys::LEVEL_START_DIYMODE, value);
}
int DataManager::INDEX_FIRST_TEA() {
    // The one counter whose absent value is not 0.
    return ReadCounter(keys::INDEX_FIRST_TEA, DEFAULT_INDEX_FIRST_TEA);
}
void DataManager::INDEX_FIRST_TEA(int value) {
    WriteCounter(keys::INDEX_FIRST_TEA, value);
}
int DataManager::TOTAL_DRINK() {
    return ReadCounter(keys::TOTAL_DRINK, 0);
}
void DataManager::TOTAL_DRINK(int value) {
    WriteCounter(keys::TOTAL_DRINK, value);
}
int DataManager::TOTAL_SHOW_INTER_ADS() {
    return ReadCounter(keys::TOTAL_SHOW_INTER_ADS, 0);
}
void DataManager::TOTAL_SHOW_INTER_ADS(int value) {
    WriteCounter(keys::TOTAL_SHOW_INTER_ADS, value);
}
int DataManager::TOTAL_SHOW_REWARD_ADS() {
    return ReadCounter(keys::TOTAL_SHOW_REWARD_ADS, 0);
}
void DataManager::TOTAL_SHOW_REWARD_ADS(int value) {
    WriteCounter(keys::TOTAL_SHOW_REWARD_ADS, value);
}

bool DataManager::IsMember(std::string_view key, std::string_view defaults, int id) const {
    // Every id in the set is enclosed in commas, so ",1," never matches inside ",13,".
    const std::string probe = "," + std::to_string(id) + ",";
    return scene().preferences().GetString(key, defaults).find(probe) != std::string::npos;
}

void DataManager::AddMember(std::string_view key, std::string_view defaults, int id) {
    // Without this check a repeated unlock would append the id again and the text would keep
    // growing.
    if (IsMember(key, defaults, id)) return;
    platform::PreferenceStore& store = scene().preferences();
    // The text must already end in a comma, as both defaults do. Unlocking background 2 first
    // stores ",0,1,3,4,6,9,2,"; from then on a change to the defaults no longer reaches this
    // player.
    store.SetString(key, store.GetString(key, defaults) + std::to_string(id) + ",");
}

bool DataManager::GetStateUnLockTopping(int _id) const {
    return IsMember(keys::KEY_DATA_TOPPING, DEFAULT_TOPPINGS, _id);
}
void DataManager::UnLockToppings(int _id) {
    AddMember(keys::KEY_DATA_TOPPING, DEFAULT_TOPPINGS, _id);
}
bool DataManager::GetStateUnLockBG(int _id) const {
    return IsMember(keys::KEY_DATA_BG, DEFAULT_BGS, _id);
}
void DataManager::UnLockBG(int _id) {
    AddMember(keys::KEY_DATA_BG, DEFAULT_BGS, _id);
}
