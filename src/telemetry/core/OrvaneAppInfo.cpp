#include "telemetry/core/OrvaneAppInfo.h"

#include <fstream>
#include <sys/utsname.h>

#include "engine/core/Application.h"
#include "engine/core/Settings.h"

namespace {

// A host setting as a base URL: a bare host name gets "https://", a trailing slash goes.
std::string BaseUrl(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    if (!s.empty() && s.find("://") == std::string::npos) s = "https://" + s;
    return s;
}

}  // namespace

std::string OrvaneAppInfo::PackageId() { return engine::Application::identifier(); }
std::string OrvaneAppInfo::ProductName() { return engine::Application::productName(); }
std::string OrvaneAppInfo::Version() { return engine::Application::version(); }

std::string OrvaneAppInfo::Platform() { return engine::Application::platform(); }

std::string OrvaneAppInfo::DeviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model) && !model.empty()) return model;
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "unknown";
}

std::string OrvaneAppInfo::SystemLanguage() { return engine::Application::systemLanguage(); }

std::string OrvaneAppInfo::DataWarehouseDomain() {
    return BaseUrl(engine::Settings::GetString("endpoints.dataWarehouse"));
}

std::string OrvaneAppInfo::ConfigGatewayHost() {
    return BaseUrl(engine::Settings::GetString("endpoints.configGateway"));
}

std::string OrvaneAppInfo::ProbeUrlFor(const std::string& tag) {
    const std::string fallback = engine::Settings::GetString("endpoints.probe.default");
    if (tag.rfind("fa", 0) == 0) return engine::Settings::GetString("endpoints.probe.fa", fallback);
    if (tag.rfind("zh", 0) == 0) return engine::Settings::GetString("endpoints.probe.zh", fallback);
    return fallback;
}

std::string OrvaneAppInfo::ProbeUrl() { return ProbeUrlFor(SystemLanguage()); }
