#pragma once
// What the game asks of an ad-mediation service: interstitials, rewarded videos and a banner,
// with their life-cycle and impression events. A phone build puts the vendor SDK behind this;
// the desktop build uses AdMediationStandIn. Events are raised on the main thread, in a frame
// after the call that caused them, never inside it.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Delegate.h"

namespace platform {

struct AdError {
    int code = 0;
    std::string description;
};

// What one shown ad earned, as the mediation service reports it.
struct ImpressionData {
    std::string adNetwork;     // the network that filled the ad
    std::string adUnit;        // "interstitial", "rewarded_video", "banner"
    std::string instanceName;  // the network's instance
    std::string placement;
    std::optional<double> revenue;  // US dollars; absent when the network reports none
    std::string ToString() const;
};

enum class BannerPosition { Top, Bottom };

struct MediationEvents {
    engine::Event<> InitializationCompleted;

    engine::Event<> InterstitialReady;
    engine::Event<const AdError&> InterstitialLoadFailed;
    engine::Event<> InterstitialShowSucceeded;
    engine::Event<const AdError&> InterstitialShowFailed;
    engine::Event<> InterstitialClicked;
    engine::Event<> InterstitialOpened;
    engine::Event<> InterstitialClosed;

    engine::Event<> RewardedVideoOpened;
    engine::Event<> RewardedVideoClosed;
    engine::Event<> RewardedVideoAvailable;
    engine::Event<> RewardedVideoUnavailable;
    engine::Event<const std::string&> RewardedVideoRewarded;  // the reward's name
    engine::Event<const AdError&> RewardedVideoShowFailed;
    engine::Event<const std::string&> RewardedVideoClicked;   // the reward's name
    engine::Event<const AdError&> RewardedVideoLoadFailed;

    engine::Event<> BannerLoaded;
    engine::Event<const AdError&> BannerLoadFailed;
    engine::Event<> BannerClicked;
    engine::Event<> BannerScreenPresented;
    engine::Event<> BannerScreenDismissed;
    engine::Event<> BannerLeftApplication;

    // nullptr when the service sent the event without data.
    engine::Event<const ImpressionData*> ImpressionDataReady;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    MediationEvents& events() { return _events; }

    // Diagnostics.
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    virtual std::string AdvertiserId() const = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string PluginVersion() const = 0;

    virtual void Init(const std::string& appKey) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    // The service loads rewarded videos by itself and reports availability changes.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    virtual void LoadBanner(BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void OnApplicationPause(bool paused) = 0;

protected:
    MediationEvents _events;
};

// Makes the app's mediation service: the stand-in unless a factory was installed.
class AdMediation {
public:
    using Factory = std::function<std::unique_ptr<IAdMediation>()>;
    static std::unique_ptr<IAdMediation> Create();
    static void SetFactory(Factory factory);  // empty restores the stand-in
};

}  // namespace platform
