#pragma once
// Ad mediation without a vendor SDK: interstitials, rewarded videos and a banner that load
// after a latency, fill at a rate, fail when a failure is scripted, and show as real overlays
// (AdOverlay, AdBanner). Every event is raised on the main thread in a later frame than the
// call that caused it. While a full-screen ad is up the game's time scale is 0, as a phone
// pauses the game under an ad. Settings (all optional):
//   ads.initSeconds 0.5, ads.loadSeconds 1.5, ads.bannerLoadSeconds 1.0, ads.fillRate 1.0,
//   ads.seed 1, ads.retrySeconds 5 (rewarded and banner reloads after a failure),
//   ads.interstitialSeconds 5, ads.rewardedSeconds 8, ads.rewardedCloseAfter 2,
//   ads.network "hs_local_network", ads.revenue.{interstitial,rewarded,banner} (US dollars;
//   null = none reported), ads.failures.{interstitialLoad,interstitialShow,rewardedLoad,
//   rewardedShow,bannerLoad}: lists of {"code", "description"}, each used by one attempt.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/sdk/ads/AdBanner.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/IAdMediation.h"
#include "platform/sdk/ads/LaterQueue.h"

namespace platform {

class AdMediationStandIn final : public IAdMediation {
public:
    enum class Kind { Interstitial, Rewarded, Banner };
    enum class Failure { InterstitialLoad, InterstitialShow, RewardedLoad, RewardedShow, BannerLoad };
    static constexpr int NoFillCode = 509;

    AdMediationStandIn();
    ~AdMediationStandIn() override;

    void SetClientSideCallbacks(bool enabled) override { _clientCallbacks = enabled; }
    std::string AdvertiserId() const override { return "00000000-0000-0000-0000-000000000000"; }
    void ValidateIntegration() override;
    std::string PluginVersion() const override { return "stand-in 1.0"; }

    void Init(const std::string& appKey) override;
    bool IsInitialized() const override { return _initialized; }

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return _inter == LoadState::Ready; }
    void ShowInterstitial(const std::string& placement) override;

    bool IsRewardedVideoAvailable() const override { return _rewarded == LoadState::Ready; }
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadBanner(BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    void OnApplicationPause(bool paused) override { _paused = paused; }

    // For tests and tools.
    void ScriptFailure(Failure failure, AdError error);
    void SetFillRate(double rate) { _fillRate = rate; }
    AdOverlay& overlay() { return _overlay; }
    bool bannerVisible() const { return _banner.isVisible(); }
    bool paused() const { return _paused; }
    // The player's tap on the overlay's close button; false while it is not shown.
    bool PressClose() { return _overlay.PressClose(); }
    // Requests waiting for initialisation or for their latency.
    std::size_t pendingCount() const { return _later.size(); }

private:
    enum class LoadState { None, Loading, Ready };
    void Tick();
    // Runs `action` on the main thread `delay` seconds (unscaled) from now, never this frame.
    void Later(double delay, std::function<void()> action);
    void WhenInitialized(std::function<void()> action);
    std::optional<AdError> TakeFailure(Failure failure);
    bool Filled();
    double Setting(const char* key, double def) const;
    void Impression(const char* adUnit, const char* revenueKey, const std::string& placement);

    void FinishInterstitialLoad();
    void StartRewardedLoad(double delay);
    void FinishRewardedLoad();
    void StartBannerLoad(double delay);
    void OpenFullScreen(Kind kind, const std::string& placement);
    void CloseFullScreen();
    void UpdateBanner();

    LaterQueue _later;
    std::vector<std::function<void()>> _afterInit;
    std::map<Failure, std::deque<AdError>> _failures;
    std::mt19937 _rng;
    double _fillRate = 1.0;
    AdOverlay _overlay;
    AdBanner _banner;
    std::uint64_t _hook = 0;
    Kind _showing = Kind::Banner;  // Banner: no full-screen ad up
    std::string _placement;
    float _savedTimeScale = 1.0f;
    LoadState _inter = LoadState::None;
    LoadState _rewarded = LoadState::None;
    LoadState _bannerState = LoadState::None;
    bool _bannerWanted = false;
    bool _bannerCounted = false;
    bool _initStarted = false;
    bool _initialized = false;
    bool _clientCallbacks = false;
    bool _paused = false;
};

}  // namespace platform
