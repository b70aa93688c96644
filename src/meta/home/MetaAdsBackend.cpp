/*
 * Forwards each call to the ad controller or analytics instance, looked up afresh every time, so
 * the backend can be installed before they exist; until then the queries answer false and the show
 * calls do nothing.
 */
#include "meta/home/MetaAdsBackend.h"

#include "ads/AdsController.h"
#include "ads/AnalyticsManager.h"

MetaAdsBackend& MetaAdsBackend::Shared() {
    // Created on first use and then shared.
    static MetaAdsBackend backend;
    return backend;
}

bool MetaAdsBackend::IsInitialized() {
    AdsController* ads = AdsController::Instance();
    return ads && ads->IsInitialized;
}

void MetaAdsBackend::InitializeAnalytics() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->Initialize();
}

void MetaAdsBackend::ShowRewardedAd(std::function<void()> success, std::function<void()> fail, const std::string& placement) {
    if (AdsController* ads = AdsController::Instance()) {
        ads->ShowRewardedAd(std::move(success), std::move(fail), placement);
    } else if (fail) {
        // With no controller the request fails at once, so a caller waiting for one of the two
        // callbacks still gets an answer.
        fail();
    }
}

void MetaAdsBackend::ShowBanner() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowBanner();
}

bool MetaAdsBackend::IsOOAReady() {
    AdsController* ads = AdsController::Instance();
    return ads && ads->IsOOAReady();
}

void MetaAdsBackend::ShowOAAIfReady() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowOAAIfReady();
}
