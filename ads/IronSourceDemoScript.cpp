/*
 * Puts the game's interstitials, rewarded videos and banner on screen through the ad-mediation SDK
 * and passes the results to analytics and attribution. A show request leaves its placement, and
 * for a video its callback, in fields, stamps lastTimeIntertisal and turns canShowOpenAds off; the
 * SDK's later notification is answered from those fields. The reward, show-success and
 * show-failure handlers turn app-open ads back on. OpenAdsManager reads the same stamp and flag,
 * so both kinds of full-screen ad share one clock. The subscribers built by Saying only write to
 * the log.
 */
#include "ads/IronSourceDemoScript.h"

#include <string>
#include <utility>

#include "ads/OpenAdsManager.h"
#include "foundation/DataManager.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Attribution.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "telemetry/FirebaseManager.h"

namespace {

// In seconds. It serves both when no scene is loaded and when the preference store holds no value.
constexpr int DEFAULT_TIME_SHOWINTERTITIAL = 15;

using platform::AdError;
using platform::AdInfo;
using platform::AdMediationSdk;
using platform::AdPlacement;
using Self = platform::Ref<IronSourceDemoScript>;

// The SDK outlives this scene (a restarted game runs on the same SDK, which never forgets a
// subscriber), so every handler holds a checked handle and goes quiet once the manager is gone.
void Say(const Self& self, const std::string& line) {
    if (IronSourceDemoScript* live = self.get()) live->scene().log().Info(line);
}

// Args is deduced from the member pointer, so one template fits handlers with or without a
// parameter. A handler that takes a const reference gives the lambda that same reference type, so
// the SDK's data is passed on without a copy.
template <class... Args>
auto Acting(const Self& self, void (IronSourceDemoScript::*handler)(Args...)) {
    return [self, handler](Args... args) {
        if (IronSourceDemoScript* live = self.get()) (live->*handler)(args...);
    };
}

// The Text overloads must stand above Joined: a template finds functions of this unnamed namespace
// only if they are declared before it, and argument-dependent lookup would search the namespace of
// the argument's type instead.
std::string Text(const AdInfo& info) {
    return "AdInfo adNetwork: " + info.adNetwork + ", adUnit: " + info.adUnit +
           ", instanceName: " + info.instanceName;
}

std::string Text(const AdError& error) {
    return "code: " + std::to_string(error.code) + ", description: " + error.description;
}

std::string Text(const AdPlacement& placement) {
    return "placement: " + placement.placementName + ", reward name: " + placement.rewardName +
           ", reward amount: " + std::to_string(placement.rewardAmount);
}

// Without an OpenAdsManager there is no flag to set and the call does nothing. ShowAdIfAvailable
// reads the flag before it shows an app-open ad.
void SetCanShowOpenAds(bool value) {
    if (OpenAdsManager* openAds = OpenAdsManager::Instance()) openAds->canShowOpenAds = value;
}

// The details of a notification as the log writes them, joined by " and ".
std::string Joined() {
    // Picked for notifications without details, so the heading is logged alone.
    return {};
}

// The first detail is split off so that the separator lands only between details; with one detail
// the fold adds nothing to Text(first).
template <class First, class... Rest>
std::string Joined(const First& first, const Rest&... rest) {
    return (Text(first) + ... + (" and " + Text(rest)));
}

// A handler that only writes `heading` to the log, followed by the details it is told.
template <class... Details>
auto Saying(const Self& self, std::string heading) {
    // Details cannot be deduced from the arguments of Saying, so each caller spells them out, in
    // the order in which the event passes them. The closure owns its heading, because it runs long
    // after the subscribing function has returned.
    return [self, heading = std::move(heading)](const Details&... details) {
        Say(self, heading + Joined(details...));
    };
}

void SayRewardedVideoEvents(AdMediationSdk& sdk, const Self& self) {
    sdk.RewardedVideoAdOpenedEvent.Add(Saying<>(self, "Ads: I got RewardedVideoAdOpenedEvent"));
    sdk.RewardedVideoAdClosedEvent.Add(Saying<>(self, "Ads: I got RewardedVideoAdClosedEvent"));
    // A plain bool has no Text overload, so this line is built by hand.
    sdk.RewardedVideoAvailabilityChangedEvent.Add([self](bool canShowAd) {
        Say(self, std::string("Ads: I got RewardedVideoAvailabilityChangedEvent, value = ") +
                      (canShowAd ? "true" : "false"));
    });
    sdk.RewardedVideoAdStartedEvent.Add(Saying<>(self, "Ads: I got RewardedVideoAdStartedEvent"));
    sdk.RewardedVideoAdEndedEvent.Add(Saying<>(self, "Ads: I got RewardedVideoAdEndedEvent"));
    sdk.RewardedVideoAdClickedEvent.Add(
        Saying<AdPlacement>(self, "Ads: I got RewardedVideoAdClickedEvent, "));
}

void SayInterstitialEvents(AdMediationSdk& sdk, const Self& self) {
    sdk.InterstitialAdReadyEvent.Add(Saying<>(self, "Ads: I got InterstitialAdReadyEvent"));
    sdk.InterstitialAdLoadFailedEvent.Add(
        Saying<AdError>(self, "Ads: I got InterstitialAdLoadFailedEvent, "));
    sdk.InterstitialAdClickedEvent.Add(Saying<>(self, "Ads: I got InterstitialAdClickedEvent"));
    sdk.InterstitialAdOpenedEvent.Add(Saying<>(self, "Ads: I got InterstitialAdOpenedEvent"));
}

// No handler of this class acts on a banner notification, so a failed banner load ends as a log
// line.
void SayBannerEvents(AdMediationSdk& sdk, const Self& self) {
    sdk.BannerAdLoadedEvent.Add(Saying<>(self, "Ads: I got BannerAdLoadedEvent"));
    sdk.BannerAdLoadFailedEvent.Add(Saying<AdError>(self, "Ads: I got BannerAdLoadFailedEvent, "));
    sdk.BannerAdClickedEvent.Add(Saying<>(self, "Ads: I got BannerAdClickedEvent"));
    sdk.BannerAdScreenPresentedEvent.Add(Saying<>(self, "Ads: I got BannerAdScreenPresentedEvent"));
    sdk.BannerAdScreenDismissedEvent.Add(Saying<>(self, "Ads: I got BannerAdScreenDismissedEvent"));
    sdk.BannerAdLeftApplicationEvent.Add(Saying<>(self, "Ads: I got BannerAdLeftApplicationEvent"));
}

// Revenue is reported from ImpressionDataReadyEvent alone; this notification is only logged, once
// in summary and once with its full data.
void SayImpressionSuccess(AdMediationSdk& sdk, const Self& self) {
    sdk.ImpressionSuccessEvent.Add([self](const platform::ImpressionData& impressionData) {
        Say(self, "Ads: I got ImpressionSuccessEvent, " + impressionData.ToString());
        Say(self, "Ads: I got ImpressionSuccessEvent, all data: " + impressionData.allData);
    });
}

void SayRewardedVideoEventsWithDetails(AdMediationSdk& sdk, const Self& self) {
    sdk.RewardedVideoOnAdOpenedEvent.Add(
        Saying<AdInfo>(self, "Ads: I got ReardedVideoOnAdOpenedEvent With "));
    sdk.RewardedVideoOnAdClosedEvent.Add(
        Saying<AdInfo>(self, "Ads: I got ReardedVideoOnAdClosedEvent With "));
    sdk.RewardedVideoOnAdAvailableEvent.Add(
        Saying<AdInfo>(self, "Ads: I got ReardedVideoOnAdAvailable With "));
    sdk.RewardedVideoOnAdUnavailableEvent.Add(Saying<>(self, "Ads: I got ReardedVideoOnAdUnavailable"));
    // An error with code 7 and description "x" is logged as "... With code: 7, description: x and
    // AdInfo adNetwork: ...".
    sdk.RewardedVideoOnAdShowFailedEvent.Add(
        Saying<AdError, AdInfo>(self, "Ads: I got ReardedVideoOnAdShowFailedEvent With "));
    sdk.RewardedVideoOnAdRewardedEvent.Add(
        Saying<AdPlacement, AdInfo>(self, "Ads: I got ReardedVideoOnAdRewardedEvent With "));
    sdk.RewardedVideoOnAdClickedEvent.Add(
        Saying<AdPlacement, AdInfo>(self, "Ads: I got ReardedVideoOnAdClickedEvent With "));
}

void SayInterstitialEventsWithDetails(AdMediationSdk& sdk, const Self& self) {
    sdk.InterstitialOnAdReadyEvent.Add(Saying<AdInfo>(self, "Ads: I got InterstitialOnAdReadyEvent With "));
    // A failed load hands over only an error, while a failed show also names the ad it concerns.
    sdk.InterstitialOnAdLoadFailedEvent.Add(
        Saying<AdError>(self, "Ads: I got InterstitialOnAdLoadFailed With "));
    sdk.InterstitialOnAdOpenedEvent.Add(Saying<AdInfo>(self, "Ads: I got InterstitialOnAdOpenedEvent With "));
    sdk.InterstitialOnAdClickedEvent.Add(
        Saying<AdInfo>(self, "Ads: I got InterstitialOnAdClickedEvent With "));
    sdk.InterstitialOnAdShowSucceededEvent.Add(
        Saying<AdInfo>(self, "Ads: I got InterstitialOnAdShowSucceededEvent With "));
    sdk.InterstitialOnAdShowFailedEvent.Add(
        Saying<AdError, AdInfo>(self, "Ads: I got InterstitialOnAdShowFailedEvent With "));
    sdk.InterstitialOnAdClosedEvent.Add(Saying<AdInfo>(self, "Ads: I got InterstitialOnAdClosedEvent With "));
}

void SayBannerEventsWithDetails(AdMediationSdk& sdk, const Self& self) {
    sdk.BannerOnAdLoadedEvent.Add(Saying<AdInfo>(self, "Ads: I got BannerOnAdLoadedEvent With "));
    sdk.BannerOnAdLoadFailedEvent.Add(Saying<AdError>(self, "Ads: I got BannerOnAdLoadFailedEvent With "));
    sdk.BannerOnAdClickedEvent.Add(Saying<AdInfo>(self, "Ads: I got BannerOnAdClickedEvent With "));
    sdk.BannerOnAdScreenPresentedEvent.Add(
        Saying<AdInfo>(self, "Ads: I got BannerOnAdScreenPresentedEvent With "));
    sdk.BannerOnAdScreenDismissedEvent.Add(
        Saying<AdInfo>(self, "Ads: I got BannerOnAdScreenDismissedEvent With "));
    sdk.BannerOnAdLeftApplicationEvent.Add(
        Saying<AdInfo>(self, "Ads: I got BannerOnAdLeftApplicationEvent With "));
}

}  // namespace

