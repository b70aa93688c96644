#pragma once
// The meta game's calls into ads and analytics, in one place: rewarded ads for the shop and the
// wheel; the banner, the app-open ad and the analytics start for the start-up object. The
// calls go to a backend: the app's ad controller (installed by the start-up scene), or a
// test's stand-in. Without one, no ad is ever loaded.

#include <functional>
#include <string>

namespace MetaAds {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsInitialized() = 0;
    virtual void InitializeAnalytics() = 0;
    virtual void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                                const std::string& placement) = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsOOAReady() = 0;
    virtual void ShowOAAIfReady() = 0;
};

// Replaces the backend (not owned); nullptr restores the default.
void SetBackend(Backend* backend);

// Whether the ad mediation has reported its start.
bool IsInitialized();
void InitializeAnalytics();
// Shows a rewarded ad; `success` runs when it pays out, `fail` when none could be shown.
void ShowRewardedAd(std::function<void()> success, std::function<void()> fail, const std::string& placement);
void ShowBanner();
bool IsOOAReady();
void ShowOAAIfReady();

}  // namespace MetaAds
