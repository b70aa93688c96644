/*
 * Tells whether the network is usable, either by sending a GET to a probe address chosen by
 * language or by asking the system for its reachability state.
 */
#include "services_kit/ConnectionHandler.h"

#include <chrono>

#include "engine/core/Settings.h"
#include "platform/os/OsServices.h"
#include "services_kit/QuorrixNet.h"

std::string ConnectionHandler::ProbeUrlFor(const std::string& language) {
    const std::string fallback = engine::Settings::GetString("endpoints.probe.default");
    // Matches at position 0 only, a prefix test: both fa and fa-IR qualify. A missing entry falls
    // back to the default address.
    if (language.rfind("fa", 0) == 0) return engine::Settings::GetString("endpoints.probe.fa", fallback);
    if (language.rfind("zh", 0) == 0) return engine::Settings::GetString("endpoints.probe.zh", fallback);
    return fallback;
}

bool ConnectionHandler::CheckForInternetConnection(int timeoutMs, const std::string& url) {
    const std::string target = url.empty() ? ProbeUrlFor(platform::OsServices::SystemLanguage()) : url;
    // With no address configured, nothing is sent and the result is false.
    if (target.empty()) return false;
    // A zero or negative timeout becomes 1 ms.
    return QuorrixNet::Send("GET", target, {}, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 1), true).answered;
}

bool ConnectionHandler::IsInternetReachable() {
    return platform::OsServices::InternetReachability() != platform::NetworkReachability::NotReachable;
}
