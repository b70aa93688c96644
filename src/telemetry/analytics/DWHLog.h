#pragma once
// The one entry point for analytics events. Each call builds, validates and wraps a message
// and queues it; two scheduled jobs deliver the queues once a second. Invalid input becomes a
// warning; a preference hand-off that timed out repeats the call on the main thread. The
// unsent waiting queue is persisted when the game stops and reloaded when it continues.

#include <functional>
#include <memory>

#include "telemetry/analytics/DataWrapper.h"
#include "telemetry/analytics/DwhTypes.h"
#include "telemetry/analytics/ILog.h"
#include "telemetry/core/LimitQueue.h"
#include "telemetry/core/OrvaneDateTime.h"

class DWHLog final : public ILog {
public:
    static constexpr const char* CachedRequestListPrefix = "Request_Queue_";
    static constexpr const char* CachedRequestSizeKey = "Request_Queue_size";
    // A running copy of the unsent waiting queue (and the envelope being sent), rewritten on the
    // main thread whenever the queue changes, so that a killed game loses no envelope: the
    // next start loads it when no saved queue is there. It never touches the saved queue's keys.
    static constexpr const char* KeptRequestListPrefix = "Request_Queue_kept_";
    static constexpr const char* KeptRequestSizeKey = "Request_Queue_kept_size";

    static LimitQueue<DataWrapper> WaitingQueue;
    static LimitQueue<DataWrapper> NoWaitingQueue;

    // The logger; logs an error first when start-up is not complete (check
    // OrvaneMain::InitComplete before calling).
    static ILog* Log();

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

    // Delivery.
    void SendSchedule();
    static void FlushWaitQueue();
    static void FlushNoWaitQueue();
    static void SaveRequest();
    static void LoadRequests();
    // Rewrites the running copy from the queue; from any thread (a worker hands it to the main
    // thread and waits). Never throws.
    static void KeepQueue();

    // Base of the kit's own counters: retention and summed-resource messages.
    class InternalLogManager {
    public:
        virtual ~InternalLogManager() = default;
        void RetentionLog(int day, const OrvaneDateTime& localDate);
        void RetentionLog(std::int64_t day, const OrvaneDateTime& localDate);
        void ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId, OptText currency,
                         int amount);
        void CheckInstance();
    };

    // Runs one facade operation: validation failures become warnings, a timed-out hand-off
    // is retried on the main thread, anything else is logged; nothing reaches the caller.
    static void Guarded(const std::function<void()>& operation);

    DWHLog();
};
