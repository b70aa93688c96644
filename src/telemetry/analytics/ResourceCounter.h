#pragma once
// Sums the resource events the game logs by identical key and sends the sums every five
// seconds and when the game stops, as one message per key.

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "telemetry/analytics/DWHLog.h"
#include "telemetry/analytics/DwhTypes.h"

// Key of one sum, compared by value (texts exactly).
struct ResourceInfo {
    int MaxPassedLevel = 0;
    ::FlowType FlowType = ::FlowType::Source;
    OptText ItemType, ItemId, Currency;

    bool operator==(const ResourceInfo&) const = default;
    std::int32_t GetHashCode() const;
};

struct ResourceInfoHash {
    std::size_t operator()(const ResourceInfo& r) const { return static_cast<std::uint32_t>(r.GetHashCode()); }
};

class ResourceCounter : public DWHLog::InternalLogManager {
public:
    static ResourceCounter* Instance();

    void Summarize(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId, OptText currency,
                   int amount);
    void FlushCountMap();
    static void FlushInstance() { Instance()->FlushCountMap(); }
    std::size_t PendingKeys();

private:
    ResourceCounter() = default;
    std::mutex _mutex;
    std::unordered_map<ResourceInfo, std::int32_t, ResourceInfoHash> countMap;
};
