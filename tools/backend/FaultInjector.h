#pragma once
// Test faults of the local backend: delays, error answers and dropped connections, switchable
// while the server runs (command line at start, the control endpoint afterwards).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

namespace backend {

struct FaultSettings {
    int status = 0;                // answer selected requests with this status (0 = no status fault)
    bool dropConnections = false;  // close selected connections without an answer
    double failRate = 1.0;         // share of selected requests that meet the fault while one is on
    int failNext = 0;              // > 0: only this many more requests fail, then the fault switches off
    int delayMs = 0;               // every selected request waits this long before it is handled
    std::string failBody = R"({"error":"injected fault"})";
    std::set<std::string> paths;  // paths the faults apply to; empty = every service path

    bool FaultOn() const { return status != 0 || dropConnections; }
};

enum class FaultAction { None, Status, Drop };

struct FaultDecision {
    FaultAction action = FaultAction::None;
    int status = 0;
    std::string body;
};

class FaultInjector {
public:
    explicit FaultInjector(FaultSettings initial = {}, std::uint32_t seed = 1);

    // Applies a partial change from the control endpoint. Keys: "status", "dropConnections",
    // "failRate", "failNext", "delayMs", "failBody", "paths", and "reset" (all faults off first).
    // A change that sets "failRate" or "failNext" while no fault is on switches status 500 on.
    // Throws std::invalid_argument with a reason for a bad key or value; nothing changes then.
    void Apply(const nlohmann::json& change);

    nlohmann::ordered_json ToJson() const;
    FaultSettings Current() const;

    // Waits out the delay (as it stands now: a change made meanwhile counts; Shutdown ends the
    // wait), then decides the request's fate.
    FaultDecision Decide(const std::string& path);

    // Wakes every delayed request so the server can stop promptly.
    void Shutdown();

    // Requests waiting out the delay now.
    int Delayed() const;

private:
    bool Selected(const FaultSettings& s, const std::string& path) const;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _shutdown = false;
    int _delayed = 0;
    FaultSettings _settings;
    std::mt19937 _random;
};

// Checks a fault change the same way Apply does and returns the merged settings.
FaultSettings MergeFaults(const FaultSettings& base, const nlohmann::json& change);

}  // namespace backend
