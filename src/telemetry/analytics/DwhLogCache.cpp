/*
 * Holds analytics calls until start-up is complete, then replays them into DWHLog. A log call
 * becomes a JSON record in LogRequests (property calls are only printed); a dedicated thread waits
 * for OrvaneMain::InitComplete and then schedules SendCached, which drains the queue. SaveCached
 * stores what is left when the game stops, and the first SendCached of the next run loads it ahead
 * of newer calls. The queue and the loaded flag are shared by all these steps and are reset when
 * the engine stops.
 */
#include "telemetry/analytics/DwhLogCache.h"

#include <atomic>
#include <memory>
#include <vector>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/json/JsonReader.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/OrvaneTimings.h"

namespace {

constexpr auto kCacheColor = OrvaneLogUtils::AnalyticsColor;

// A cached call's text argument as JSON (null when absent), and back.
OrderedJson Arg(const OptText& t) { return t ? OrderedJson(*t) : OrderedJson(nullptr); }
// Anything but a string reads as absent, while an empty string stays a present text, so the two
// remain distinct after a round trip.
OptText Arg(const OrderedJson& j) { return j.is_string() ? OptText(j.get<std::string>()) : std::nullopt; }

// One cached call as data: {"call": name, "args": [...]} (time spans as seconds). The cache
// holds these rather than bare closures, so what is still cached when the app stops can be
// stored and replayed at the next start; the replay reads the same record either way.
struct CachedCall {
    OrderedJson record;

    // Picks the overload by name and reads the arguments by position, so names and positions must
    // match what the log methods below pass to Cache. A missing argument or one of the wrong type
    // throws, and SendCached catches it.
    void operator()() const {
        const std::string call = record.at("call").get<std::string>();
        const OrderedJson& a = record.at("args");
        auto i = [&](std::size_t n) { return a.at(n).get<int>(); };
        auto t = [&](std::size_t n) { return Arg(a.at(n)); };
        auto span = [&](std::size_t n) { return OrvaneTimeSpan(a.at(n).get<double>()); };
        ILog* log = DWHLog::Log();
        // Enums travel as plain integers and are cast back unchecked. Stored records can outlive
        // an update of the game, so call names, argument order and enumerator values have to stay
        // stable.
        if (call == "AdsLog") log->AdsLog(i(0), static_cast<AdType>(i(1)), t(2));
        else if (call == "FunnelLog") log->FunnelLog(i(0), t(1), t(2), i(3));
        else if (call == "InAppLog") log->InAppLog(i(0), t(1), t(2), t(3), t(4), t(5), t(6));
        else if (call == "LevelLog") log->LevelLog(i(0), i(1), i(2), t(3), static_cast<LevelStatus>(i(4)));
        else if (call == "LevelLogSpan") log->LevelLog(i(0), span(1), i(2), t(3), static_cast<LevelStatus>(i(4)));
        else if (call == "ResourceLog") log->ResourceLog(i(0), static_cast<FlowType>(i(1)), t(2), t(3), t(4), i(5));
        else if (call == "SessionLog") log->SessionLog(i(0), i(1), t(2));
        else if (call == "SessionLogShort") log->SessionLog(i(0), t(1));
        else if (call == "SessionLogSpan") log->SessionLog(i(0), span(1), t(2));
        else if (call == "SessionLogSpanShort") log->SessionLog(span(0), t(1));
        else throw std::runtime_error("DwhLogCache: unknown cached call " + call);
    }
};

// The queue holds std::function, but SaveCached can only store a CachedCall. Enqueueing a lambda
// here would still replay, yet it would be skipped at the stop.
void Cache(const char* call, OrderedJson args) {
    OrderedJson record;
    record["call"] = call;
    record["args"] = std::move(args);
    DwhLogCache::LogRequests.Enqueue(CachedCall{std::move(record)});
}

// Set by the first SendCached of a run and cleared at the engine's stop, so that each run looks at
// the stored list once.
std::atomic<bool> g_storedLoaded{false};
std::mutex g_cacheMutex;
DwhLogCache* g_cache = nullptr;  // not destroyed at exit: a kit thread may still reach it

// The cache of a run (its stop action and schedule went with the engine) and the calls it holds
// (a run that quit has stored them): the next engine makes a new cache, which loads what was stored.
HS_CLEAR_AT_STOP([] {
    {
        std::lock_guard lock(g_cacheMutex);
        delete g_cache;
        g_cache = nullptr;
    }
    DwhLogCache::LogRequests.Clear();
    g_storedLoaded = false;
});

}  // namespace