// Static, so the interval can be read without a manager. It is fetched from the store at each
// call, so a changed value counts from the next check on.
int IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL() {
    platform::Scene* scene = platform::Scene::Loaded();
    return scene != nullptr ? scene->preferences().GetInt(keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL,
                                                          DEFAULT_TIME_SHOWINTERTITIAL)
                            : DEFAULT_TIME_SHOWINTERTITIAL;
}

// With no scene loaded the value is dropped. It is stored as given, without a range check.
void IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL(int value) {
    if (platform::Scene* scene = platform::Scene::Loaded())
        scene->preferences().SetInt(keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL, value);
}

float IronSourceDemoScript::Now() const {
    return static_cast<float>(scene().time().realtimeSinceStartup);
}

// Whether the phone has a connection at all; it says nothing about whether an ad is loaded.
bool IronSourceDemoScript::Available() const {
    return scene().device().internetReachability() != platform::NetworkReachability::NotReachable;
}

// The comparison is strict: at exactly 15 seconds the answer is still no. The stamp starts at -15,
// so at clock 0.5 the elapsed time is 15.5 and a first ad may pass; with a stored interval of 30
// the first ad waits until the clock is past 15.
bool IronSourceDemoScript::CanShowAdsBecauseTimeInter() const {
    const float elapsed = Now() - lastTimeIntertisal;
    return elapsed > static_cast<float>(TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL());
}

