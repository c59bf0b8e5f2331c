#include "telemetry/FirebaseManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "foundation/DataManager.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Attribution.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace {

platform::AnalyticsParameter Text(std::string_view name, std::string_view value) {
    return platform::AnalyticsParameter{std::string(name), std::string(value)};
}

std::string Flag(bool value) {
    return value ? "True" : "False";
}

// A date and time as std::chrono's stream output writes it ("2026-01-01 09:00:01.317"), which
// is the standard library's default text; ours does not ship that operator yet.
std::string DateTimeText(platform::UtcTime t) {
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{t - day};
    // Room for the widest values the format can print, so the compiler can see nothing is cut.
    char text[128];
    std::snprintf(
        text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld.%03lld", static_cast<int>(ymd.year()),
        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
        static_cast<long long>(hms.hours().count()), static_cast<long long>(hms.minutes().count()),
        static_cast<long long>(hms.seconds().count()), static_cast<long long>(hms.subseconds().count()));
    return text;
}

// The remote value as a whole number, cut to its low 32 bits the way a narrowing cast of the
// service's 64-bit integer does: 2^32 + 15 becomes 15, -1 stays -1.
std::optional<int> LowWord(const std::map<std::string, platform::ConfigValue, std::less<>>& values,
                           std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    const std::optional<std::int64_t> value = it->second.LongValue();
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

}  // namespace

std::string_view FirebaseManager::RewardForName(RewardFor rewardFor) {
    switch (rewardFor) {
        case RewardFor::Spin:
            return "Spin";
        case RewardFor::X2Coin:
            return "X2Coin";
        case RewardFor::X2Powerup:
            return "X2Powerup";
        case RewardFor::SkipLevel:
            return "SkipLevel";
        case RewardFor::GetSkin:
            return "GetSkin";
        case RewardFor::GetTheme:
            return "GetTheme";
    }
    return {};
}

// A negative value falls into the first form: -3 gives "000-3".
std::string FirebaseManager::GetStringByInt(int value) {
    if (value <= 9) return "000" + std::to_string(value);
    if (value <= 99) return "00" + std::to_string(value);
    if (value <= 999) return "0" + std::to_string(value);
    return std::to_string(std::min(value, 9999));
}

std::string FirebaseManager::GetStringByIntMax1000(int value) {
    if (value <= 9) return "00" + std::to_string(value);
    if (value <= 99) return "0" + std::to_string(value);
    return std::to_string(std::min(value, 999));
}

// ---------------------------------------------------------------------------------------------
// Sending. Events before the gate opens are lost: the services are not known to run yet, and a
// queue would replay a session's start-up reports with the wrong timing.

void FirebaseManager::Send(std::string_view name,
                           const std::vector<platform::AnalyticsParameter>& parameters) {
    if (!firebaseInitialized) return;
    scene().analytics().LogEvent(name, parameters);
}

void FirebaseManager::LogEvent(std::string_view eventName) {
    Send(eventName, {});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName, int parameterValue) {
    Send(name, {platform::AnalyticsParameter{std::string(parameterName), std::int64_t{parameterValue}}});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName,
                               std::string_view parameterValue) {
    Send(name, {Text(parameterName, parameterValue)});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName1,
                               std::string_view parameterValue1, std::string_view parameterName2,
                               std::string_view parameterValue2) {
    Send(name, {Text(parameterName1, parameterValue1), Text(parameterName2, parameterValue2)});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName1,
                               std::string_view parameterValue1, std::string_view parameterName2,
                               std::string_view parameterValue2, std::string_view parameterName3,
                               std::string_view parameterValue3) {
    Send(name, {Text(parameterName1, parameterValue1), Text(parameterName2, parameterValue2),
                Text(parameterName3, parameterValue3)});
}

// ---------------------------------------------------------------------------------------------
// The event catalogue.

void FirebaseManager::Log_Make_Boba(ModePlay _mode, int _indexTea, std::string_view _method) {
    LogEvent("Make_Boba", "Mode", ModePlayName(_mode), "Type", GetStringByInt(_indexTea), "Method", _method);
}

