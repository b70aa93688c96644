/*
 * Shows or hides a pickup's game object as AdsManager's two rewarded-ad events arrive, from
 * InitialzeAd until ClearListener. RewardPlacement stands apart and maps tags to placement names.
 */
#include "ads/AdsBase.h"

#include "ads/AdsManager.h"

void AdsBase::InitialzeAd() {
    AdsManager::OnRewardAdsLoaded += {this, &AdsBase::OnAdsActive};
    AdsManager::OnRewardAdsNotLoaded += {this, &AdsBase::OnAdsDeactive};
}

// OnDestroy and the destructor both call this, so removal has to tolerate delegates that are
// already gone.
void AdsBase::ClearListener() {
    AdsManager::OnRewardAdsLoaded -= {this, &AdsBase::OnAdsActive};
    AdsManager::OnRewardAdsNotLoaded -= {this, &AdsBase::OnAdsDeactive};
}

void AdsBase::OnAdsActive() { gameObject()->SetActive(true); }

void AdsBase::OnAdsDeactive() { gameObject()->SetActive(false); }

void AdsBase::OnDestroy() { ClearListener(); }

AdsBase::~AdsBase() { ClearListener(); }

std::string AdsBase::RewardPlacement(const std::string& tag) {
    if (tag == "AdSpeed") return "RewardSpeed";
    if (tag == "AdShield") return "RewardShield";
    if (tag == "AdBoots") return "RewardSilentFeet";
    if (tag == "AdSeeAll") return "RewardSeeAll";
    return "";
}
