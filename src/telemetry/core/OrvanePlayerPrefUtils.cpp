/*
 * Keeps a memory cache and the engine's preference store in step, and lets worker threads use both
 * by way of the main thread. A lookup first makes sure the key is in the cache and then reads the
 * cache alone; saves and deletes change the store first, then the cache. On a worker, each of
 * these becomes a request in a queue, and the worker waits until the component's Update, or
 * SavePref, has drained it. Init attaches that component, so it has to run before workers can be
 * served every frame.
 */
#include "telemetry/core/OrvanePlayerPrefUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "telemetry/core/OrvaneFreezePreventor.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"

namespace {

constexpr auto kPrefsColor = OrvaneLogUtils::CoreColor;

// The two mutexes are never held together, so they need no locking order. Keep it that way: no
// store call or callback runs under either of them.
struct PrefState {
    std::mutex cacheMutex;
    // key -> stored JSON text, or empty: looked up and nothing stored.
    std::unordered_map<std::string, std::optional<std::string>> cache;
    std::mutex queueMutex;
    std::deque<std::shared_ptr<DataRequest>> requestQueue;
};

// Allocated once and never freed, so a thread that is still running while static objects are
// destroyed finds valid mutexes.
PrefState& P() {
    static PrefState* p = new PrefState();
    return *p;
}

// The cache mirrors the preference store of the engine's run, and its hand-offs wait for that
// run's main thread: the next engine starts without either (the instance goes with its object).
HS_CLEAR_AT_STOP([] {
    {
        std::lock_guard lock(P().cacheMutex);
        P().cache.clear();
    }
    std::lock_guard lock(P().queueMutex);
    P().requestQueue.clear();
});

// Two 64-bit numbers fill the 8-4-4-4-12 digit groups: a gives 32, 16 and 16 bits, b gives 16 and
// 48. That is 36 characters plus the terminator, within the 40 of the buffer. One generator per
// thread makes a lock needless.
std::string NewGuid() {
    thread_local std::mt19937_64 gen{std::random_device{}()};
    const std::uint64_t a = gen(), b = gen();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return buf;
}

// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative char values, which UTF-8 bytes can be.
bool BlankText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Holds the lock for the removal only, so the request is carried out unlocked and workers can go
// on queueing. Null means the queue is empty.
std::shared_ptr<DataRequest> PopRequest() {
    std::lock_guard lock(P().queueMutex);
    if (P().requestQueue.empty()) return nullptr;
    auto r = std::move(P().requestQueue.front());
    P().requestQueue.pop_front();
    return r;
}

}  // namespace

DataRequest::DataRequest(std::string key, std::string value, ::Request request, std::function<void()> callBack)
    : Id(NewGuid()), Key(std::move(key)), Value(std::move(value)), Request(request), CallBack(std::move(callBack)) {}

void OrvanePlayerPrefUtils::SaveAtMainThread(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(OrvanePropertiesPrefix + key, value);
    std::lock_guard lock(P().cacheMutex);
    P().cache[key] = value;
}

// An empty string from the store is taken as "nothing stored" and cached as nullopt, so later
// lookups of a missing key do not go back to the store.
void OrvanePlayerPrefUtils::GetAtMainThread(const std::string& key) {
    std::string text = engine::PlayerPrefs::GetString(OrvanePropertiesPrefix + key, "");
    std::lock_guard lock(P().cacheMutex);
    if (text.empty())
        P().cache[key] = std::nullopt;
    else
        P().cache[key] = std::move(text);
}

// The entry is erased, not set to nullopt, so the next HasKey asks the store again.
void OrvanePlayerPrefUtils::DeleteAtMainThread(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(OrvanePropertiesPrefix + key);
    std::lock_guard lock(P().cacheMutex);
    P().cache.erase(key);
}

void OrvanePlayerPrefUtils::HandOff(const std::string& key, const std::string& value, ::Request request,
                                    const char* label) {
    // Shared with the callback because the wait can end by exception while the request is still
    // queued. The callback then sets a flag that still exists, though this function has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto r = std::make_shared<DataRequest>(key, value, request, [done] { *done = true; });
    {
        std::lock_guard lock(P().queueMutex);
        P().requestQueue.push_back(std::move(r));
    }
    OrvaneFreezePreventor::Wait([&done] { return done->load(); }, label, 10);
}

