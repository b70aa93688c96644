/*
 * Runs a cycle of loading, showing and reloading one app-open ad, driven by the SDK's callbacks.
 * Awake creates the SDK object and subscribes, Start initialises it, and the completion requests
 * the first ad. ShowAdIfReady only asks for the ad to be shown; isShowingAd changes when the SDK
 * reports that it was presented, dismissed or failed to present, and the last two also request the
 * next ad. Paid events go on to AnalyticsManager.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdsController.h"
#include "ads/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"
#include "meta/GameHandler.h"
#include "platform/sdk/attribution/IAttribution.h"

namespace {
// Holds the flag by reference across the wait, so the flag must outlive the routine; here it is a
// member of the component that runs it.
engine::Routine ClearAfter(bool& flag, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    flag = false;
}
}  // namespace

std::string AppOpenAdManager::AdUnitId() {
    return engine::Settings::GetString("ads.appOpen.adUnit", "hs-app-open-0001");
}

void AppOpenAdManager::Awake() {
    Singleton<AppOpenAdManager>::Awake();
    // A duplicate never gets an SDK object, hence the null checks on _sdk in the other methods.
    if (IsDuplicate()) return;
    _sdk = platform::AppOpenAds::Create();
    auto& e = _sdk->events();
    e.Presented += {this, &AppOpenAdManager::OnPresented};
    e.Dismissed += {this, &AppOpenAdManager::OnDismissed};
    e.FailedToPresent += {this, &AppOpenAdManager::OnFailedToPresent};
    e.Impression += {this, &AppOpenAdManager::OnImpression};
    e.Paid += {this, &AppOpenAdManager::OnPaid};
}

void AppOpenAdManager::Start() {
    Singleton<AppOpenAdManager>::Start();
    if (!_sdk) return;
    // Test devices are registered before Initialize, so the first load, requested by its
    // completion, already has them.
    if (engine::PlayerPrefs::GetInt(AdsController::Key_IsTestAds, 0) == 1)
        _sdk->SetTestDevices({"EMULATOR", engine::PlayerPrefs::GetString(AdsController::Key_TestDeviceID, "")});
    _sdk->Initialize([this] { OnInitialized(); });
}

void AppOpenAdManager::OnDestroy() {
    if (!_sdk) return;
    auto& e = _sdk->events();
    // The handlers are removed while _sdk still exists, because e refers to an object reached
    // through it.
    e.Presented -= {this, &AppOpenAdManager::OnPresented};
    e.Dismissed -= {this, &AppOpenAdManager::OnDismissed};
    e.FailedToPresent -= {this, &AppOpenAdManager::OnFailedToPresent};
    e.Impression -= {this, &AppOpenAdManager::OnImpression};
    e.Paid -= {this, &AppOpenAdManager::OnPaid};
    _sdk.reset();
}

void AppOpenAdManager::OnInitialized() {
    engine::Log::Info("App open ads: initialised");
    LoadAd();
}

bool AppOpenAdManager::IsAdAvailable() const { return _sdk && _sdk->HasLoadedAd(); }

void AppOpenAdManager::LoadAd() {
    // One request at a time, and none while a loaded ad is waiting; this lets the callbacks call
    // LoadAd without checking first.
    if (!_sdk || _loading || _sdk->HasLoadedAd()) return;
    // Set before the request, so a completion that ran inside Load would still leave the flag
    // cleared.
    _loading = true;
    _sdk->Load(AdUnitId(), [this](const platform::AdError* error) { OnLoaded(error); });
}

// A failed load is not retried here: the next close or failure to present asks again.
void AppOpenAdManager::OnLoaded(const platform::AdError* error) {
    // Cleared on failure too; otherwise one failed load would block every later LoadAd.
    _loading = false;
    if (error)
        engine::Log::Info("App open ad failed to load: " + std::to_string(error->code) + " " + error->description);
    else
        engine::Log::Info("App open ad loaded");
}

void AppOpenAdManager::ShowAdIfReady() {
    const char* failed = nullptr;
    AdsController* ads = AdsController::Instance();
    GameHandler* handler = GameHandler::Instance();
    // The order decides which reason is logged. A missing ads controller does not block the ad,
    // but a missing start-up object does, and it is tested before its field is read. IsAdAvailable
    // also covers a null _sdk, which makes the Show call below valid.
    if (!IsAdAvailable())
        failed = "no app open ad loaded";
    else if (isShowingAd)
        failed = "an app open ad is already showing";
    else if (ads && ads->isShowingNormalAd)
        failed = "a full-screen ad is showing";
    else if (!handler)
        failed = "no start-up object";
    else if (!handler->firstShowAOA)
        failed = "the first app open routine has not started";
    if (failed) {
        engine::Log::Info(std::string("App open ad not shown: ") + failed);
        return;
    }
    _sdk->Show();
}

void AppOpenAdManager::OnPresented() {
    isShowingAd = true;
    platform::Attribution::Get().SendEvent("af_aoa_ad_displayed");
}

void AppOpenAdManager::OnDismissed() {
    // The flag outlasts the ad by ShowingTail seconds, so ShowAdIfReady refuses during that time,
    // while the next load starts at once.
    StartCoroutine(ClearAfter(isShowingAd, AdsController::ShowingTail));
    LoadAd();
}

void AppOpenAdManager::OnFailedToPresent(const platform::AdError& error) {
    engine::Log::Info("App open ad failed to present: " + std::to_string(error.code) + " " + error.description);
    // No tail here: no ad was on screen, so the flag drops immediately.
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::OnImpression() { engine::Log::Info("App open ad: impression recorded"); }

void AppOpenAdManager::OnPaid(const platform::AdValue& value) { AnalyticsManager::OnAOAPaidEvent(value); }
