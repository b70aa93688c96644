#pragma once
// The gameplay's entry to ads: interstitials at the game's breaks and the speed-boost event
// that carries a paid-out pickup to the player's unit. Lives for the whole run.

#include <string>

#include "engine/core/Delegate.h"
#include "gameplay/core/Singleton.h"

class AdsManager : public Singleton<AdsManager> {
public:
    // Raised when the speed boost has been earned; the player's live state listens.
    engine::Event<> OnRewardSpeed;

    // Shows an interstitial at a break when one is loaded and no full-screen ad is showing.
    // The ad mediation controller is not part of this build, so no interstitial is ever
    // loaded and a break goes on without an ad.
    void ShowInterAds(const std::string& placement);
};
