#include "telemetry/analytics/DWHLog.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

#include "telemetry/analytics/DwhMessage.h"
#include "telemetry/analytics/ResourceCounter.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvaneNetUtils.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/OrvaneTimings.h"
#include "telemetry/core/ThreadException.h"

namespace {

constexpr auto kDwhColor = OrvaneLogUtils::AnalyticsColor;

std::mutex& InstanceMutex() {
    static std::mutex m;
    return m;
}
// The slot is allocated once and never freed, so the logger is not destroyed with the other
// statics while a background job or a late call may still use it. Access it only with
// InstanceMutex held.
std::unique_ptr<DWHLog>& InstanceSlot() {
    static auto* slot = new std::unique_ptr<DWHLog>();
    return *slot;
}

// The envelope a flusher has taken from the waiting queue and is sending: still unsent, so
// still in the running copy.
std::mutex& InFlightMutex() {
    static std::mutex m;
    return m;
}
std::optional<DataWrapper>& InFlight() {
    static std::optional<DataWrapper> envelope;
    return envelope;
}
// The logger of a run (its stop action and schedule went with the engine) and its queues (a run
// that quit has stored them): the next engine makes a new logger, which loads what was stored.
HS_CLEAR_AT_STOP([] {
    {
        std::lock_guard lock(InstanceMutex());
        InstanceSlot().reset();
    }
    DWHLog::WaitingQueue.Clear();
    DWHLog::NoWaitingQueue.Clear();
    {
        std::lock_guard lock(InFlightMutex());
        InFlight().reset();
    }
});

template <class M, class... Args>
void Queue(LimitQueue<DataWrapper>& queue, Args&&... args) {
    M message(std::forward<Args>(args)...);
    queue.Enqueue(message.Wrap());
    if (&queue == &DWHLog::WaitingQueue) DWHLog::KeepQueue();
}

// Main thread: the running copy is the envelope in flight and the queue, head first, at most
// as many as a save keeps.
void WriteKeptQueue() {
    std::vector<DataWrapper> envelopes;
    {
        std::lock_guard lock(InFlightMutex());
        if (InFlight()) envelopes.push_back(*InFlight());
    }
    for (DataWrapper& envelope : DWHLog::WaitingQueue.ToListInstance()) envelopes.push_back(std::move(envelope));
    if (envelopes.size() > 101) envelopes.resize(101);
    for (std::size_t i = 0; i < envelopes.size(); ++i)
        OrvanePlayerPrefUtils::Save<DataWrapper>(DWHLog::KeptRequestListPrefix + std::to_string(i), envelopes[i]);
    OrvanePlayerPrefUtils::Save<std::int32_t>(DWHLog::KeptRequestSizeKey, static_cast<std::int32_t>(envelopes.size()));
}

}  // namespace

// Both queues are static, so the flush jobs and the stop and continue actions reach them without a
// logger instance. SaveRequest stores this one only.
LimitQueue<DataWrapper> DWHLog::WaitingQueue{100};
LimitQueue<DataWrapper> DWHLog::NoWaitingQueue{100};

ILog* DWHLog::Log() {
    if (!OrvaneMain::InitComplete)
        OrvaneLogUtils::Error(
            "Orvane SDK initialization incomplete, please check the value of OrvaneMain.InitComplete before calling!!!",
            kDwhColor);
    std::lock_guard lock(InstanceMutex());
    if (!InstanceSlot()) InstanceSlot() = std::make_unique<DWHLog>();
    return InstanceSlot().get();
}

DWHLog::DWHLog() {
    // Made off the main thread, the reload goes to the main thread at once rather than
    // holding the logger's creation (and any main-thread caller waiting for it) on hand-offs.
    if (WaitingQueue.IsEmpty()) {
        // If the thread check itself throws, onMain stays true and LoadRequests runs right here;
        // its own ThreadException handler then passes the work to the main thread.
        bool onMain = true;
        try {
            onMain = OrvaneSceneObjectUtils::IsMainThread();
        } catch (const ThreadException&) {
        }
        if (onMain)
            LoadRequests();
        else
            OrvaneSceneObjectUtils::Trigger(&DWHLog::LoadRequests);
    }
    // Stop empties the waiting queue into the preferences and continue reads it back, so the two
    // actions must stay a pair that uses the same keys.
    OrvaneSceneObjectUtils::OnGameStop("DWHLog", 2, &DWHLog::SaveRequest);
    OrvaneSceneObjectUtils::OnGameContinue("DWHLog", 0, &DWHLog::LoadRequests);
    SendSchedule();
}