void FirebaseManager::Log_End_Making_Boba(ModePlay _mode, int _indexTea, std::string_view _method,
                                          std::string_view _complete, std::string_view _currentBG,
                                          const std::vector<int>& listCountTopping) {
    platform::Log& log = scene().log();
    log.Info(std::string("Mode").append(ModePlayName(_mode)));
    log.Info("_indexTea" + std::to_string(_indexTea));
    log.Info(std::string("_method").append(_method));
    log.Info(std::string("_complete").append(_complete));
    log.Info(std::string("_currentBG").append(_currentBG));
    for (int count : listCountTopping) log.Info(std::to_string(count));

    if (!firebaseInitialized) return;
    const DataManager* data = DataManager::Instance();
    if (data == nullptr) return;
    const int toppings = data->max_topping;
    // One parameter per topping of the catalogue, so every drink's event has the same shape. A
    // shorter list comes from a game that did not count every topping: better no event than
    // one with made-up zeros.
    if (toppings < 0 || listCountTopping.size() < static_cast<std::size_t>(toppings)) return;

    std::vector<platform::AnalyticsParameter> parameters{
        Text("Mode", ModePlayName(_mode)), Text("Type", GetStringByInt(_indexTea)), Text("Method", _method),
        Text("Complete", _complete), Text("CurrentBG", _currentBG)};
    for (int k = 1; k <= toppings; ++k)
        parameters.push_back(Text("Topping_" + std::to_string(k),
                                  GetStringByInt(listCountTopping[static_cast<std::size_t>(k - 1)])));
    // The event is named after the manager's scene object, so each build's analytics project
    // names it in the scene rather than in code.
    Send(gameObject().name(), parameters);
}

void FirebaseManager::LogLevelStart(int level) {
    LogEvent("Lv_Start", "Level", GetStringByInt(level));
    // Attribution counts every game start, whether or not analytics is up.
    scene().attribution().TrackEvent(platform::AttributionEvent{levelStartToken});
}

void FirebaseManager::LogLevelStartPlayMode(int level) {
    LogEvent("Lv_Start_PlayMode", "Level", GetStringByInt(level));
}

void FirebaseManager::LogLevelStartDIYMode(int level) {
    LogEvent("Lv_Start_DIY_Mode", "Level", GetStringByInt(level));
}

void FirebaseManager::LogShowInterAdsDEV(bool _available, std::string_view _placement) {
    LogEvent("show_interstitial_ads", "_available", Flag(_available), "_placement", _placement);
}

void FirebaseManager::LogInterAdsSuccesDEV(std::string_view _placement) {
    LogEvent("interstitial_ads_success", "_placement", _placement);
}

void FirebaseManager::LogShowRewardAdsDEV(bool _available, std::string_view _placement) {
    LogEvent("show_rewarded_ads", "_available", Flag(_available), "_placement", _placement);
}

void FirebaseManager::LogRewardSuccesDEV(std::string_view _placement, std::string_view _result) {
    LogEvent("rewarded_ads_success", "result", _result, "_placement", _placement);
}

void FirebaseManager::LogUIAppear(std::string_view _screen_name, std::string_view _namePopup) {
    LogEvent("ui_appear", "screen_name", _screen_name, "name", _namePopup);
}

void FirebaseManager::LogButtonClick(std::string_view _screen_name, std::string_view _nameButton) {
    LogEvent("button_click", "screen_name", _screen_name, "name", _nameButton);
}

void FirebaseManager::LogUpdate() {
    LogEvent("Update_Version");
}

void FirebaseManager::LogNotUpdate() {
    LogEvent("Not_Update");
}

void FirebaseManager::LogRate() {
    LogEvent("ClickRate");
}

void FirebaseManager::LogShowInterSuccess(int level) {
    LogEvent("Ads_Inter_Success", "Level", GetStringByInt(level));
}

void FirebaseManager::LogShowInterFail(int level) {
    LogEvent("Ads_Inter_Fail", "Level", GetStringByInt(level));
}

void FirebaseManager::LogLoadVideoFail(int count) {
    LogEvent("Load_Video", "count", count);
}

void FirebaseManager::LogLoadInterFail(int count) {
    LogEvent("Load_Inter", "count", count);
}

void FirebaseManager::LogShowReward(int level, std::string_view rewardFor) {
    LogEvent("Ads_Reward", "RewardFor", rewardFor, "Level", GetStringByInt(level));
}

void FirebaseManager::LogShowReward(int level, RewardFor rewardFor) {
    LogShowReward(level, RewardForName(rewardFor));
}

void FirebaseManager::LogShowRewardSuccess(int level, std::string_view rewardFor) {
    LogEvent("Ads_Reward_Success", "RewardFor", rewardFor, "Level", GetStringByInt(level));
}

void FirebaseManager::LogShowRewardSuccess(int level, RewardFor rewardFor) {
    LogShowRewardSuccess(level, RewardForName(rewardFor));
}

