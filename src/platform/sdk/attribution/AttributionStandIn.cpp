#include "platform/sdk/attribution/AttributionStandIn.h"

#include <mutex>

#include "engine/core/Engine.h"


namespace platform {

void AttributionStandIn::SendEvent(const std::string& name, const EventParams& params) {
    EventJournal::Shared().Append(Service, name, params);
}

void AttributionStandIn::LogAdRevenue(const std::string& network, int mediationNetworkType, double revenue,
                                      const std::string& currency, const EventParams& extra) {
    EventParams params{{"network", network},
                       {"mediationNetworkType", mediationNetworkType},
                       {"revenue", revenue},
                       {"currency", currency}};
    params.insert(params.end(), extra.begin(), extra.end());
    EventJournal::Shared().Append(Service, AdRevenueEvent, params);
}

namespace {
std::mutex g_mutex;
std::unique_ptr<IAttribution>& Installed() {
    static std::unique_ptr<IAttribution> service;
    return service;
}

// The service of a run (the stand-in, or one a test installed): the next engine gets a new one.
HS_CLEAR_AT_STOP([] {
    std::lock_guard lock(g_mutex);
    Installed().reset();
});
}  // namespace

// The lock covers only finding or creating the service. A later Set or the stop hook destroys the
// object, so fetch the reference again rather than keeping it.
IAttribution& Attribution::Get() {
    std::lock_guard lock(g_mutex);
    auto& service = Installed();
    if (!service) service = std::make_unique<AttributionStandIn>();
    return *service;
}

void Attribution::Set(std::unique_ptr<IAttribution> service) {
    std::lock_guard lock(g_mutex);
    Installed() = std::move(service);
}

}  // namespace platform
