#pragma once
// The gameplay-facing layer over the ad controller: an interstitial at each of the game's breaks
// when one is loaded, the availability of rewarded ads broadcast so that reward pickups show only
// while an ad can be shown, and the speed-boost event from a paid-out pickup to the player's unit.
// Lives for the whole run.

#include <functional>
#include <string>

#include "engine/core/Delegate.h"
#include "gameplay/core/framework/Singleton.h"

class AdsManager : public Singleton<AdsManager> {
public:
    // A rewarded ad is available / is not; raised by CheckRewardLoaded and the poll.
    static inline engine::Event<> OnRewardAdsLoaded;
    static inline engine::Event<> OnRewardAdsNotLoaded;

    // Raised when the speed boost has been earned; the player's live state listens.
    engine::Event<> OnRewardSpeed;

    // Seconds between two availability queries of the poll.
    static constexpr float PollInterval = 0.2f;

    // Shows an interstitial at a break when one is loaded and no full-screen ad is showing.
    // No time-based capping: every break shows an ad when one is ready.
    void ShowInterAds(const std::string& placement);
    // Broadcasts the current availability; when none is loaded, (re)starts the poll.
    void CheckRewardLoaded();
    // Handler of the ad controller's OnRewardAdReload.
    void OnRewardAdsOver();
    // Handler of the ad controller's AdsRewardNotReady: a short note on screen.
    void OnRewardNotReady();
    static constexpr const char* kNoVideoText = "No video right now, try again soon";
    engine::Routine WaitForRewardAdsReady();
    bool polling() const { return static_cast<bool>(_waitForAdsLoaded); }

    // Conveniences for callers: whether a rewarded ad can be shown now, and the request itself
    // (the ad controller's ShowRewardedAd; nothing runs when there is no controller).
    static bool IsRewardAdsReady();
    static void ShowRewardAds(std::function<void()> success, std::function<void()> fail, const std::string& placement);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::RoutineHandle _waitForAdsLoaded;
    bool _subscribed = false;
};