// OpenAdsManager calls this when its ad closes or fails to present, which makes the next
// interstitial wait the full interval too.
void IronSourceDemoScript::ResetTimeInter() {
    lastTimeIntertisal = Now();
}

// Meant to run once per manager: nothing here unsubscribes, so a second run would add a second set
// of handlers and run the reward callback twice.
void IronSourceDemoScript::OnEnable() {
    SubscribeActing();
    SubscribeDebugOnly();
}

void IronSourceDemoScript::Start() {
    platform::Log& log = scene().log();
    platform::AdMediationSdk& sdk = scene().adMediation();
    log.Info("Ads: validating the ad-mediation integration");
    sdk.ValidateIntegration();
    log.Info(std::string("Ads: engine version ").append(ENGINE_VERSION));
    log.Info("Ads: initialising the ad-mediation SDK");
    // appKey must be filled in before this point. The two loads follow at once, without waiting
    // for SdkInitializationCompletedEvent, which is only logged.
    sdk.Init(appKey);
    sdk.LoadInterstitial();
    sdk.LoadRewardedVideo();
}

void IronSourceDemoScript::OnApplicationPause(bool isPaused) {
    scene().log().Info(std::string("Ads: application paused = ") + (isPaused ? "true" : "false"));
    scene().adMediation().OnApplicationPause(isPaused);
}