void FirebaseManager::LogShowRewardFail(int level, std::string_view rewardFor) {
    LogEvent("Ads_Reward_Fail", "RewardFor", rewardFor, "Level", GetStringByInt(level));
}

void FirebaseManager::LogShowRewardFail(int level, RewardFor rewardFor) {
    LogShowRewardFail(level, RewardForName(rewardFor));
}

void FirebaseManager::LogEarnReward(int level, std::string_view rewardFor) {
    LogEvent("Ads_Reward_Earn", "RewardFor", rewardFor, "Level", GetStringByInt(level));
}

void FirebaseManager::LogEarnReward(int level, RewardFor rewardFor) {
    LogEarnReward(level, RewardForName(rewardFor));
}

void FirebaseManager::LogShowNative(int level) {
    LogEvent("Ads_Native", "Level", std::to_string(level));
}

void FirebaseManager::LogUsePowerUp(std::string_view type, int level) {
    LogEvent("PowerUp_Use", "Level", GetStringByInt(level), "TypeBuff", type);
}

// ---------------------------------------------------------------------------------------------
// User properties: the client keeps them until it can send them, so they do not wait for the
// gate. A property the client refuses is not worth interrupting the game for.

void FirebaseManager::SetProperty(std::string_view name, std::string_view value) {
    static_cast<void>(scene().analytics().SetUserProperty(name, value));
}

void FirebaseManager::SetUserPropertyTotalDrink(int _total) {
    SetProperty("Total_Drink", GetStringByInt(_total));
}

void FirebaseManager::SetUserPropertyLastDrink(int _indexDrinkLast) {
    SetProperty("Last_Type_Drink", GetStringByInt(_indexDrinkLast));
}

void FirebaseManager::SetUserPropertyLastShowAds(std::string_view _placement) {
    SetProperty("Last_Show_Ads", _placement);
}

void FirebaseManager::SetUserPropertyTotalInterAds(int _total) {
    SetProperty("Total_Inter_Ads", GetStringByInt(_total));
}

void FirebaseManager::SetUserPropertyTotalRewardAds(int _total) {
    SetProperty("Total_Reward_Ads", GetStringByInt(_total));
}

void FirebaseManager::SetUserPropertyLevel(int level) {
    SetProperty("Level", GetStringByInt(level));
}

// ---------------------------------------------------------------------------------------------
// Start-up and remote configuration. Every continuation comes back on the main thread through
// the frame loop; each one holds a handle rather than `this`, so a manager destroyed while a
// call is out simply never hears the answer.

void FirebaseManager::Start() {
    const platform::Ref<FirebaseManager> self = platform::RefTo(*this);
    scene().analytics().CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        FirebaseManager* manager = self.get();
        if (manager == nullptr) return;
        if (status == platform::DependencyStatus::Available) {
            manager->InitializeFirebase();
        } else {
            // The game runs on without analytics or remote settings: the gate stays shut.
            manager->scene().log().Error(std::string("Could not resolve all Firebase dependencies: ")
                                             .append(platform::DependencyStatusName(status)));
        }
    });
}

void FirebaseManager::InitializeFirebase() {
    DebugLog("Enabling data collection.");
    scene().analytics().SetAnalyticsCollectionEnabled(true);
    firebaseInitialized = true;

    const platform::Ref<FirebaseManager> self = platform::RefTo(*this);
    platform::PushMessagingClient& push = scene().pushMessaging();
    push.AddMessageReceived([self](const void* sender, const platform::PushMessage& message) {
        if (FirebaseManager* manager = self.get()) manager->OnMessageReceived(sender, message);
    });
    push.AddTokenReceived([self](const void* sender, const std::string& token) {
        if (FirebaseManager* manager = self.get()) manager->OnTokenReceived(sender, token);
    });
    DebugLog("Firebase Messaging initialized.");

    InitRemoteConfig();
    // Only started here; the fetch itself reports later.
    DebugLog("Firebase Remote Config initialized.");
}

void FirebaseManager::InitRemoteConfig() {
    DebugLog("start Init RemoteConfig");
    // No in-app defaults: until the service answers, each reader uses its own default from the
    // preference store, which keeps the values of the last launch that got them.
    const platform::Ref<FirebaseManager> self = platform::RefTo(*this);
    scene().remoteConfig().SetDefaultsAsync({}, [self](platform::TaskOutcome) {
        if (FirebaseManager* manager = self.get()) manager->FetchDataAsync();
    });
}

