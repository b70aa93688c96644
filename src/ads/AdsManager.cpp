/*
 * Passes rewarded-ad availability from the ad controller to gameplay and forwards show requests
 * the other way. The controller's reload event and Start both end in CheckRewardLoaded, which
 * broadcasts the state and, with no ad loaded, starts a coroutine that polls until one is. The
 * controller is looked up afresh on each call, since it can be null.
 */
#include "ads/AdsManager.h"

#include "ads/AdsController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Toast.h"

namespace {
// The pacing's events live for the run (pickups of every level subscribe): the next engine
// starts without them.
HS_CLEAR_AT_STOP([] {
    AdsManager::OnRewardAdsLoaded.Clear();
    AdsManager::OnRewardAdsNotLoaded.Clear();
});
}  // namespace

void AdsManager::Awake() {
    Singleton<AdsManager>::Awake();
    // A duplicate leaves before subscribing, so _subscribed stays false and its OnDestroy removes
    // nothing.
    if (IsDuplicate()) return;
    AdsController::OnRewardAdReload += {this, &AdsManager::OnRewardAdsOver};
    AdsController::AdsRewardNotReady += {this, &AdsManager::OnRewardNotReady};
    _subscribed = true;
}

void AdsManager::Start() {
    Singleton<AdsManager>::Start();
    if (!IsDuplicate()) CheckRewardLoaded();
}

void AdsManager::OnDestroy() {
    if (_subscribed) {
        AdsController::OnRewardAdReload -= {this, &AdsManager::OnRewardAdsOver};
        AdsController::AdsRewardNotReady -= {this, &AdsManager::OnRewardNotReady};
    }
    _subscribed = false;
}

// A tap on a rewarded-ad button with no ad loaded says so; the reward is not given and the
// request's callbacks do not run.
void AdsManager::OnRewardNotReady() { engine::Toast::Show(kNoVideoText); }

bool AdsManager::IsRewardAdsReady() {
    AdsController* ads = AdsController::Instance();
    // No controller counts as not ready, so a running poll simply keeps waiting for one.
    return ads && ads->IsRewardAdsReady();
}

void AdsManager::ShowRewardAds(std::function<void()> success, std::function<void()> fail,
                               const std::string& placement) {
    if (AdsController* ads = AdsController::Instance())
        ads->ShowRewardedAd(std::move(success), std::move(fail), placement);
    else
        engine::Log::Warning("Rewarded ad \"" + placement + "\" asked for without an ad controller");
}

void AdsManager::ShowInterAds(const std::string& placement) {
    AdsController* ads = AdsController::Instance();
    if (!ads || !ads->IsInterAdsReady() || ads->isShowingNormalAd) return;
    ads->ShowInterstitial(placement);
}

void AdsManager::OnRewardAdsOver() { CheckRewardLoaded(); }

void AdsManager::CheckRewardLoaded() {
    if (IsRewardAdsReady()) {
        // A poll still running is not stopped here and raises this event again when it ends, so
        // listeners must accept repeats.
        OnRewardAdsLoaded.Invoke();
        return;
    }
    OnRewardAdsNotLoaded.Invoke();
    // Stopping the old poll first keeps repeated "not loaded" results from stacking up coroutines.
    if (_waitForAdsLoaded) StopCoroutine(_waitForAdsLoaded);
    _waitForAdsLoaded = {};
    _waitForAdsLoaded = StartCoroutine(WaitForRewardAdsReady());
}

engine::Routine AdsManager::WaitForRewardAdsReady() {
    bool ready = IsRewardAdsReady();
    while (!ready) {
        ready = IsRewardAdsReady();
        // The wait follows the query: an ad found by the query at 0.4 s is announced at about 0.6
        // s.
        co_await engine::WaitForSeconds{PollInterval};
    }
    // Cleared before the broadcast, so a listener that calls CheckRewardLoaded cannot stop the
    // routine it is being called from.
    _waitForAdsLoaded = {};
    OnRewardAdsLoaded.Invoke();
}