void DWHLog::Guarded(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const DwhMessageException& e) {
        OrvaneLogUtils::Warning(e, kDwhColor);
    } catch (const ThreadException& e) {
        OrvaneLogUtils::Warning(e, kDwhColor);
        OrvaneSceneObjectUtils::Trigger([operation] { Guarded(operation); });
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kDwhColor);
    }
}

void DWHLog::AdsLog(int maxPassedLevel, AdType type, OptText adWhere) {
    Guarded([=] { Queue<DwhAdsLog>(WaitingQueue, maxPassedLevel, type, adWhere); });
}

// The message constructor takes the level last, whereas this interface takes it first, so the
// arguments change order here.
void DWHLog::FunnelLog(int maxPassedLevel, OptText funnelName, OptText action, int priority) {
    Guarded([=] { Queue<DwhFunnelLog>(WaitingQueue, funnelName, action, priority, maxPassedLevel); });
}

void DWHLog::InAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                      OptText transactionId, OptText purchaseToken, OptText where) {
    Guarded([=] {
        Queue<DwhInAppLog>(WaitingQueue, maxPassedLevel, productId, currencyCode, price, transactionId, purchaseToken,
                           where);
    });
}

void DWHLog::LevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) {
    Guarded([=] { Queue<DwhLevelLog>(WaitingQueue, level, duration, wave, difficulty, status); });
}

void DWHLog::LevelLog(int level, OrvaneTimeSpan duration, int wave, OptText difficulty, LevelStatus status) {
    LevelLog(level, WholeSeconds(duration), wave, std::move(difficulty), status);
}

// The level is accepted for the interface only; a property message has no level field.
void DWHLog::PropertyLog(int maxPassedLevel, OptText name, OptText type) {
    (void)maxPassedLevel;
    Guarded([=] { Queue<DwhPropertyLog>(WaitingQueue, name, type); });
}

void DWHLog::ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId, OptText currency,
                         int amount) {
    // No message is queued here. The amounts go to ResourceCounter, and the message form is queued
    // by InternalLogManager::ResourceLog.
    Guarded([=] {
        ResourceCounter::Instance()->Summarize(maxPassedLevel, flowType, itemType, itemId, currency, amount);
    });
}

void DWHLog::SessionLog(int maxPassedLevel, int sessionTime, OptText gameMod) {
    Guarded([=] { Queue<DwhSessionLog>(WaitingQueue, maxPassedLevel, sessionTime, gameMod); });
}

// Without a level argument the session is reported with level 0.
void DWHLog::SessionLog(int sessionTime, OptText gameMod) { SessionLog(0, sessionTime, std::move(gameMod)); }

void DWHLog::SessionLog(int maxPassedLevel, OrvaneTimeSpan sessionTime, OptText gameMod) {
    SessionLog(maxPassedLevel, WholeSeconds(sessionTime), std::move(gameMod));
}

void DWHLog::SessionLog(OrvaneTimeSpan sessionTime, OptText gameMod) {
    SessionLog(0, WholeSeconds(sessionTime), std::move(gameMod));
}

// --- Internal operations of the counters ---

void DWHLog::InternalLogManager::CheckInstance() { DWHLog::Log(); }

void DWHLog::InternalLogManager::RetentionLog(int day, const OrvaneDateTime& localDate) {
    // The lambda captures this, so the counter object must still exist if Guarded repeats the
    // operation later on the main thread.
    Guarded([this, day, localDate] {
        // Makes sure the logger exists, because its constructor starts the jobs that empty the
        // queue.
        CheckInstance();
        Queue<DwhRetentionLog>(WaitingQueue, day, localDate);
    });
}

void DWHLog::InternalLogManager::RetentionLog(std::int64_t day, const OrvaneDateTime& localDate) {
    RetentionLog(static_cast<int>(day), localDate);
}

void DWHLog::InternalLogManager::ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId,
                                             OptText currency, int amount) {
    Guarded([=, this] {
        CheckInstance();
        Queue<DwhResourceLog>(NoWaitingQueue, maxPassedLevel, flowType, itemType, itemId, currency, amount);
    });
}

// --- Delivery ---

void DWHLog::SendSchedule() {
    OrvaneThreadUtils::Execute([] {
        if (!OrvaneThreadUtils::SleepFor(OrvaneTimings::FirstDelivery())) return;
        OrvaneThreadUtils::Schedule(&DWHLog::FlushWaitQueue, OrvaneTimings::DeliveryPeriod());
        OrvaneThreadUtils::Schedule(&DWHLog::FlushNoWaitQueue, OrvaneTimings::DeliveryPeriod());
    });
}