void FirebaseManager::FetchDataAsync() {
    DebugLog("Set Default finish");
    const platform::Ref<FirebaseManager> self = platform::RefTo(*this);
    platform::RemoteConfigClient& config = scene().remoteConfig();
    // A cache expiration of zero makes the client ask the service on every launch, so the
    // operators' changes reach the player on the next start.
    config.FetchAsync(std::chrono::seconds(0), [self](platform::TaskOutcome outcome) {
        if (FirebaseManager* manager = self.get()) manager->FetchComplete(outcome);
    });
    // Also leaves freshly fetched values active for the next launch, whatever becomes of the
    // forced fetch; nothing waits for it.
    config.FetchAndActivateAsync([](platform::TaskOutcome) {});
}

void FirebaseManager::FetchComplete(platform::TaskOutcome fetchTask) {
    switch (fetchTask) {
        case platform::TaskOutcome::Canceled:
            DebugLog("Fetch canceled.");
            break;
        case platform::TaskOutcome::Faulted:
            DebugLog("Fetch encountered an error.");
            break;
        case platform::TaskOutcome::Completed:
            DebugLog("Fetch completed successfully!");
            break;
    }

    const platform::ConfigInfo info = scene().remoteConfig().Info();
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Success: {
            const platform::Ref<FirebaseManager> self = platform::RefTo(*this);
            // A failed activation still applies: whatever is active is better than nothing.
            scene().remoteConfig().ActivateAsync([self, info](platform::TaskOutcome) {
                if (FirebaseManager* manager = self.get()) manager->ApplyRemoteValues(info);
            });
            break;
        }
        case platform::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case platform::FetchFailureReason::Throttled:
                    DebugLog("Fetch throttled until " + DateTimeText(info.throttledEndTime));
                    break;
                case platform::FetchFailureReason::Error:
                    DebugLog("Fetch failed for unknown reason");
                    break;
                case platform::FetchFailureReason::Invalid:
                    break;
            }
            break;
        case platform::LastFetchStatus::Pending:
            DebugLog("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseManager::ApplyRemoteValues(const platform::ConfigInfo& info) {
    DebugLog("Remote data loaded and ready (last fetch time " + DateTimeText(info.fetchTime) + ").");
    const auto values = scene().remoteConfig().AllValues();

    // Both keys must be in the service's template, since there are no in-app defaults; a key
    // that is missing or not a whole number stops here and leaves the stored values alone.
    const std::optional<int> interval = LowWord(values, keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL);
    if (!interval) return;
    // Straight to the ad manager's key: it reads the interval from the store at each request.
    scene().preferences().SetInt(keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL, *interval);

    const std::optional<int> firstTea = LowWord(values, keys::INDEX_FIRST_TEA);
    if (!firstTea) return;
    DataManager::INDEX_FIRST_TEA(*firstTea);

    if (loadConfigSuccess) loadConfigSuccess();
}

void FirebaseManager::OnMessageReceived(const void* /*sender*/, const platform::PushMessage& /*e*/) {}

void FirebaseManager::OnTokenReceived(const void* /*sender*/, const std::string& /*token*/) {}

void FirebaseManager::DebugLog(std::string_view s) {
    scene().log().Info(s);
}

void FirebaseManager::LogCohort() {}

// ---------------------------------------------------------------------------------------------
// Cohort bookkeeping.

int FirebaseManager::lastCohortLog() {
    if (_lastCohortLog <= -2) _lastCohortLog = scene().preferences().GetInt(keys::LAST_COHORT_LOG, -1);
    return _lastCohortLog;
}

void FirebaseManager::lastCohortLog(int value) {
    _lastCohortLog = value;
    scene().preferences().SetInt(keys::LAST_COHORT_LOG, value);
}

// Kept as the number of milliseconds from 1970-01-01 00:00 to the first-open time, both on the
// player's wall clock (no time zone applied), in decimal: one signed 64-bit integer that reads
// back as exactly the same local date and time.
platform::LocalTime FirebaseManager::timeFirstOpen() {
    platform::PreferenceStore& store = scene().preferences();
    if (store.HasKey(keys::KEY_FIRST_OPEN)) {
        const std::string text = store.GetString(keys::KEY_FIRST_OPEN, "");
        std::int64_t milliseconds = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, milliseconds);
        if (!text.empty() && ec == std::errc() && ptr == end)
            return platform::LocalTime(std::chrono::milliseconds(milliseconds));
        // Unreadable text (a hand-edited store) is replaced like an absent key below.
    }
    const platform::LocalTime now = scene().device().LocalNow();
    store.SetString(keys::KEY_FIRST_OPEN, std::to_string(now.time_since_epoch().count()));
    return now;
}