LimitQueue<std::function<void()>> DwhLogCache::LogRequests{100};

// The lock covers both the check and the creation, so threads racing here get the same cache, with
// one stop action and one schedule. The pointer is valid until the engine stops.
DwhLogCache* DwhLogCache::Instance() {
    std::lock_guard lock(g_cacheMutex);
    if (!g_cache) {
        g_cache = new DwhLogCache();  // lives for the engine's run
        OrvaneSceneObjectUtils::OnGameStop("DwhLogCache", 1, &DwhLogCache::SaveCached);
        g_cache->ScheduleSend();
    }
    return g_cache;
}

void DwhLogCache::ScheduleSend() {
    OrvaneThreadUtils::StartDedicatedThread([] {
        // Polls every 100 ms. SleepFor returns false when the game is quitting; the thread then
        // ends without a schedule, and the queued calls are left to SaveCached.
        while (!OrvaneMain::InitComplete)
            if (!OrvaneThreadUtils::SleepFor(std::chrono::milliseconds(100))) return;
        OrvaneThreadUtils::Schedule(&DwhLogCache::SendCached, OrvaneTimings::DeliveryPeriod());
    });
}

void DwhLogCache::PrintCacheRequest(const std::string& function, const OrderedJson& args) {
    OrvaneLogUtils::Info("DwhLogCache => " + function + " " + OrvaneDump(args), kCacheColor);
}

void DwhLogCache::SaveCached() {
    OrderedJson records = OrderedJson::array();
    // The loop ends at the first empty take. target gives null for a callable of another type,
    // which is taken off the queue but not stored.
    while (auto action = LogRequests.Dequeue())
        if (const auto* call = action->target<CachedCall>()) records.push_back(call->record);
    // With no records the key is not written, so text already stored there stays as it is.
    if (records.empty()) return;
    OrvanePlayerPrefUtils::Save<std::string>(CachedListKey, OrvaneDump(records));
    OrvaneLogUtils::Info("Unsent cached requests Save success : " + std::to_string(records.size()) + " requests", kCacheColor);
}

// Puts the stored calls in front by emptying the queue and refilling it: with A, B stored and C, D
// queued, the result is A, B, C, D.
void DwhLogCache::LoadCached() {
    const std::string text = OrvanePlayerPrefUtils::GetOrDefault<std::string>(CachedListKey, "");
    if (text.empty()) return;
    std::vector<std::function<void()>> later;
    while (auto action = LogRequests.Dequeue()) later.push_back(std::move(*action));
    try {
        // Stored calls are older than those cached in this run: they go first.
        for (auto& record : engine::ReadOrderedJson(text, CachedListKey)) LogRequests.Enqueue(CachedCall{record});
    } catch (const std::exception& e) {
        // Unreadable text is only logged: the calls set aside are still put back below, and
        // SendCached then deletes the text, so it is not tried again at the next start.
        OrvaneLogUtils::Error(e, kCacheColor);
    }
    for (auto& action : later) LogRequests.Enqueue(std::move(action));
}

void DwhLogCache::SendCached() {
    // The stored calls leave the store only once they are replayed into the facade's queue,
    // whose running copy keeps them from then on: a game killed in between loses none.
    const bool loadedNow = !g_storedLoaded.exchange(true);
    // exchange returns the old value, so just one pass per run sees loadedNow as true, even if two
    // overlap. That same pass deletes the stored list at the end.
    if (loadedNow) LoadCached();
    if (!LogRequests.IsEmpty())
        OrvaneLogUtils::Info(std::to_string(LogRequests.Count()) + " requests is waiting in the cache", kCacheColor);
    // Another thread, such as one in SaveCached, can empty the queue between the check and the
    // take. Three such misses, counted over the whole pass, end it instead of letting it spin.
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
            // A record that cannot be decoded is logged and dropped, and the calls behind it still
            // go out.
            OrvaneLogUtils::Error(e, kCacheColor);
        }
    }
    // Later passes leave the key alone, so they cannot remove a list that SaveCached has written
    // at the stop.
    if (loadedNow && OrvanePlayerPrefUtils::HasKey(CachedListKey)) OrvanePlayerPrefUtils::Delete(CachedListKey);
}

void DwhLogCache::AdsLog(int maxPassedLevel, AdType type, OptText adWhere) {
    PrintCacheRequest("AdsLog", OrderedJson::array({maxPassedLevel, static_cast<int>(type), Arg(adWhere)}));
    Cache("AdsLog", OrderedJson::array({maxPassedLevel, static_cast<int>(type), Arg(adWhere)}));
}

