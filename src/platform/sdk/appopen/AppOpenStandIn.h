#pragma once
// App-open ads without a vendor SDK: a load that takes "ads.appOpen.loadSeconds" (1.0) and
// fills at "ads.appOpen.fillRate" (1.0), an ad shown as a real overlay ("ads.appOpen.seconds"
// 5, closable after "ads.appOpen.closeAfter" 2), paid "ads.appOpen.valueMicros" (4500) in
// "ads.appOpen.currency" ("EUR"). "ads.appOpen.failures.{load,show}" script failures, one per
// attempt. Initialisation takes "ads.appOpen.initSeconds" (0.3). Game time stops while it is up.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/LaterQueue.h"
#include "platform/sdk/appopen/IAppOpenAds.h"

namespace platform {

class AppOpenStandIn final : public IAppOpenAds {
public:
    enum class Failure { Load, Show };

    AppOpenStandIn();
    ~AppOpenStandIn() override;

    void SetTestDevices(const std::vector<std::string>& deviceIds) override { _testDevices = deviceIds; }
    void Initialize(std::function<void()> done) override;
    void Load(const std::string& adUnitId, std::function<void(const AdError*)> done) override;
    bool HasLoadedAd() const override { return _loaded; }
    void Show() override;

    // For tests and tools.
    void ScriptFailure(Failure failure, AdError error) { _failures[failure].push_back(std::move(error)); }
    const std::vector<std::string>& testDevices() const { return _testDevices; }
    AdOverlay& overlay() { return _overlay; }
    bool PressClose() { return _overlay.PressClose(); }
    int loadRequests() const { return _loadRequests; }

private:
    void Later(double delay, std::function<void()> action);
    void Tick();
    double Setting(const char* key, double def) const;
    std::optional<AdError> TakeFailure(Failure failure);
    void Close();

    LaterQueue _later;
    std::map<Failure, std::deque<AdError>> _failures;
    std::vector<std::string> _testDevices;
    std::mt19937 _rng;
    AdOverlay _overlay;
    std::uint64_t _hook = 0;
    float _savedTimeScale = 1.0f;
    int _loadRequests = 0;
    bool _loading = false;
    bool _loaded = false;
    bool _showing = false;
};

}  // namespace platform
