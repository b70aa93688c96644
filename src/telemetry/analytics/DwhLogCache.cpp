#include "telemetry/analytics/DwhLogCache.h"

#include <memory>
#include <mutex>

#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvaneThreadUtils.h"

namespace {

constexpr auto kColor = OrvaneLogUtils::AnalyticsColor;

OrderedJson Text(const OptText& t) { return t ? OrderedJson(*t) : OrderedJson(nullptr); }

}  // namespace

LimitQueue<std::function<void()>> DwhLogCache::LogRequests{100};

DwhLogCache* DwhLogCache::Instance() {
    static std::mutex m;
    static DwhLogCache* instance = nullptr;
    std::lock_guard lock(m);
    if (!instance) {
        instance = new DwhLogCache();  // lives for the whole run
        instance->ScheduleSend();
    }
    return instance;
}

void DwhLogCache::ScheduleSend() {
    OrvaneThreadUtils::StartDedicatedThread([] {
        while (!OrvaneMain::InitComplete)
            if (!OrvaneThreadUtils::SleepFor(std::chrono::milliseconds(100))) return;
        OrvaneThreadUtils::Schedule(&DwhLogCache::SendCached, std::chrono::seconds(1));
    });
}

void DwhLogCache::PrintCacheRequest(const std::string& function, const OrderedJson& args) {
    OrvaneLogUtils::Info("DwhLogCache => " + function + " " + OrvaneDump(args), kColor);
}

void DwhLogCache::SendCached() {
    if (!LogRequests.IsEmpty())
        OrvaneLogUtils::Info(std::to_string(LogRequests.Count()) + " requests is waiting in the cache", kColor);
    int emptyTakes = 0;
    while (!LogRequests.IsEmpty() && emptyTakes < 3) {
        auto action = LogRequests.Dequeue();
        if (!action) {
            ++emptyTakes;
            continue;
        }
        try {
            (*action)();
        } catch (const std::exception& e) {
            OrvaneLogUtils::Error(e, kColor);
        }
    }
}

void DwhLogCache::AdsLog(int maxPassedLevel, AdType type, OptText adWhere) {
    PrintCacheRequest("AdsLog", OrderedJson::array({maxPassedLevel, static_cast<int>(type), Text(adWhere)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->AdsLog(maxPassedLevel, type, adWhere); });
}

void DwhLogCache::FunnelLog(int maxPassedLevel, OptText funnelName, OptText action, int priority) {
    PrintCacheRequest("FunnelLog", OrderedJson::array({maxPassedLevel, Text(funnelName), Text(action), priority}));
    LogRequests.Enqueue([=] { DWHLog::Log()->FunnelLog(maxPassedLevel, funnelName, action, priority); });
}

void DwhLogCache::InAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                           OptText transactionId, OptText purchaseToken, OptText where) {
    PrintCacheRequest("InAppLog", OrderedJson::array({maxPassedLevel, Text(productId), Text(currencyCode), Text(price),
                                   Text(transactionId), Text(purchaseToken), Text(where)}));
    LogRequests.Enqueue([=] {
        DWHLog::Log()->InAppLog(maxPassedLevel, productId, currencyCode, price, transactionId, purchaseToken, where);
    });
}

void DwhLogCache::LevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) {
    PrintCacheRequest("LevelLog", OrderedJson::array({level, duration, wave, Text(difficulty), static_cast<int>(status)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->LevelLog(level, duration, wave, difficulty, status); });
}

void DwhLogCache::LevelLog(int level, OrvaneTimeSpan duration, int wave, OptText difficulty, LevelStatus status) {
    PrintCacheRequest("LevelLog", OrderedJson::array({level, TimeSpanText(duration), wave, Text(difficulty), static_cast<int>(status)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->LevelLog(level, duration, wave, difficulty, status); });
}

void DwhLogCache::PropertyLog(int maxPassedLevel, OptText name, OptText type) {
    // Not sent through the cache: the property log is not released yet.
    PrintCacheRequest("PropertyLog", OrderedJson::array({maxPassedLevel, Text(name), Text(type)}));
}

void DwhLogCache::ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId,
                              OptText currency, int amount) {
    PrintCacheRequest("ResourceLog", OrderedJson::array({maxPassedLevel, static_cast<int>(flowType), Text(itemType), Text(itemId),
                                      Text(currency), amount}));
    LogRequests.Enqueue(
        [=] { DWHLog::Log()->ResourceLog(maxPassedLevel, flowType, itemType, itemId, currency, amount); });
}

void DwhLogCache::SessionLog(int maxPassedLevel, int sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({maxPassedLevel, sessionTime, Text(gameMod)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->SessionLog(maxPassedLevel, sessionTime, gameMod); });
}

void DwhLogCache::SessionLog(int sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({sessionTime, Text(gameMod)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->SessionLog(sessionTime, gameMod); });
}

void DwhLogCache::SessionLog(int maxPassedLevel, OrvaneTimeSpan sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({maxPassedLevel, TimeSpanText(sessionTime), Text(gameMod)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->SessionLog(maxPassedLevel, sessionTime, gameMod); });
}

void DwhLogCache::SessionLog(OrvaneTimeSpan sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({TimeSpanText(sessionTime), Text(gameMod)}));
    LogRequests.Enqueue([=] { DWHLog::Log()->SessionLog(sessionTime, gameMod); });
}
