#pragma once
// What the game asks of an install-attribution service: named custom events with ordered
// parameters, and ad-revenue reports. A phone build puts the vendor SDK behind this; here the
// stand-in records everything in the event journal.

#include <memory>
#include <string>

#include "platform/sdk/EventJournal.h"

namespace platform {

class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void SendEvent(const std::string& name, const EventParams& params = {}) = 0;
    // revenue in `currency` units; mediationNetworkType is the SDK's own enumeration value.
    virtual void LogAdRevenue(const std::string& network, int mediationNetworkType, double revenue,
                              const std::string& currency, const EventParams& extra = {}) = 0;
};

// The app's attribution service: the stand-in unless something else was installed.
class Attribution {
public:
    static IAttribution& Get();
    // Installs another implementation (a real SDK, a test double); nullptr restores the stand-in.
    static void Set(std::unique_ptr<IAttribution> service);
};

}  // namespace platform
