#pragma once
// Network tests of the kit: a real request to a connectivity-check site, and the device's own
// reachability report (which gates the play buttons).

#include <string>

class ConnectionHandler {
public:
    // Blocking GET with a time-out; true when any answer arrives, false on any error. An empty
    // `url` picks the check site by the device's language ("endpoints.probe.fa" for Persian,
    // ".zh" for Chinese, ".default" otherwise). Call from a worker thread.
    static bool CheckForInternetConnection(int timeoutMs, const std::string& url = {});
    // True unless the device reports no network reachability at all.
    static bool IsInternetReachable();
    // The check site for a language code ("fa", "zh-CN", "en", ...).
    static std::string ProbeUrlFor(const std::string& language);
};
