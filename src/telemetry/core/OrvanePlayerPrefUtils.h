#pragma once
// The kit's own key-value store over the engine's preference store, usable from any thread.
// Values are JSON texts under "Orvane_SDK_" + key, held in a memory cache; a worker's reads
// and writes become requests the main thread carries out every frame while the worker waits
// (about a second, then ThreadException). On the main thread everything runs inline.

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "telemetry/core/IOrvaneInit.h"
#include "telemetry/core/OrvaneJson.h"
#include "telemetry/core/OrvaneLogUtils.h"

enum class Request { Save = 0, Get = 1, Delete = 2 };

// One main-thread request; equal when the ids are.
struct DataRequest {
    DataRequest(std::string key, std::string value, Request request, std::function<void()> callBack);
    std::string Id;  // random GUID
    std::string Key;
    std::string Value;
    ::Request Request;
    std::function<void()> CallBack;
    bool operator==(const DataRequest& o) const { return Id == o.Id; }
};

class OrvanePlayerPrefUtils : public engine::Component, public IOrvaneInit {
public:
    static constexpr const char* OrvanePropertiesPrefix = "Orvane_SDK_";

    // A non-blank value is stored under `key`.
    static bool HasKey(const std::string& key);
    static void Delete(const std::string& key);
    // Carries out pending requests and writes the engine's store to disk.
    static void SavePref();
    // Carries out every queued request (main thread).
    static void SynchronizePrefAndCache();

    template <class T>
    static void Save(const std::string& key, const T& value) {
        SaveText(key, OrvaneJson<T>::Write(value));
    }
    template <class T>
    static T GetOrDefault(const std::string& key, const T& defaultValue) {
        if (!HasKey(key)) return defaultValue;
        if (auto v = TryParse<T>(key)) return *v;
        Delete(key);
        return defaultValue;
    }
    template <class T>
    static T GetOrSet(const std::string& key, const T& valueIfNotExist) {
        if (HasKey(key))
            if (auto v = TryParse<T>(key)) return *v;
        Save(key, valueIfNotExist);
        return valueIfNotExist;
    }
    template <class T>
    static void ComputeIfPresent(const std::string& key, const std::function<void(T)>& computation) {
        if (!HasKey(key) || !computation) return;
        if (auto v = TryParse<T>(key))
            computation(std::move(*v));
        else
            Delete(key);
    }
    static void ComputeIfAbsent(const std::string& key, const std::function<void()>& computation) {
        if (!HasKey(key) && computation) computation();
    }
    template <class T>
    static void Compute(const std::string& key, const std::function<void(T)>& ifExist,
                        const std::function<void()>& ifAbsent) {
        if (HasKey(key)) {
            if (!ifExist) return;
            if (auto v = TryParse<T>(key)) {
                ifExist(std::move(*v));
                return;
            }
            Delete(key);
        }
        if (ifAbsent) ifAbsent();
    }

    // Drops the cache (tests that change the engine store behind the kit's back).
    static void ClearCache();
    static int PendingRequests();

    // IOrvaneInit
    void Init() override;
    int GetPriority() override { return -3; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void SaveText(const std::string& key, const std::string& json);
    static std::optional<std::string> CachedText(const std::string& key);
    template <class T>
    static std::optional<T> TryParse(const std::string& key) {
        try {
            auto text = CachedText(key);
            if (!text) throw std::runtime_error("No value stored under " + key);
            return OrvaneJson<T>::Read(*text);
        } catch (const std::exception& e) {
            OrvaneLogUtils::Error(e, OrvaneLogUtils::CoreColor);
            return std::nullopt;
        }
    }
    static void HandOff(const std::string& key, const std::string& value, ::Request request, const char* label);
    static void SaveAtMainThread(const std::string& key, const std::string& value);
    static void GetAtMainThread(const std::string& key);
    static void DeleteAtMainThread(const std::string& key);

    static inline std::atomic<OrvanePlayerPrefUtils*> _instance{nullptr};
};
