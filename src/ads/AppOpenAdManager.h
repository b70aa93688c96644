#pragma once
// The app-open ad component: keeps one app-open ad loaded and shows it when the app comes back
// to the front, unless a full-screen ad is (or just was) on screen or the start-up object has
// not yet started its first app-open routine. Created in the start-up scene; lives for the run.

#include <memory>
#include <string>

#include "gameplay/core/framework/Singleton.h"
#include "platform/sdk/appopen/IAppOpenAds.h"

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
public:
    // The component's own on-screen flag: set while its ad is up and 3 s after it closed.
    bool isShowingAd = false;

    bool IsAdAvailable() const;
    // Shows the ad when every condition holds; otherwise logs the first that failed.
    void ShowAdIfReady();
    void LoadAd();

    // Setting "ads.appOpen.adUnit".
    static std::string AdUnitId();
    platform::IAppOpenAds* sdk() const { return _sdk.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnInitialized();
    void OnLoaded(const platform::AdError* error);
    void OnPresented();
    void OnDismissed();
    void OnFailedToPresent(const platform::AdError& error);
    void OnImpression();
    void OnPaid(const platform::AdValue& value);

    std::unique_ptr<platform::IAppOpenAds> _sdk;
    bool _loading = false;
};
