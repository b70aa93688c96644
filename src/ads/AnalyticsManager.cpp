/*
 * Passes ad events, ad revenue and push messages on to the analytics service, and revenue to the
 * attribution service as well. Awake creates the service, Initialize asks it for a dependency
 * check, and SetUp, run by that check's completion, subscribes the push handlers and raises
 * isInitialized. Until then the ad-event reports are dropped. The two static revenue reports do
 * not wait for the flag: analytics needs only an instance holding a service, attribution not even
 * that.
 */
#include "ads/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "platform/sdk/ads/IAdMediation.h"
#include "platform/sdk/analytics/IAnalyticsService.h"
#include "platform/sdk/attribution/IAttribution.h"

// The setting is looked up on each call; the second argument is the fallback when it is absent.
std::string AnalyticsManager::MediationPlatformName() {
    return engine::Settings::GetString("analytics.mediationPlatformName", "hs_mediation");
}

std::string AnalyticsManager::AppOpenNetworkName() {
    return engine::Settings::GetString("analytics.appOpenNetworkName", "hs_appopen");
}

void AnalyticsManager::Awake() {
    Singleton<AnalyticsManager>::Awake();
    // A duplicate keeps a null _service, which turns its Initialize, SendNormalEvent and OnDestroy
    // into no-ops.
    if (IsDuplicate()) return;
    _service = platform::AnalyticsService::Create();
}

void AnalyticsManager::OnDestroy() {
    if (!_service) return;
    // Must precede the _subscribed test: with completions stopped, SetUp cannot add handlers after
    // the test has found none to remove.
    _service->Shutdown();  // no completion runs after this
    // Handlers come off only if SetUp added them, which it has not when the dependency check
    // failed or was never requested.
    if (_subscribed.exchange(false)) {
        _service->RemoveTokenReceived({this, &AnalyticsManager::OnTokenReceived});
        _service->RemoveMessageReceived({this, &AnalyticsManager::OnMessageReceived});
    }
    _service.reset();
}

void AnalyticsManager::Initialize() {
    // A call before Awake returns without setting the flag, so a later one still works. Once set,
    // the flag stays set, so a failed check is not repeated.
    if (!_service || _initializeCalled) return;
    _initializeCalled = true;
    _service->CheckAndFixDependenciesAsync([this](platform::DependencyStatus status) {
        if (status == platform::DependencyStatus::Available) {
            SetUp();
        } else {
            engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                               platform::ToString(status));
        }
    });
}

// Runs in the dependency check's completion, possibly on a worker thread: the service calls
// are thread-safe and the ready flag is an atomic.
void AnalyticsManager::SetUp() {
    _service->SetAnalyticsCollectionEnabled(true);
    // Both handlers are in place before registration is switched on below, so a token it brings
    // finds a listener.
    _service->AddTokenReceived({this, &AnalyticsManager::OnTokenReceived});
    _service->AddMessageReceived({this, &AnalyticsManager::OnMessageReceived});
    _subscribed = true;
    _service->SetTokenRegistrationOnInitEnabled(true);
    // Set last: a thread that reads true can rely on collection being enabled and the handlers
    // being added.
    isInitialized = true;
}

void AnalyticsManager::OnTokenReceived(const std::string& token) {
    // Logs the length alone, which keeps the token itself out of the log.
    engine::Log::Info("Analytics: push token received (" + std::to_string(token.size()) + " characters)");
}

void AnalyticsManager::OnMessageReceived(const platform::PushMessage& message) {
    engine::Log::Info("Received a new message from: " + message.from);
}

void AnalyticsManager::SendNormalEvent(const std::string& eventKey, const platform::EventParams& parameters) {
    // Events that arrive before the set-up has finished are dropped, not queued for later.
    if (!isInitialized || !_service) return;
    _service->LogEvent(eventKey, parameters);
}

void AnalyticsManager::OnAdsInterShow() { SendNormalEvent("ad_inter_show", {{"placement", ""}}); }

void AnalyticsManager::OnAdsInterFail(const std::string& errorMsg) {
    SendNormalEvent("ad_inter_fail", {{"errormsg", errorMsg}});
}

void AnalyticsManager::OnAdsInterLoadedFail(const std::string& errorMsg) {
    SendNormalEvent("ads_inter_loaded_fail", {{"errormsg", errorMsg}});
}

void AnalyticsManager::OnAdsRewardShow(const std::string& placement) {
    SendNormalEvent("ads_reward_show", {{"placement", placement}});
}

void AnalyticsManager::OnAdsRewardFail(const std::string& placement, const std::string& errorMsg) {
    SendNormalEvent("ads_reward_fail", {{"placement", placement}, {"errormsg", errorMsg}});
}

void AnalyticsManager::OnAdsRewardLoadedFail(const std::string& errorMsg) {
    SendNormalEvent("ads_reward_loaded_fail", {{"errormsg", errorMsg}});
}

void AnalyticsManager::SendImpressionSuccessEvent(const platform::ImpressionData* impressionData) {
    engine::Log::Info("Impression data: " + (impressionData ? impressionData->ToString() : std::string("none")));
    if (!impressionData) return;
    // An impression without a revenue figure counts as 0.0 and is still reported to both services.
    const double revenue = impressionData->revenue.value_or(0.0);
    // Revenue is reported whether or not the service has finished its start.
    if (AnalyticsManager* bridge = Instance(); bridge && bridge->_service)
        bridge->_service->LogEvent("ad_impression", {{"ad_platform", MediationPlatformName()},
                                                     {"ad_source", impressionData->adNetwork},
                                                     {"ad_unit_name", impressionData->adUnit},
                                                     {"ad_format", impressionData->instanceName},
                                                     {"currency", "USD"},
                                                     {"value", revenue}});
    // Stands outside the instance test, so attribution receives the revenue even when no bridge
    // exists.
    platform::Attribution::Get().LogAdRevenue(impressionData->adNetwork, MediationNetworkType, revenue, "USD");
}

void AnalyticsManager::OnAOAPaidEvent(const AdValue& adValue) {
    // Converts millionths to whole currency units: 12,500 becomes 0.0125.
    const double revenue = static_cast<double>(adValue.valueMicros) / 1'000'000.0;
    // Read once, so the platform and source sent to analytics and the network sent to attribution
    // agree within one report.
    const std::string network = AppOpenNetworkName();
    if (AnalyticsManager* bridge = Instance(); bridge && bridge->_service)
        bridge->_service->LogEvent("ad_impression", {{"ad_platform", network},
                                                     {"ad_source", network},
                                                     {"ad_unit_name", ""},
                                                     {"ad_format", "AOA"},
                                                     {"value", revenue},
                                                     {"country_code", ""},
                                                     {"currency", adValue.currencyCode}});
    platform::Attribution::Get().LogAdRevenue(network, MediationNetworkType, revenue, "USD");
}
