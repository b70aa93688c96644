/*
 * Runs the mediation SDK for interstitials, rewarded videos and the banner, and turns its events
 * into game callbacks, analytics and attribution events. Awake makes one controller the live
 * instance, subscribes to the SDK and starts it; OnDestroy undoes this in reverse. Requests go to
 * the SDK, and their outcome comes back later through the handlers, which share isShowingNormalAd,
 * the interstitial retry count and the pending rewarded callbacks. Screens that sit below this
 * layer reach the live controller through the MetaAds backend, while app-open ads are passed on to
 * AppOpenAdManager.
 */
#include "ads/AdsController.h"

#include <algorithm>

#include "ads/AnalyticsManager.h"
#include "ads/AppOpenAdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"
#include "meta/MetaAds.h"
#include "meta/UserData.h"
#include "platform/os/OsServices.h"
#include "platform/sdk/attribution/IAttribution.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

namespace {

// Both parameters are taken by value because the coroutine outlives the call that starts it; a
// reference could dangle by the time the wait ends.
engine::Routine DelayedAction(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    if (action) action();
}

// Code first, then description: code 12 with "no fill" gives "12 no fill".
std::string ErrorText(const platform::AdError& error) {
    return std::to_string(error.code) + " " + error.description;
}

// Dropped silently until telemetry has finished initialising, and also when there is no log
// object, so ads can be shown before telemetry is up.
void LogAds(AdType type, const std::string& placement) {
    if (!OrvaneMain::InitComplete) return;
    if (ILog* log = DWHLog::Log()) log->AdsLog(UserData::CurrentLevel(), type, placement);
}

// The meta screens and the start-up object reach ads through MetaAds; this answers for the
// live controller (meta sits below ads, so it cannot call the controller itself).
class ControllerBackend final : public MetaAds::Backend {
public:
    // Each method looks the instance up again instead of keeping a pointer, so the backend stays
    // usable while controllers come and go. Without a live controller the queries answer false.
    bool IsInitialized() override {
        AdsController* ads = AdsController::Instance();
        return ads && ads->IsInitialized;
    }
    void InitializeAnalytics() override {
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->Initialize();
    }
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                        const std::string& placement) override {
        // With no live controller the request ends here and neither callback runs.
        if (AdsController* ads = AdsController::Instance())
            ads->ShowRewardedAd(std::move(success), std::move(fail), placement);
    }
    void ShowBanner() override {
        if (AdsController* ads = AdsController::Instance()) ads->ShowBanner();
    }
    bool IsOOAReady() override {
        AdsController* ads = AdsController::Instance();
        return ads && ads->IsOOAReady();
    }
    void ShowOAAIfReady() override {
        if (AdsController* ads = AdsController::Instance()) ads->ShowOAAIfReady();
    }
};
// Static and without state of its own: MetaAds is given its address in Awake, and the pointer is
// taken back in OnDestroy and at engine stop.
ControllerBackend g_metaBackend;

// The controller's events belong to a run: the next engine starts without them (its instance
// is a weak reference, empty once its object is gone).
HS_CLEAR_AT_STOP([] {
    AdsController::OnRewardAdReload.Clear();
    AdsController::AdsRewardNotReady.Clear();
    MetaAds::SetBackend(nullptr);
});

}  // namespace

