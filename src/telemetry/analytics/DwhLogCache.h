#pragma once
// Accepts log calls while the kit is still starting and replays them through DWHLog once
// start-up is complete (and about a second after any later call).

#include <functional>
#include <string>

#include "telemetry/analytics/ILog.h"
#include "telemetry/core/LimitQueue.h"
#include "telemetry/core/OrvaneJson.h"

class DwhLogCache final : public ILog {
public:
    static LimitQueue<std::function<void()>> LogRequests;

    static DwhLogCache* Instance();

    void AdsLog(int maxPassedLevel, AdType type, OptText adWhere) override;
    void FunnelLog(int maxPassedLevel, OptText funnelName, OptText action, int priority) override;
    void InAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price, OptText transactionId,
                  OptText purchaseToken, OptText where) override;
    void LevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) override;
    void LevelLog(int level, OrvaneTimeSpan duration, int wave, OptText difficulty, LevelStatus status) override;
    void PropertyLog(int maxPassedLevel, OptText name, OptText type) override;
    void ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId, OptText currency,
                     int amount) override;
    void SessionLog(int maxPassedLevel, int sessionTime, OptText gameMod) override;
    void SessionLog(int sessionTime, OptText gameMod) override;
    void SessionLog(int maxPassedLevel, OrvaneTimeSpan sessionTime, OptText gameMod) override;
    void SessionLog(OrvaneTimeSpan sessionTime, OptText gameMod) override;

    // Waits on a kit thread for start-up to complete, then schedules the replay.
    void ScheduleSend();
    // Logs "DwhLogCache => " + the operation's name + " " + its arguments as a JSON array.
    static void PrintCacheRequest(const std::string& function, const OrderedJson& args);
    // The replay job: runs the cached calls (first those stored by the last run's stop).
    static void SendCached();
    // Stop action: calls still cached (start-up never completed, or the replay had not run
    // yet) are stored under CachedListKey and replayed after the next start-up.
    static void SaveCached();
    static void LoadCached();
    static constexpr const char* CachedListKey = "Request_Cache";
};
