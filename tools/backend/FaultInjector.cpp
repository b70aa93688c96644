/*
 * Decides whether a request fails by injected fault, is held back first, or passes through, and
 * lets these settings change while requests are running. A change is checked and merged into a
 * copy by MergeFaults, then Apply stores the result and wakes waiting requests. Decide reads the
 * settings, the random generator and the delay counter under one mutex, which it gives up only
 * while waiting. Shutdown ends waits early.
 */
#include "FaultInjector.h"

#include <chrono>
#include <stdexcept>

namespace backend {
namespace {

int IntField(const nlohmann::json& v, const char* key, int min, int max) {
    if (!v.is_number_integer()) throw std::invalid_argument(std::string(key) + " must be an integer");
    // The range is checked on the wide value before narrowing, so 4294967296 is refused instead of
    // turning into 0.
    const auto n = v.get<long long>();
    if (n < min || n > max) {
        throw std::invalid_argument(std::string(key) + " must be between " + std::to_string(min) + " and " +
                                    std::to_string(max));
    }
    return static_cast<int>(n);
}

}  // namespace

FaultSettings MergeFaults(const FaultSettings& base, const nlohmann::json& change) {
    if (!change.is_object()) throw std::invalid_argument("fault change must be a JSON object");
    // Edits go to a copy, so a bad key found halfway leaves the caller's settings untouched. The
    // reset is handled before the loop: {"reset": true, "failNext": 3} starts from the defaults
    // and still keeps the 3.
    FaultSettings s = base;
    if (change.contains("reset")) {
        if (!change["reset"].is_boolean()) throw std::invalid_argument("reset must be true or false");
        if (change["reset"].get<bool>()) s = FaultSettings{};
    }
    bool rateTouched = false;
    for (const auto& [key, v] : change.items()) {
        if (key == "reset") {
            continue;
        } else if (key == "status") {
            const int st = IntField(v, "status", 0, 599);
            if (st != 0 && st < 100) throw std::invalid_argument("status must be 0 or an HTTP status code");
            s.status = st;
        } else if (key == "dropConnections") {
            if (!v.is_boolean()) throw std::invalid_argument("dropConnections must be true or false");
            s.dropConnections = v.get<bool>();
        } else if (key == "failRate") {
            if (!v.is_number()) throw std::invalid_argument("failRate must be a number");
            const double r = v.get<double>();
            // The negated form also refuses NaN, for which both comparisons are false.
            if (!(r >= 0.0 && r <= 1.0)) throw std::invalid_argument("failRate must be between 0 and 1");
            s.failRate = r;
            rateTouched = r > 0.0;
        } else if (key == "failNext") {
            s.failNext = IntField(v, "failNext", 0, 1000000);
            rateTouched = rateTouched || s.failNext > 0;
        } else if (key == "delayMs") {
            s.delayMs = IntField(v, "delayMs", 0, 600000);
        } else if (key == "failBody") {
            if (!v.is_string()) throw std::invalid_argument("failBody must be a string");
            s.failBody = v.get<std::string>();
        } else if (key == "paths") {
            if (!v.is_array()) throw std::invalid_argument("paths must be an array of paths");
            // The new list replaces the old one; an empty array makes Selected match every path.
            s.paths.clear();
            for (const auto& p : v) {
                if (!p.is_string() || p.get<std::string>().empty() || p.get<std::string>()[0] != '/') {
                    throw std::invalid_argument("paths must be an array of paths starting with /");
                }
                s.paths.insert(p.get<std::string>());
            }
        } else {
            throw std::invalid_argument("unknown fault key \"" + key + "\"");
        }
    }
    // {"failNext": 3} with no fault switched on gets status 500, so the count has something to
    // deliver. Naming status or dropConnections in the same change, even as 0 or false, prevents
    // this.
    if (rateTouched && !s.FaultOn() && !change.contains("status") && !change.contains("dropConnections")) {
        s.status = 500;
    }
    return s;
}

FaultInjector::FaultInjector(FaultSettings initial, std::uint32_t seed)
    : _settings(std::move(initial)), _random(seed) {}

void FaultInjector::Apply(const nlohmann::json& change) {
    {
        std::lock_guard lock(_mutex);
        // If MergeFaults throws, the assignment never happens and the old settings stay in force.
        _settings = MergeFaults(_settings, change);
    }
    _wake.notify_all();
}

FaultSettings FaultInjector::Current() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

nlohmann::ordered_json FaultInjector::ToJson() const {
    const FaultSettings s = Current();
    nlohmann::ordered_json j;
    j["status"] = s.status;
    j["dropConnections"] = s.dropConnections;
    j["failRate"] = s.failRate;
    j["failNext"] = s.failNext;
    j["delayMs"] = s.delayMs;
    j["failBody"] = s.failBody;
    j["paths"] = nlohmann::ordered_json::array();
    for (const auto& p : s.paths) j["paths"].push_back(p);
    return j;
}

bool FaultInjector::Selected(const FaultSettings& s, const std::string& path) const {
    return s.paths.empty() || s.paths.count(path) > 0;
}

FaultDecision FaultInjector::Decide(const std::string& path) {
    std::unique_lock lock(_mutex);
    // The delay follows the settings while it runs: shortening or clearing it through the
    // control endpoint releases requests that are already waiting.
    const auto start = std::chrono::steady_clock::now();
    // The wait releases the mutex, so Delayed sees this count only while a request is really
    // waiting.
    ++_delayed;
    while (!_shutdown && Selected(_settings, path) && _settings.delayMs > 0) {
        // The deadline is worked out again from the arrival time on each wake: cutting 5000 ms to
        // 1000 after 3 s ends the wait at once.
        const auto until = start + std::chrono::milliseconds(_settings.delayMs);
        if (std::chrono::steady_clock::now() >= until) break;
        _wake.wait_until(lock, until);
    }
    --_delayed;
    // The faults may have been switched while this request waited; the newest ones hold.
    if (!_settings.FaultOn() || !Selected(_settings, path)) return {};
    if (_settings.failRate < 1.0) {
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        // Draws lie in [0, 1), so a rate of 0 never fails; a rate of 1 skips the draw.
        if (roll(_random) >= _settings.failRate) return {};
    }
    FaultDecision d;
    d.action = _settings.dropConnections ? FaultAction::Drop : FaultAction::Status;
    d.status = _settings.status;
    d.body = _settings.failBody;
    // Only requests that really fail use up the count. With failNext 2, the second failure brings
    // it to 0 and switches the fault off, after its own decision was copied into d.
    if (_settings.failNext > 0 && --_settings.failNext == 0) {
        _settings.status = 0;
        _settings.dropConnections = false;
    }
    return d;
}

int FaultInjector::Delayed() const {
    std::lock_guard lock(_mutex);
    return _delayed;
}

void FaultInjector::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so a request about to wait cannot miss it. It stays set, so later
        // requests skip the delay.
        _shutdown = true;
    }
    _wake.notify_all();
}

}  // namespace backend
