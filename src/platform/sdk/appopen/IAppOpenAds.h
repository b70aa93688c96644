#pragma once
// What the game asks of an app-open ad service: initialise, load one ad, show it, and hear
// when it was presented, dismissed, failed to present, made an impression and was paid for.
// Callbacks and events arrive on the main thread in a later frame than the call. A phone build
// puts the vendor SDK behind this; the desktop build uses AppOpenStandIn.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "platform/sdk/ads/IAdMediation.h"

namespace platform {

// What one shown app-open ad earned: millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AppOpenEvents {
    engine::Event<> Presented;
    engine::Event<> Dismissed;
    engine::Event<const AdError&> FailedToPresent;
    engine::Event<> Impression;
    engine::Event<const AdValue&> Paid;
};

class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;

    AppOpenEvents& events() { return _events; }

    // Test ads on the emulator and on the listed devices.
    virtual void SetTestDevices(const std::vector<std::string>& deviceIds) = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    // `done` gets nullptr once an ad is loaded, else the error.
    virtual void Load(const std::string& adUnitId, std::function<void(const AdError*)> done) = 0;
    virtual bool HasLoadedAd() const = 0;
    // Shows the loaded ad (the ad is used up, whatever happens next).
    virtual void Show() = 0;

protected:
    AppOpenEvents _events;
};

// Makes the app's app-open ad service: the stand-in unless a factory was installed.
class AppOpenAds {
public:
    using Factory = std::function<std::unique_ptr<IAppOpenAds>()>;
    static std::unique_ptr<IAppOpenAds> Create();
    static void SetFactory(Factory factory);  // empty restores the stand-in
};

}  // namespace platform