// Doubles the wait with each failed attempt: 1 gives 2 seconds, 3 gives 8, and 6 or more stays at
// 64. The clamp also keeps the shift count from going negative or past the width of int.
float AdsController::InterRetryDelay(int attempt) {
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// Read from the preferences at every call, so a changed value applies to the next request. A
// missing key counts as ads allowed. ShowBanner obeys it too, not just interstitials.
bool AdsController::NoInterAds() { return engine::PlayerPrefs::GetInt(Key_NoInterAds, 0) == 1; }

void AdsController::SendAttribution(const std::string& name) { platform::Attribution::Get().SendEvent(name); }

// Used as a prefix of the failure texts, so that a failure without a connection can be told from
// one where the network was there.
std::string AdsController::GetInternetStatus() {
    return platform::OsServices::InternetReachability() == platform::NetworkReachability::NotReachable
               ? "NoInternet"
               : "ReachableInternet";
}

void AdsController::After(float seconds, std::function<void()> action) {
    StartCoroutine(DelayedAction(seconds, std::move(action)));
}

// Keeps isShowingNormalAd set for ShowingTail seconds after an ad has ended, so ShowInterstitial
// goes on refusing during that time and two ads do not follow directly on each other.
void AdsController::ClearShowingLater() {
    After(ShowingTail, [this] { isShowingNormalAd = false; });
}

// ---- creation

void AdsController::Awake() {
    // A second controller removes its whole game object and returns before creating an SDK. Its
    // _sdk therefore stays null, which is one reason the other methods test that pointer.
    if (s_instance && s_instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
    MetaAds::SetBackend(&g_metaBackend);
    _sdk = platform::AdMediation::Create();

    _sdk->SetClientSideCallbacks(true);
    engine::Log::Info("Ads: advertiser id " + _sdk->AdvertiserId());
    _sdk->ValidateIntegration();
    engine::Log::Info("Ads: mediation plugin version " + _sdk->PluginVersion());

    // Must come before Init, so that events raised during initialisation already find their
    // handlers.
    Subscribe();

    _sdk->Init(engine::Settings::GetString("ads.appKey"));
    // The banner is only requested here; ShowBanner later asks for it to be displayed. The first
    // interstitial is requested now as well, so that one can be ready before the game wants it.
    _sdk->LoadBanner(platform::BannerPosition::Bottom);
    LoadInterstitial();
}

void AdsController::OnDestroy() {
    // Has to run before the SDK is released, since the events being left belong to it.
    Unsubscribe();
    _sdk.reset();
    // A duplicate destroyed by Awake also gets here and must not clear the instance or the backend
    // of the controller that is still live.
    if (s_instance.get() == this) {
        s_instance.Reset();
        MetaAds::SetBackend(nullptr);
    }
}

// Every delegate added here needs its counterpart in Unsubscribe; one left out there would still
// point at this controller after the others are gone.
void AdsController::Subscribe() {
    auto& e = _sdk->events();
    e.InterstitialReady += {this, &AdsController::InterstitialReady};
    e.InterstitialLoadFailed += {this, &AdsController::InterstitialLoadFailed};
    e.InterstitialShowSucceeded += {this, &AdsController::InterstitialShowSucceeded};
    e.InterstitialShowFailed += {this, &AdsController::InterstitialShowFailed};
    e.InterstitialClicked += {this, &AdsController::InterstitialClicked};
    e.InterstitialOpened += {this, &AdsController::InterstitialOpened};
    e.InterstitialClosed += {this, &AdsController::InterstitialClosed};

    e.RewardedVideoOpened += {this, &AdsController::RewardedOpened};
    e.RewardedVideoClosed += {this, &AdsController::RewardedClosed};
    e.RewardedVideoAvailable += {this, &AdsController::RewardedAvailable};
    e.RewardedVideoUnavailable += {this, &AdsController::RewardedUnavailable};
    e.RewardedVideoRewarded += {this, &AdsController::RewardedRewarded};
    e.RewardedVideoShowFailed += {this, &AdsController::RewardedShowFailed};
    e.RewardedVideoClicked += {this, &AdsController::RewardedClicked};
    e.RewardedVideoLoadFailed += {this, &AdsController::RewardedLoadFailed};

    e.BannerLoaded += {this, &AdsController::BannerLoaded};
    e.BannerLoadFailed += {this, &AdsController::BannerLoadFailed};
    e.BannerClicked += {this, &AdsController::BannerClicked};
    e.BannerScreenPresented += {this, &AdsController::BannerScreenPresented};
    e.BannerScreenDismissed += {this, &AdsController::BannerScreenDismissed};
    e.BannerLeftApplication += {this, &AdsController::BannerLeftApplication};

    e.ImpressionDataReady += {this, &AdsController::ImpressionDataReady};
    e.InitializationCompleted += {this, &AdsController::InitializationCompleted};
    _subscribed = true;
}

void AdsController::Unsubscribe() {
    // Makes a repeated call harmless and covers a controller that never subscribed, for which
    // there is no SDK to ask for events.
    if (!_subscribed || !_sdk) return;
    _subscribed = false;
    auto& e = _sdk->events();
    e.InterstitialReady -= {this, &AdsController::InterstitialReady};
    e.InterstitialLoadFailed -= {this, &AdsController::InterstitialLoadFailed};
    e.InterstitialShowSucceeded -= {this, &AdsController::InterstitialShowSucceeded};
    e.InterstitialShowFailed -= {this, &AdsController::InterstitialShowFailed};
    e.InterstitialClicked -= {this, &AdsController::InterstitialClicked};
    e.InterstitialOpened -= {this, &AdsController::InterstitialOpened};
    e.InterstitialClosed -= {this, &AdsController::InterstitialClosed};

    e.RewardedVideoOpened -= {this, &AdsController::RewardedOpened};
    e.RewardedVideoClosed -= {this, &AdsController::RewardedClosed};
    e.RewardedVideoAvailable -= {this, &AdsController::RewardedAvailable};
    e.RewardedVideoUnavailable -= {this, &AdsController::RewardedUnavailable};
    e.RewardedVideoRewarded -= {this, &AdsController::RewardedRewarded};
    e.RewardedVideoShowFailed -= {this, &AdsController::RewardedShowFailed};
    e.RewardedVideoClicked -= {this, &AdsController::RewardedClicked};
    e.RewardedVideoLoadFailed -= {this, &AdsController::RewardedLoadFailed};

    e.BannerLoaded -= {this, &AdsController::BannerLoaded};
    e.BannerLoadFailed -= {this, &AdsController::BannerLoadFailed};
    e.BannerClicked -= {this, &AdsController::BannerClicked};
    e.BannerScreenPresented -= {this, &AdsController::BannerScreenPresented};
    e.BannerScreenDismissed -= {this, &AdsController::BannerScreenDismissed};
    e.BannerLeftApplication -= {this, &AdsController::BannerLeftApplication};

    e.ImpressionDataReady -= {this, &AdsController::ImpressionDataReady};
    e.InitializationCompleted -= {this, &AdsController::InitializationCompleted};
}

void AdsController::OnApplicationPause(bool paused) {
    if (_sdk) _sdk->OnApplicationPause(paused);
}

// ---- interstitials

bool AdsController::IsInterAdsReady() const { return _sdk && _sdk->IsInterstitialReady(); }

void AdsController::LoadInterstitial() {
    if (_sdk) _sdk->LoadInterstitial();
}

// Only asks the SDK to show the ad. The showing flag is set in InterstitialOpened, and the next ad
// is requested in InterstitialClosed.
void AdsController::ShowInterstitial(const std::string& placement) {
    if (NoInterAds()) return;
    // Sent before the readiness test, so it counts each moment at which an ad was allowed,
    // including those where none was loaded or another was still showing. Players with
    // interstitials turned off are not counted.
    SendAttribution("af_inters_ad_eligible");
    if (!IsInterAdsReady() || isShowingNormalAd) return;
    LogAds(AdType::Interstitial, placement);
    // The placement becomes part of the event name: "Level" would send "InterAdsLevel".
    SendAttribution("InterAds" + placement);
    _sdk->ShowInterstitial(placement);
    engine::Log::Info("---------SHOW INTER ADS ------------");
}

void AdsController::InterstitialReady() {
    engine::Log::Info(std::string("INTER ADS IS ALREADY: ") + (IsInterAdsReady() ? "True" : "False"));
    SendAttribution("af_inters_api_called");
    // A successful load ends the run of failures, so the next one starts again from the shortest
    // wait.
    retryAttemptInter = 0;
}

void AdsController::InterstitialLoadFailed(const platform::AdError& error) {
    const std::string text = GetInternetStatus() + " " + ErrorText(error);
    if (auto* analytics = AnalyticsManager::Instance()) analytics->OnAdsInterLoadedFail(text);
    engine::Log::Info("LogEventAdsInterFail : " + text);
    // Raised before the delay is worked out, so the first failure waits 2 seconds, not 1, the
    // second 4 and the third 8. Loading is retried without a limit on attempts, at 64 seconds
    // apart from the sixth failure on.
    ++retryAttemptInter;
    After(InterRetryDelay(retryAttemptInter), [this] { LoadInterstitial(); });
}

void AdsController::InterstitialOpened() {
    isShowingNormalAd = true;
    SendAttribution("af_inters_displayed");
    if (auto* analytics = AnalyticsManager::Instance()) analytics->OnAdsInterShow();
}

void AdsController::InterstitialClosed() {
    // The flag falls only after the tail, but the next ad is requested at once to use that time
    // for loading.
    ClearShowingLater();
    LoadInterstitial();
}

void AdsController::InterstitialShowFailed(const platform::AdError& error) {
    ClearShowingLater();
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->OnAdsInterFail(GetInternetStatus() + " " + ErrorText(error));
    engine::Log::Info("LogEventAdsInterFail :  " + ErrorText(error));
}

// ---- rewarded videos

bool AdsController::IsRewardAdsReady() const { return _sdk && _sdk->IsRewardedVideoAvailable(); }

// Stores the callbacks for RewardedClosed, which picks one of them when the video ends. There is a
// single pair, so a later request that gets through replaces the earlier one.
void AdsController::ShowRewardedAd(std::function<void()> successCallback, std::function<void()> failCallback,
                                   const std::string& adPlacement) {
    // With this preference set the reward is granted at once and synchronously: no ad, no
    // attribution event, and the remembered placement stays as it was.
    if (engine::PlayerPrefs::GetInt(Key_QuickRewardAds, 0) == 1) {
        if (successCallback) successCallback();
        return;
    }
    SendAttribution("af_rewarded_ad_eligible");
    // Remembered because the opened and failure handlers report a placement that their events do
    // not carry. It is set even when no ad is ready, so it names the latest request, not
    // necessarily an ad that was shown.
    currentAdRewardPlacement = adPlacement;
    if (IsRewardAdsReady()) {
        _sdk->ShowRewardedVideo(adPlacement);
        LogAds(AdType::Reward, adPlacement);
        // Cleared for each show, so that a reward earned in an earlier video cannot pay out this
        // one.
        isFinishedWatchingAds = false;
        RewardedSuccessCallback = std::move(successCallback);
        RewardFailedCallback = std::move(failCallback);
        SendAttribution("RewardAds" + adPlacement);
    } else {
        engine::Log::Info("Show Reward Ads Failed : ads no ready");
        // Here the callbacks are not kept and neither is called; listeners of these two events
        // learn of the refusal instead.
        AdsRewardNotReady.Invoke();
        OnRewardAdReload.Invoke();
    }
}

void AdsController::RewardedOpened() {
    SendAttribution("af_rewarded_displayed");
    if (auto* analytics = AnalyticsManager::Instance()) analytics->OnAdsRewardShow(currentAdRewardPlacement);
    isShowingNormalAd = true;
}

// Only notes that the reward was earned. The payout waits for RewardedClosed, so the success
// callback runs once the video is gone. The SDK's argument is not needed, as the caller's callback
// knows what to give.
void AdsController::RewardedRewarded(const std::string&) {
    isFinishedWatchingAds = true;
    SendAttribution("af_rewarded_ad_completed");
}

void AdsController::RewardedClosed() {
    ClearShowingLater();
    // Taken out first: a callback may well ask for the next rewarded ad.
    auto success = std::move(RewardedSuccessCallback);
    auto fail = std::move(RewardFailedCallback);
    // A moved-from std::function is left in an unspecified state, so both are emptied explicitly;
    // a second close event then finds nothing to call.
    RewardedSuccessCallback = nullptr;
    RewardFailedCallback = nullptr;
    // A video closed before the reward event counts as failed. Either callback may be empty, and
    // an empty success callback does not fall through to the fail one.
    if (isFinishedWatchingAds) {
        if (success) success();
    } else if (fail) {
        fail();
    }
    // Raised after the callback, so listeners that refresh themselves see the state it left
    // behind.
    OnRewardAdReload.Invoke();
}

void AdsController::RewardedAvailable() {
    SendAttribution("af_rewarded_api_called");
    OnRewardAdReload.Invoke();
}

// The same event follows available, unavailable, closed and refused, so it carries no answer
// itself: listeners have to ask for the current readiness.
void AdsController::RewardedUnavailable() { OnRewardAdReload.Invoke(); }

void AdsController::RewardedShowFailed(const platform::AdError& error) {
    // Lowers the flag here too, through the same tail, for a show that ends in failure instead of
    // a close.
    ClearShowingLater();
    const std::string status = GetInternetStatus();
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->OnAdsRewardFail(currentAdRewardPlacement, status + " " + ErrorText(error));
    engine::Log::Info("LogEventAdsRewardFail : " + currentAdRewardPlacement + "---" + status + " " +
                      ErrorText(error));
}

// Reports to analytics and the log but starts no retry of its own, unlike the interstitial
// counterpart. The placement in the log is that of the latest request, which need not be connected
// with this load.
void AdsController::RewardedLoadFailed(const platform::AdError& error) {
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->OnAdsRewardLoadedFail(GetInternetStatus() + " " + error.description);
    engine::Log::Info("LogEventAdsRewardFail : " + currentAdRewardPlacement + "---" + error.description + " " +
                      std::to_string(error.code));
}

void AdsController::RewardedClicked(const std::string& reward) { engine::Log::Info("Rewarded ad clicked: " + reward); }

// ---- banner

void AdsController::ShowBanner() {
    // The preference blocks only showing; HideBanner does not look at it, so a banner already on
    // screen can still be taken down.
    if (NoInterAds() || !_sdk) return;
    _sdk->DisplayBanner();
}

void AdsController::HideBanner() {
    if (_sdk) _sdk->HideBanner();
}

void AdsController::BannerLoaded() { engine::Log::Info("Banner: loaded"); }
void AdsController::BannerLoadFailed(const platform::AdError& error) {
    engine::Log::Info("Banner: load failed " + ErrorText(error));
}
void AdsController::BannerClicked() { engine::Log::Info("Banner: clicked"); }
void AdsController::BannerScreenPresented() { engine::Log::Info("Banner: screen presented"); }
void AdsController::BannerScreenDismissed() { engine::Log::Info("Banner: screen dismissed"); }
void AdsController::BannerLeftApplication() { engine::Log::Info("Banner: left application"); }

// ---- impressions, initialisation, app-open ads

void AdsController::ImpressionDataReady(const platform::ImpressionData* data) {
    AnalyticsManager::SendImpressionSuccessEvent(data);
}

void AdsController::InitializationCompleted() {
    engine::Log::Info("Ads: mediation initialisation completed");
    // MetaAds callers see this flag through the backend's IsInitialized, so they wait for the
    // SDK's own completion event and not merely for Init to return in Awake.
    IsInitialized = true;
}

// App-open ads have their own manager and do not touch isShowingNormalAd here. Without a manager
// this does nothing, and IsOOAReady answers false.
void AdsController::ShowOAAIfReady() {
    if (auto* appOpen = AppOpenAdManager::Instance()) appOpen->ShowAdIfReady();
}

bool AdsController::IsOOAReady() const {
    auto* appOpen = AppOpenAdManager::Instance();
    return appOpen && appOpen->IsAdAvailable();
}