void DwhLogCache::FunnelLog(int maxPassedLevel, OptText funnelName, OptText action, int priority) {
    PrintCacheRequest("FunnelLog", OrderedJson::array({maxPassedLevel, Arg(funnelName), Arg(action), priority}));
    Cache("FunnelLog", OrderedJson::array({maxPassedLevel, Arg(funnelName), Arg(action), priority}));
}

// The price stays text from call to replay, so no digits are lost to a number conversion. Each of
// the six texts may be null.
void DwhLogCache::InAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                           OptText transactionId, OptText purchaseToken, OptText where) {
    PrintCacheRequest("InAppLog", OrderedJson::array({maxPassedLevel, Arg(productId), Arg(currencyCode), Arg(price),
                                   Arg(transactionId), Arg(purchaseToken), Arg(where)}));
    Cache("InAppLog", OrderedJson::array({maxPassedLevel, Arg(productId), Arg(currencyCode), Arg(price),
                                          Arg(transactionId), Arg(purchaseToken), Arg(where)}));
}

void DwhLogCache::LevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) {
    PrintCacheRequest("LevelLog", OrderedJson::array({level, duration, wave, Arg(difficulty), static_cast<int>(status)}));
    Cache("LevelLog", OrderedJson::array({level, duration, wave, Arg(difficulty), static_cast<int>(status)}));
}

void DwhLogCache::LevelLog(int level, OrvaneTimeSpan duration, int wave, OptText difficulty, LevelStatus status) {
    PrintCacheRequest("LevelLog", OrderedJson::array({level, TimeSpanText(duration), wave, Arg(difficulty), static_cast<int>(status)}));
    // The log shows the span as text, but the record keeps seconds under a name of its own. A span
    // of 90.5 s is stored as 90.5 and rebuilt by span(1); DWHLog reduces it to whole seconds only
    // at replay.
    Cache("LevelLogSpan", OrderedJson::array({level, duration.count(), wave, Arg(difficulty), static_cast<int>(status)}));
}

void DwhLogCache::PropertyLog(int maxPassedLevel, OptText name, OptText type) {
    // Not sent through the cache: the property log is not released yet.
    PrintCacheRequest("PropertyLog", OrderedJson::array({maxPassedLevel, Arg(name), Arg(type)}));
}

void DwhLogCache::ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId,
                              OptText currency, int amount) {
    PrintCacheRequest("ResourceLog", OrderedJson::array({maxPassedLevel, static_cast<int>(flowType), Arg(itemType), Arg(itemId),
                                      Arg(currency), amount}));
    // On replay DWHLog passes the amount to ResourceCounter instead of queueing a message for this
    // call.
    Cache("ResourceLog", OrderedJson::array({maxPassedLevel, static_cast<int>(flowType), Arg(itemType), Arg(itemId),
                                             Arg(currency), amount}));
}

void DwhLogCache::SessionLog(int maxPassedLevel, int sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({maxPassedLevel, sessionTime, Arg(gameMod)}));
    Cache("SessionLog", OrderedJson::array({maxPassedLevel, sessionTime, Arg(gameMod)}));
}

void DwhLogCache::SessionLog(int sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({sessionTime, Arg(gameMod)}));
    // The short form needs its own name: under "SessionLog", the arguments [30, "x"] would make
    // i(1) read the text as a number and throw. DWHLog supplies level 0 on replay.
    Cache("SessionLogShort", OrderedJson::array({sessionTime, Arg(gameMod)}));
}

void DwhLogCache::SessionLog(int maxPassedLevel, OrvaneTimeSpan sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({maxPassedLevel, TimeSpanText(sessionTime), Arg(gameMod)}));
    // Stored as "SessionLog", a span of 90.5 s would be read by i(1) as 90; the separate name
    // keeps the fraction until DWHLog converts it.
    Cache("SessionLogSpan", OrderedJson::array({maxPassedLevel, sessionTime.count(), Arg(gameMod)}));
}

void DwhLogCache::SessionLog(OrvaneTimeSpan sessionTime, OptText gameMod) {
    PrintCacheRequest("SessionLog", OrderedJson::array({TimeSpanText(sessionTime), Arg(gameMod)}));
    // The span is the first argument here, so replay reads span(0) and then t(1).
    Cache("SessionLogSpanShort", OrderedJson::array({sessionTime.count(), Arg(gameMod)}));
}
