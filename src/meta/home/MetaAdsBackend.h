#pragma once
// Answers the meta game's ad calls with the app's ad controller and analytics bridge; the
// start-up scene installs it.

#include "meta/MetaAds.h"

class MetaAdsBackend final : public MetaAds::Backend {
public:
    // The backend the app installs (lives for the whole run).
    static MetaAdsBackend& Shared();

    bool IsInitialized() override;
    void InitializeAnalytics() override;
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail, const std::string& placement) override;
    void ShowBanner() override;
    bool IsOOAReady() override;
    void ShowOAAIfReady() override;
};
