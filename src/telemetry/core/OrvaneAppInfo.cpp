/*
 * Answers questions about the installed app by forwarding to the platform layer, and builds the
 * addresses the kit sends to from engine settings. Nothing is cached here, so each call reads its
 * source again. The two host getters pass through BaseUrl, while the probe addresses are returned
 * as the settings hold them.
 */
#include "telemetry/core/OrvaneAppInfo.h"

#include "engine/core/Settings.h"
#include "platform/os/OsServices.h"

namespace {

// A host setting as a base URL: a bare host name gets "https://", a trailing slash goes.
std::string BaseUrl(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    if (!s.empty() && s.find("://") == std::string::npos) s = "https://" + s;
    return s;
}

}  // namespace

std::string OrvaneAppInfo::PackageId() { return platform::OsServices::PackageId(); }
std::string OrvaneAppInfo::ProductName() { return platform::OsServices::ProductName(); }
std::string OrvaneAppInfo::Version() { return platform::OsServices::Version(); }
std::string OrvaneAppInfo::Platform() { return platform::OsServices::PlatformName(); }
std::string OrvaneAppInfo::DeviceModel() { return platform::OsServices::DeviceModel(); }
std::string OrvaneAppInfo::SystemLanguage() { return platform::OsServices::SystemLanguage(); }

std::string OrvaneAppInfo::DataWarehouseDomain() {
    return BaseUrl(engine::Settings::GetString("endpoints.dataWarehouse"));
}

std::string OrvaneAppInfo::ConfigGatewayHost() {
    return BaseUrl(engine::Settings::GetString("endpoints.configGateway"));
}

std::string OrvaneAppInfo::ProbeUrlFor(const std::string& tag) {
    const std::string fallback = engine::Settings::GetString("endpoints.probe.default");
    // rfind with position 0 is a prefix test, so "fa-IR" and "fa" both match; the comparison is
    // case-sensitive.
    if (tag.rfind("fa", 0) == 0) return engine::Settings::GetString("endpoints.probe.fa", fallback);
    if (tag.rfind("zh", 0) == 0) return engine::Settings::GetString("endpoints.probe.zh", fallback);
    return fallback;
}

std::string OrvaneAppInfo::ProbeUrl() { return ProbeUrlFor(SystemLanguage()); }