void DWHLog::FlushWaitQueue() {
    if (!WaitingQueue.IsEmpty())
        OrvaneLogUtils::Info(std::to_string(WaitingQueue.Count()) + " requests is waiting in the main execute queue",
                             kDwhColor);
    int failures = 0;
    while (!WaitingQueue.IsEmpty() && failures <= 2) {
        if (auto envelope = WaitingQueue.Dequeue()) {
            bool failed = false;
            {
                std::lock_guard lock(InFlightMutex());
                InFlight() = *envelope;
            }
            try {
                envelope->Send();
                failures = 0;
            } catch (const OrvaneHttpException& e) {
                ++failures;
                failed = true;
                OrvaneLogUtils::Error(e, kDwhColor);
            } catch (const std::exception&) {
                ++failures;
                failed = true;
                OrvaneLogUtils::Error("Sending message to server fail count " + std::to_string(failures), kDwhColor);
            }
            if (failed) {
                envelope->OnSendFail();
                if (envelope->IsLegal()) WaitingQueue.Enqueue(std::move(*envelope));
            }
            {
                std::lock_guard lock(InFlightMutex());
                InFlight().reset();
            }
            KeepQueue();
        }
        if (!OrvaneThreadUtils::SleepFor(std::chrono::milliseconds(200))) return;  // quitting
    }
    if (failures >= 3) OrvaneLogUtils::Warning("The connection to server is unstable", kDwhColor);
}

void DWHLog::FlushNoWaitQueue() {
    while (!NoWaitingQueue.IsEmpty()) {
        auto envelope = NoWaitingQueue.Dequeue();
        if (!envelope) break;
        try {
            envelope->Send();
        } catch (const std::exception& e) {
            OrvaneLogUtils::Error(e, kDwhColor);
        }
    }
}

void DWHLog::SaveRequest() {
    std::lock_guard lock(WaitingQueue.SyncRoot());
    OrvanePlayerPrefUtils::Delete(CachedRequestSizeKey);
    int saved = 0;
    // Only envelopes actually written are counted, so the stored size always matches them
    // even when a flusher takes one from the queue meanwhile.
    while (saved < 100) {
        auto envelope = WaitingQueue.Dequeue();
        if (!envelope) break;
        OrvanePlayerPrefUtils::Save<DataWrapper>(CachedRequestListPrefix + std::to_string(saved), *envelope);
        ++saved;
    }
    OrvanePlayerPrefUtils::Save<std::int32_t>(CachedRequestSizeKey, saved);
    OrvaneLogUtils::Info("Unsent requests Save success : " + std::to_string(saved) + " requests", kDwhColor);
    KeepQueue();  // what the save left in memory, if anything
}

void DWHLog::KeepQueue() {
    bool onMain = false;
    try {
        onMain = OrvaneSceneObjectUtils::IsMainThread();
    } catch (const ThreadException&) {
    }
    try {
        if (onMain)
            WriteKeptQueue();
        else
            // A main thread that does not answer (quitting, or busy) leaves the request queued;
            // the copy is rewritten at the next change, and the save at the stop keeps all.
            OrvaneSceneObjectUtils::TriggerSync(&WriteKeptQueue, [](std::exception_ptr) {});
    } catch (const std::exception& e) {
        OrvaneLogUtils::Warning(e, kDwhColor);
    }
}

void DWHLog::LoadRequests() {
    try {
        auto load = [](const char* prefix) {
            return [prefix](std::int32_t size) {
                for (int i = 0; i < size; ++i)
                    OrvanePlayerPrefUtils::ComputeIfPresent<DataWrapper>(
                        prefix + std::to_string(i), [](DataWrapper envelope) { WaitingQueue.Enqueue(std::move(envelope)); });
                OrvaneLogUtils::Info("Unsent requests load success : " + std::to_string(size) + " requests", kDwhColor);
            };
        };
        // The saved queue of a game that stopped; without one, the running copy of a game that
        // was killed (its envelopes were never saved).
        if (OrvanePlayerPrefUtils::HasKey(CachedRequestSizeKey))
            OrvanePlayerPrefUtils::ComputeIfPresent<std::int32_t>(CachedRequestSizeKey, load(CachedRequestListPrefix));
        else
            OrvanePlayerPrefUtils::ComputeIfPresent<std::int32_t>(KeptRequestSizeKey, load(KeptRequestListPrefix));
        // The loaded envelopes are in the running copy before the saved size goes, so they are
        // on disk whenever the game is killed.
        KeepQueue();
        OrvanePlayerPrefUtils::Delete(CachedRequestSizeKey);
    } catch (const ThreadException& e) {
        OrvaneLogUtils::Warning(e, kDwhColor);
        OrvaneSceneObjectUtils::Trigger(&DWHLog::LoadRequests);
    }
}
