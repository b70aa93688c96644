#pragma once
// The game's single entry to advertising. Drives the ad-mediation service (interstitials,
// rewarded videos, banner), forwards app-open requests to the app-open component, and reports
// every ad event to the analytics bridge, the attribution service and the telemetry kit. It
// holds the one pair of rewarded callbacks, the on-screen flag of full-screen ads and the
// back-off reload of failed interstitial loads. Created in the start-up scene; lives for the run.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "platform/sdk/ads/IAdMediation.h"

class AdsController : public engine::Component {
public:
    static constexpr const char* Key_NoInterAds = "BL_NoInterAds";
    static constexpr const char* Key_QuickRewardAds = "BL_QuickRewardAds";
    static constexpr const char* Key_IsTestAds = "BL_IsTestAds";
    static constexpr const char* Key_TestDeviceID = "BL_TestDeviceID";

    // The live controller, or nullptr.
    static AdsController* Instance() { return s_instance.get(); }

    int retryAttemptInter = 0;
    bool isFinishedWatchingAds = false;
    std::function<void()> RewardedSuccessCallback;
    std::function<void()> RewardFailedCallback;
    // An interstitial or rewarded ad is on screen, or closed less than 3 s ago.
    bool isShowingNormalAd = false;
    // Set once the mediation service reports its initialisation complete.
    bool IsInitialized = false;
    std::string currentAdRewardPlacement;

    // Rewarded-ad availability may have changed.
    static inline engine::Event<> OnRewardAdReload;
    // A rewarded ad was asked for while none was loaded.
    static inline engine::Event<> AdsRewardNotReady;

    // Seconds full-screen ads keep isShowingNormalAd set after they close or fail to show.
    static constexpr float ShowingTail = 3.0f;
    // Delay before reloading after `attempt` consecutive interstitial load failures (1, 2, ...).
    static float InterRetryDelay(int attempt);

    void ShowInterstitial(const std::string& placement);
    // Shows a rewarded ad. `successCallback` runs when it closes after its reward was granted,
    // `failCallback` when it closes without; neither runs when no ad was loaded. A later
    // request replaces both callbacks.
    void ShowRewardedAd(std::function<void()> successCallback, std::function<void()> failCallback,
                        const std::string& adPlacement);
    bool IsInterAdsReady() const;
    bool IsRewardAdsReady() const;
    void LoadInterstitial();
    void ShowBanner();
    void HideBanner();
    void ShowOAAIfReady();
    bool IsOOAReady() const;
    static std::string GetInternetStatus();

    // The mediation service this controller drives (made in Awake).
    platform::IAdMediation* sdk() const { return _sdk.get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Subscribe();
    void Unsubscribe();
    void ClearShowingLater();
    void After(float seconds, std::function<void()> action);
    static void SendAttribution(const std::string& name);
    static bool NoInterAds();

    void InterstitialReady();
    void InterstitialLoadFailed(const platform::AdError& error);
    void InterstitialOpened();
    void InterstitialClosed();
    void InterstitialShowFailed(const platform::AdError& error);
    void InterstitialShowSucceeded() {}
    void InterstitialClicked() {}

    void RewardedOpened();
    void RewardedClosed();
    void RewardedAvailable();
    void RewardedUnavailable();
    void RewardedRewarded(const std::string& reward);
    void RewardedShowFailed(const platform::AdError& error);
    void RewardedClicked(const std::string& reward);
    void RewardedLoadFailed(const platform::AdError& error);

    void BannerLoaded();
    void BannerLoadFailed(const platform::AdError& error);
    void BannerClicked();
    void BannerScreenPresented();
    void BannerScreenDismissed();
    void BannerLeftApplication();

    void ImpressionDataReady(const platform::ImpressionData* data);
    void InitializationCompleted();

    static inline engine::Ref<AdsController> s_instance;
    std::unique_ptr<platform::IAdMediation> _sdk;
    bool _subscribed = false;
};