// A request that cannot be met is not queued: the method returns without telling the caller, who
// has to ask again later.
void IronSourceDemoScript::ShowInter(std::string_view _placement) {
    // Copied because the success handler needs the placement after this call, when the caller's
    // view may no longer be valid.
    placementInter = std::string(_placement);
    onShowInterRequest.Raise(_placement);
    platform::AdMediationSdk& sdk = scene().adMediation();
    // Readiness is tested before pacing, so a request made during the wait still starts a load and
    // an ad can be ready when the interval ends.
    if (!sdk.IsInterstitialReady()) {
        sdk.LoadInterstitial();
        return;
    }
    // With the last stamp at 100 and an interval of 15, a request at 112 is refused and one at 116
    // goes through.
    if (!CanShowAdsBecauseTimeInter()) return;
    FirebaseManager* firebase = FirebaseManager::Instance();
    if (firebase != nullptr) {
        firebase->LogShowInterAdsDEV(Available(), _placement);
        firebase->SetUserPropertyLastShowAds(_placement);
    }
    // Counts the shows handed to the SDK, including one that then fails to present.
    DataManager::TOTAL_SHOW_INTER_ADS(DataManager::TOTAL_SHOW_INTER_ADS() + 1);
    if (firebase != nullptr) firebase->SetUserPropertyTotalInterAds(DataManager::TOTAL_SHOW_INTER_ADS());
    // Stamped before the show, so a second request is held back while this one is pending. A
    // failed show does not undo it.
    lastTimeIntertisal = Now();
    // Must precede the show: the ad may change the pause state, at which OpenAdsManager offers its
    // own ad. Cleared afterwards, the flag could also overwrite a notification raised during the
    // call.
    SetCanShowOpenAds(false);
    sdk.ShowInterstitial();
}

// The callback runs only from RewardedVideoAdRewardedEvent; when no video is available it is
// stored but not called. An empty callback is allowed, as that handler tests it first.
void IronSourceDemoScript::ShowVideoReward(std::function<void()> _callBack, std::string_view _placement) {
    placementReward = std::string(_placement);
    callBackReward = std::move(_callBack);
    platform::AdMediationSdk& sdk = scene().adMediation();
    if (!sdk.IsRewardedVideoAvailable()) {
        scene().log().Info("Ads: no rewarded video available");
        return;
    }
    DataManager::TOTAL_SHOW_REWARD_ADS(DataManager::TOTAL_SHOW_REWARD_ADS() + 1);
    FirebaseManager* firebase = FirebaseManager::Instance();
    if (firebase != nullptr) {
        firebase->SetUserPropertyTotalRewardAds(DataManager::TOTAL_SHOW_REWARD_ADS());
        firebase->SetUserPropertyLastShowAds(_placement);
    }
    SetCanShowOpenAds(false);
    // Rewarded videos are not paced, but each one restarts the wait of the other full-screen ads.
    lastTimeIntertisal = Now();
    sdk.ShowRewardedVideo();
    if (firebase != nullptr) firebase->LogShowRewardAdsDEV(Available(), _placement);
}

void IronSourceDemoScript::ShowBannerBottom() {
    scene().adMediation().LoadBanner(platform::BannerSize::Banner, platform::BannerPosition::Bottom);
}

// The banner is destroyed, not concealed, so showing it again takes a new load through
// ShowBannerBottom.
void IronSourceDemoScript::HideBanner() {
    scene().adMediation().DestroyBanner();
}

void IronSourceDemoScript::RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement) {
    scene().log().Info("Ads: RewardedVideoAdRewardedEvent, amount = " +
                       std::to_string(placement.rewardAmount) + " name = " + placement.rewardName);
    // A copy runs: the callback may ask for the next video, which replaces the stored one.
    if (std::function<void()> reward = callBackReward) reward();
    // Moves the stamp from the start of the video to its reward. A video started at 100 and
    // rewarded at 130 blocks interstitials until 145 rather than 115, with an interval of 15.
    lastTimeIntertisal = Now();
    if (FirebaseManager* firebase = FirebaseManager::Instance())
        firebase->LogRewardSuccesDEV(placementReward, "success");
    SetCanShowOpenAds(true);
}

// The reward callback is not run; it stays stored until the next request replaces it. The stamp
// set at the request stands.
void IronSourceDemoScript::RewardedVideoAdShowFailedEvent(const platform::AdError& error) {
    if (FirebaseManager* firebase = FirebaseManager::Instance())
        firebase->LogRewardSuccesDEV(placementReward, "skip");
    SetCanShowOpenAds(true);
    scene().log().Info("Ads: RewardedVideoAdShowFailedEvent, " + Text(error));
}

