#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SingletonDontDestroy.h"
#include "links/FirebaseManagerLink.h"
#include "links/ModePlay.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "platform/PushMessaging.h"
#include "platform/RemoteConfig.h"

// Every report of the game to analytics goes through here: one typed operation per kind of
// report fixes the event's name, its parameters, their order and the text of every value. Events
// wait behind a gate that opens once the analytics services are known to run; user properties
// and the attribution event do not. At start it also checks the services, enables collection,
// listens to push messaging and applies the remote configuration.
class FirebaseManager final : public SingletonDontDestroy<FirebaseManager>, public FirebaseManagerLink {
public:
    enum class RewardFor : std::int32_t {
        Spin = 0,
        X2Coin = 1,
        X2Powerup = 2,
        SkipLevel = 3,
        GetSkin = 4,
        GetTheme = 5
    };
    static std::string_view RewardForName(RewardFor rewardFor);

    // Build setting: the attribution service's token of the level-start event.
    std::string levelStartToken;
    std::function<void()> loadConfigSuccess;

    bool FirebaseInitialized() const { return firebaseInitialized; }

    // Padded number text: at least four characters with leading zeros, capped at 9999.
    static std::string GetStringByInt(int value);
    // The three-character form, capped at 999.
    static std::string GetStringByIntMax1000(int value);

    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view name, std::string_view parameterName, int parameterValue);
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
    void LogEvent(std::string_view name, std::string_view parameterName1, std::string_view parameterValue1,
                  std::string_view parameterName2, std::string_view parameterValue2);
    void LogEvent(std::string_view name, std::string_view parameterName1, std::string_view parameterValue1,
                  std::string_view parameterName2, std::string_view parameterValue2,
                  std::string_view parameterName3, std::string_view parameterValue3);

    void Log_Make_Boba(ModePlay _mode, int _indexTea, std::string_view _method) override;
    void Log_End_Making_Boba(ModePlay _mode, int _indexTea, std::string_view _method,
                             std::string_view _complete, std::string_view _currentBG,
                             const std::vector<int>& listCountTopping) override;
    void LogLevelStart(int level);
    void LogLevelStartPlayMode(int level);
    void LogLevelStartDIYMode(int level);
    void LogShowInterAdsDEV(bool _available, std::string_view _placement);
    void LogInterAdsSuccesDEV(std::string_view _placement);
    void LogShowRewardAdsDEV(bool _available, std::string_view _placement);
    void LogRewardSuccesDEV(std::string_view _placement, std::string_view _result);
    void LogUIAppear(std::string_view _screen_name, std::string_view _namePopup);
    void LogButtonClick(std::string_view _screen_name, std::string_view _nameButton);
    void LogUpdate();
    void LogNotUpdate();
    void LogRate();
    void LogShowInterSuccess(int level);
    void LogShowInterFail(int level);
    void LogLoadVideoFail(int count);
    void LogLoadInterFail(int count);
    void LogShowReward(int level, std::string_view rewardFor);
    void LogShowReward(int level, RewardFor rewardFor);
    void LogShowRewardSuccess(int level, std::string_view rewardFor);
    void LogShowRewardSuccess(int level, RewardFor rewardFor);
    void LogShowRewardFail(int level, std::string_view rewardFor);
    void LogShowRewardFail(int level, RewardFor rewardFor);
    void LogEarnReward(int level, std::string_view rewardFor);
    void LogEarnReward(int level, RewardFor rewardFor);
    void LogShowNative(int level);
    void LogUsePowerUp(std::string_view type, int level);

    void SetUserPropertyTotalDrink(int _total) override;
    void SetUserPropertyLastDrink(int _indexDrinkLast);
    void SetUserPropertyLastShowAds(std::string_view _placement);
    void SetUserPropertyTotalInterAds(int _total);
    void SetUserPropertyTotalRewardAds(int _total);
    void SetUserPropertyLevel(int level);

    // Start-up and remote configuration.
    void InitializeFirebase();
    void InitRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(platform::TaskOutcome fetchTask);
    void OnMessageReceived(const void* sender, const platform::PushMessage& e);
    void OnTokenReceived(const void* sender, const std::string& token);
    void DebugLog(std::string_view s);
    void LogCohort();

    // Cohort bookkeeping; no feature reads these.
    int lastCohortLog();
    void lastCohortLog(int value);
    platform::LocalTime timeFirstOpen();

protected:
    void Start() override;

private:
    void Send(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters);
    void SetProperty(std::string_view name, std::string_view value);
    void ApplyRemoteValues(const platform::ConfigInfo& info);

    bool firebaseInitialized = false;
    int _lastCohortLog = -100;
};