void OrvanePlayerPrefUtils::SynchronizePrefAndCache() {
    // First in, first out: a save queued before a read of the same key is visible to that read.
    // The loop also takes requests that arrive while it runs.
    while (auto r = PopRequest()) {
        switch (r->Request) {
            case Request::Save: SaveAtMainThread(r->Key, r->Value); break;
            case Request::Get: GetAtMainThread(r->Key); break;
            case Request::Delete: DeleteAtMainThread(r->Key); break;
        }
        // Called only after store and cache are updated, because it releases the waiting worker,
        // which then reads the cache.
        if (r->CallBack) r->CallBack();
    }
}

// Returns nullopt both for a key not looked up yet and for one known to be missing; HasKey tells
// these apart by counting the entry itself.
std::optional<std::string> OrvanePlayerPrefUtils::CachedText(const std::string& key) {
    std::lock_guard lock(P().cacheMutex);
    auto it = P().cache.find(key);
    if (it == P().cache.end()) return std::nullopt;
    return it->second;
}

bool OrvanePlayerPrefUtils::HasKey(const std::string& key) {
    bool cached;
    {
        // The lock ends with this block because GetAtMainThread takes the same non-recursive
        // mutex.
        std::lock_guard lock(P().cacheMutex);
        cached = P().cache.count(key) != 0;
    }
    if (!cached) {
        if (OrvaneSceneObjectUtils::IsMainThread())
            GetAtMainThread(key);
        else
            HandOff(key, {}, Request::Get, "Orvane Player Pref loading");
    }
    auto text = CachedText(key);
    // A stored text of two spaces therefore counts as absent, while the JSON text "" with its
    // quotes counts as present.
    return text && !BlankText(*text);
}

void OrvanePlayerPrefUtils::SaveText(const std::string& key, const std::string& json) {
    if (OrvaneSceneObjectUtils::IsMainThread())
        SaveAtMainThread(key, json);
    else
        HandOff(key, json, Request::Save, "Orvane Player Pref saving");
}

void OrvanePlayerPrefUtils::Delete(const std::string& key) {
    if (OrvaneSceneObjectUtils::IsMainThread())
        DeleteAtMainThread(key);
    else
        HandOff(key, {}, Request::Delete, "Orvane Player Pref deleting");
}

void OrvanePlayerPrefUtils::SavePref() {
    // Gives the kit's workers a moment to queue their last writes: until none has a job left,
    // at most 100 ms. (A fixed wait cost every stop its full 100 ms, each lab game's too.)
    OrvaneThreadUtils::WaitForIdle(std::chrono::milliseconds(100));
    // Has to come before the store is written to disk, or the queued saves would miss this write.
    // It also releases workers that were waiting in HandOff while this thread was held in the wait
    // above.
    SynchronizePrefAndCache();
    engine::PlayerPrefs::Save();
}

void OrvanePlayerPrefUtils::ClearCache() {
    std::lock_guard lock(P().cacheMutex);
    P().cache.clear();
}

int OrvanePlayerPrefUtils::PendingRequests() {
    std::lock_guard lock(P().queueMutex);
    return static_cast<int>(P().requestQueue.size());
}

// The component is added in a later frame on the main thread, and only if the object has none, so
// a repeated Init adds no second one.
void OrvanePlayerPrefUtils::Init() {
    OrvaneSceneObjectUtils::Trigger([] {
        engine::GameObject* go = OrvaneSceneObjectUtils::SceneObject();
        if (go && !go->GetComponent<OrvanePlayerPrefUtils>()) go->AddComponent<OrvanePlayerPrefUtils>();
    });
}

void OrvanePlayerPrefUtils::Awake() {
    try {
        OrvanePlayerPrefUtils* expected = nullptr;
        // The first component to get here becomes the instance. A duplicate leaves below without
        // registering anything and is destroyed by its first Update.
        _instance.compare_exchange_strong(expected, this);
        if (_instance.load() != this) return;
        engine::SceneManager::DontDestroyOnLoad(gameObject());
        // Stop actions run in ascending priority, so 99 places the final write after actions with
        // lower numbers, whose saves it then includes.
        OrvaneSceneObjectUtils::OnGameStop("OrvanePlayerPrefUtils", 99, &OrvanePlayerPrefUtils::SavePref);
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kPrefsColor);
    }
}

void OrvanePlayerPrefUtils::Update() {
    try {
        if (_instance.load() != this) {
            Destroy(this);
            return;
        }
        SynchronizePrefAndCache();
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kPrefsColor);
    }
}

void OrvanePlayerPrefUtils::OnDestroy() {
    OrvanePlayerPrefUtils* self = this;
    // Clears the pointer only if it is this component's own, so the end of a duplicate leaves the
    // active instance in place.
    _instance.compare_exchange_strong(self, nullptr);
}
