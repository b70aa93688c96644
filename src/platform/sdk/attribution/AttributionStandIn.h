#pragma once
// Attribution without a vendor SDK: every event and revenue report is appended to the event
// journal under the service name "attribution" (and logged at debug level).

#include "platform/sdk/attribution/IAttribution.h"

namespace platform {

class AttributionStandIn final : public IAttribution {
public:
    static constexpr const char* Service = "attribution";
    // The journal name of an ad-revenue report; its parameters are "network",
    // "mediationNetworkType", "revenue", "currency", then any extra ones.
    static constexpr const char* AdRevenueEvent = "ad_revenue";

    void SendEvent(const std::string& name, const EventParams& params = {}) override;
    void LogAdRevenue(const std::string& network, int mediationNetworkType, double revenue,
                      const std::string& currency, const EventParams& extra = {}) override;
};

}  // namespace platform