void IronSourceDemoScript::InterstitialAdShowSucceededEvent() {
    scene().log().Info("Ads: InterstitialAdShowSucceededEvent");
    lastTimeIntertisal = Now();
    if (FirebaseManager* firebase = FirebaseManager::Instance())
        firebase->LogInterAdsSuccesDEV(placementInter);
    // The flag is on again while the stamp above is fresh, so for the length of the interval it is
    // CanShowAdsBecauseTimeInter that holds app-open ads back.
    SetCanShowOpenAds(true);
}

void IronSourceDemoScript::InterstitialAdShowFailedEvent(const platform::AdError& error) {
    scene().log().Info("Ads: InterstitialAdShowFailedEvent, " + Text(error));
    // Only fetches a replacement; nothing is shown until ShowInter is called again and the
    // interval has passed.
    scene().adMediation().LoadInterstitial();
    SetCanShowOpenAds(true);
}

void IronSourceDemoScript::InterstitialAdClosedEvent() {
    scene().log().Info("Ads: InterstitialAdClosedEvent");
    // The ad just closed is used up, so the next one is requested now to be ready for a later
    // ShowInter.
    scene().adMediation().LoadInterstitial();
}

void IronSourceDemoScript::ImpressionDataReadyEvent(const platform::ImpressionData& impressionData) {
    scene().log().Info("Ads: ImpressionDataReadyEvent, " + impressionData.ToString());
    scene().log().Info("Ads: ImpressionDataReadyEvent, all data: " + impressionData.allData);
    // Revenue is optional: an impression without it is logged but not reported, rather than being
    // counted as zero.
    if (!impressionData.revenue) return;
    platform::AttributionAdRevenue revenue;
    // The source keeps these amounts apart from the "admob_sdk" ones of OpenAdsManager. The
    // currency is fixed here, while app-open ads pass on the currency they are told.
    revenue.source = "ironsource_sdk";
    revenue.revenue = *impressionData.revenue;
    revenue.currency = "USD";
    revenue.adRevenueNetwork = impressionData.adNetwork;
    revenue.adRevenueUnit = impressionData.adUnit;
    revenue.adRevenuePlacement = impressionData.placement;
    scene().attribution().TrackAdRevenue(revenue);
}

// These handlers write their own log lines, which is why the events are absent from the logging
// functions above; an event added here should be taken out there, or it is logged twice.
void IronSourceDemoScript::SubscribeActing() {
    platform::AdMediationSdk& sdk = scene().adMediation();
    // Each subscriber captures its own copy of the handle, so this local may end with the
    // function.
    const Self self = platform::RefTo(*this);
    sdk.RewardedVideoAdRewardedEvent.Add(Acting(self, &IronSourceDemoScript::RewardedVideoAdRewardedEvent));
    sdk.RewardedVideoAdShowFailedEvent.Add(
        Acting(self, &IronSourceDemoScript::RewardedVideoAdShowFailedEvent));
    sdk.InterstitialAdShowSucceededEvent.Add(
        Acting(self, &IronSourceDemoScript::InterstitialAdShowSucceededEvent));
    sdk.InterstitialAdShowFailedEvent.Add(Acting(self, &IronSourceDemoScript::InterstitialAdShowFailedEvent));
    sdk.InterstitialAdClosedEvent.Add(Acting(self, &IronSourceDemoScript::InterstitialAdClosedEvent));
    sdk.ImpressionDataReadyEvent.Add(Acting(self, &IronSourceDemoScript::ImpressionDataReadyEvent));
}

// The SDK reports each event in two families. Only the family without ad details acts (above);
// everything else is subscribed only to leave a trace of what the SDK said in the log, and must
// not act again: the reward callback would run twice.
void IronSourceDemoScript::SubscribeDebugOnly() {
    platform::AdMediationSdk& sdk = scene().adMediation();
    const Self self = platform::RefTo(*this);
    // The family without ad details.
    sdk.SdkInitializationCompletedEvent.Add(Saying<>(self, "Ads: I got SdkInitializationCompletedEvent"));
    SayRewardedVideoEvents(sdk, self);
    SayInterstitialEvents(sdk, self);
    SayBannerEvents(sdk, self);
    SayImpressionSuccess(sdk, self);
    // The family with ad details.
    SayRewardedVideoEventsWithDetails(sdk, self);
    SayInterstitialEventsWithDetails(sdk, self);
    SayBannerEventsWithDetails(sdk, self);
}
