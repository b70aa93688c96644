#include "telemetry/analytics/ResourceCounter.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/OrvaneTimings.h"

namespace {

// A stable 32-bit text hash (FNV-1a); an absent text hashes to 0.
std::uint32_t TextHash(const OptText& t) {
    if (!t) return 0;
    std::uint32_t h = 2166136261u;
    for (unsigned char c : *t) h = (h ^ c) * 16777619u;
    return h;
}

std::mutex g_counterMutex;
ResourceCounter* g_counter = nullptr;  // not destroyed at exit: a kit thread may still reach it

// The counter of a run: its stop action and schedule went with the engine (a run that quit has
// sent its sums). The next engine makes a new one.
HS_CLEAR_AT_STOP([] {
    std::lock_guard lock(g_counterMutex);
    delete g_counter;
    g_counter = nullptr;
});

}  // namespace

// Equal keys must hash alike, so a field mixed in here must also take part in operator==.
std::int32_t ResourceInfo::GetHashCode() const {
    std::uint32_t h = static_cast<std::uint32_t>(static_cast<int>(FlowType)) ^
                      (static_cast<std::uint32_t>(MaxPassedLevel) * 397u);
    h = (h * 397u) ^ TextHash(ItemType);
    h = (h * 397u) ^ TextHash(ItemId);
    h = (h * 397u) ^ TextHash(Currency);
    return static_cast<std::int32_t>(h);
}

ResourceCounter* ResourceCounter::Instance() {
    std::lock_guard lock(g_counterMutex);
    if (!g_counter) {
        g_counter = new ResourceCounter();  // lives for the engine's run
        OrvaneSceneObjectUtils::OnGameStop("ResourceCounter", 0, &ResourceCounter::FlushInstance);
        OrvaneThreadUtils::Schedule(&ResourceCounter::FlushInstance, OrvaneTimings::CounterPeriod());
    }
    return g_counter;
}

void ResourceCounter::Summarize(int maxPassedLevel, ::FlowType flowType, OptText itemType, OptText itemId,
                                OptText currency, int amount) {
    ResourceInfo key{maxPassedLevel, flowType, std::move(itemType), std::move(itemId), std::move(currency)};
    std::lock_guard lock(_mutex);
    auto [it, inserted] = countMap.try_emplace(std::move(key), amount);
    // An existing entry is left untouched by try_emplace, so the amount is added here: 5 then 3
    // gives 8. Unsigned addition makes an overflow wrap instead of being undefined.
    if (!inserted)
        it->second = static_cast<std::int32_t>(static_cast<std::uint32_t>(it->second) + static_cast<std::uint32_t>(amount));
}

void ResourceCounter::FlushCountMap() {
    // Keys are copied first so the lock can be dropped between messages; a key added after this
    // snapshot waits for the next flush.
    std::vector<ResourceInfo> keys;
    {
        std::lock_guard lock(_mutex);
        for (auto& [key, sum] : countMap) keys.push_back(key);
    }
    for (auto& key : keys) {
        std::int32_t sum;
        {
            std::lock_guard lock(_mutex);
            auto it = countMap.find(key);
            if (it == countMap.end()) continue;  // another flush took it
            // Reading and erasing under one lock means an amount arriving later starts a new entry
            // and is not lost.
            sum = it->second;
            countMap.erase(it);
        }
        ResourceLog(key.MaxPassedLevel, key.FlowType, key.ItemType, key.ItemId, key.Currency, sum);
    }
}

std::size_t ResourceCounter::PendingKeys() {
    std::lock_guard lock(_mutex);
    return countMap.size();
}
