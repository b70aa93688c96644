#pragma once
// Base of the in-level reward pickups: a pickup is visible only while a rewarded ad can be
// shown. The level calls InitialzeAd for the pickups the current mode offers; a pickup that has
// paid out clears its listeners and stays hidden for the rest of the level.

#include <string>

#include "engine/core/Component.h"

class AdsBase : public engine::Component {
public:
    // Follows the ad pacing's availability events from now on.
    void InitialzeAd();
    void ClearListener();
    void OnAdsActive();
    void OnAdsDeactive();

    // The rewarded placement of a pickup's tag ("AdSpeed" -> "RewardSpeed", ...), or "" when unknown.
    static std::string RewardPlacement(const std::string& tag);

    void OnDestroy() override;
    // A pickup that never became active gets no OnDestroy: its listeners go with it here.
    ~AdsBase() override;
};
