/*
 * Takes a snapshot of the facts that select a remote configuration, posts it as JSON and parses
 * the reply. The constructor gathers the facts, reading the device part on the main thread; ToJson
 * turns them into the body; Connect sends that body and returns the parsed reply or throws. Values
 * cross over from the main thread in a small locked holder that both sides share.
 */
#include "telemetry/abtesting/SendConfig.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "telemetry/abtesting/OrvaneConfig.h"
#include "telemetry/core/OrvaneAppInfo.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneNetUtils.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"

namespace {
// A value made on the main thread for a worker that may have stopped waiting.
template <class T>
class MainThreadResult {
public:
    void Set(T value) {
        std::lock_guard lock(_mutex);
        _value = std::move(value);
    }
    // Hands out a copy, so a late Set cannot change what the waiter already took. Before the first
    // Set this is the value-initialised T, here an empty list or header set.
    T Get() {
        std::lock_guard lock(_mutex);
        return _value;
    }

private:
    std::mutex _mutex;
    T _value{};
};
}  // namespace

std::string SendConfig::ServerURL() { return OrvaneAppInfo::ConfigGatewayHost() + Path; }

SendConfig::SendConfig() {
    CreatedDate = OrvanePlayerPrefUtils::GetOrSet<std::int64_t>(CreateDateKey, OrvaneTimeUtils::CurrentTimeSec());
    RunningAbTesting = OrvaneConfig::RunningAbTesting();
    AbTestingConfigs = OrvaneConfig::TestingConfigs();
    // Shared with the main-thread step, which may still run after a timed-out wait.
    auto shared = std::make_shared<MainThreadResult<std::vector<ConfigObject>>>();
    OrvaneSceneObjectUtils::TriggerSync([shared] {
        std::vector<ConfigObject> properties;
        properties.emplace_back("deviceName", OrvaneAppInfo::DeviceModel());
        properties.emplace_back("numberOfVideos", "-1");
        properties.emplace_back("platform", OrvaneAppInfo::Platform());
        properties.emplace_back("appversion", OrvaneAppInfo::Version());
        properties.emplace_back("level", "-1");
        shared->Set(std::move(properties));
    });
    Properties = shared->Get();
}

OrderedJson SendConfig::ToJson() const {
    // Both start as arrays, so an empty list is sent as [] and not as null.
    OrderedJson props = OrderedJson::array(), ab = OrderedJson::array();
    for (auto& p : Properties) props.push_back(p.ToJson());
    for (auto& c : AbTestingConfigs) ab.push_back(c.ToJson());
    OrderedJson j = OrderedJson::object();
    // NumberOfVideo and Level are static and read here, so a change made after construction still
    // reaches the body; the other values are the constructor's snapshot.
    j["NumberOfVideo"] = NumberOfVideo;
    j["Level"] = Level;
    j["createdDate"] = CreatedDate;
    j["runningABTesting"] = RunningAbTesting;
    j["properties"] = props;
    j["abTestingConfigs"] = ab;
    return j;
}

ReceiveConfig SendConfig::Connect() const {
    auto shared = std::make_shared<MainThreadResult<OrvaneNetUtils::Headers>>();
    OrvaneSceneObjectUtils::TriggerSync([shared] { shared->Set({{"Game-Id", OrvaneAppInfo::PackageId()}}); });
    const OrvaneNetUtils::Headers headers = shared->Get();
    const std::string request = OrvaneDump(ToJson());
    OrvaneLogUtils::Info(request, OrvaneLogUtils::AnalyticsColor);
    const std::string response = OrvaneNetUtils::DoRequest("POST", ServerURL(), headers, request, OrvaneNetUtils::Timeout{0});
    // 1u << 20 is 1,048,576 bytes: a reply of exactly that size is still parsed, one byte more
    // throws.
    if (response.size() > MaxAnswerBytes)
        throw std::runtime_error("The configuration answer is too large (" + std::to_string(response.size()) +
                                 " bytes, limit " + std::to_string(MaxAnswerBytes) + "); the stored configuration stays");
    OrvaneLogUtils::Info(response, OrvaneLogUtils::AnalyticsColor);
    return OrvaneJson<ReceiveConfig>::Read(response);
}
