#pragma once
// The bridge to the analytics and push-messaging service. Once the service confirms its
// dependencies it turns on collection and push registration; it offers one report per ad event
// to the ad controller, and reports ad revenue to analytics and to the attribution service.
// Created in the start-up scene, kept for the run.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "gameplay/core/framework/Singleton.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/appopen/IAppOpenAds.h"

namespace platform {
class IAnalyticsService;
struct ImpressionData;
struct PushMessage;
}  // namespace platform

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    // The service is ready; the six ad-event reports go out only once set. Written by the
    // dependency check's completion, which may run on a worker thread.
    std::atomic<bool> isInitialized{false};

    // The attribution service's enumeration value for our mediation network, on both revenue paths.
    static constexpr int MediationNetworkType = 3;
    // Settings "analytics.mediationPlatformName" and "analytics.appOpenNetworkName".
    static std::string MediationPlatformName();
    static std::string AppOpenNetworkName();

    // One paid event of an app-open ad: value in millionths of its currency.
    using AdValue = platform::AdValue;

    // Asks the service to check its dependencies; the set-up runs when the check succeeds.
    void Initialize();
    void SendNormalEvent(const std::string& eventKey, const platform::EventParams& parameters);

    void OnAdsInterShow();
    void OnAdsInterFail(const std::string& errorMsg);
    void OnAdsInterLoadedFail(const std::string& errorMsg);
    void OnAdsRewardShow(const std::string& placement);
    void OnAdsRewardFail(const std::string& placement, const std::string& errorMsg);
    void OnAdsRewardLoadedFail(const std::string& errorMsg);

    static void SendImpressionSuccessEvent(const platform::ImpressionData* impressionData);
    static void OnAOAPaidEvent(const AdValue& adValue);

    platform::IAnalyticsService* service() const { return _service.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void SetUp();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const platform::PushMessage& message);

    std::shared_ptr<platform::IAnalyticsService> _service;
    std::atomic<bool> _subscribed{false};
    bool _initializeCalled = false;
};
