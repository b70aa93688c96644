#pragma once
// One component T for the whole program, kept across scene loads: an existing T in the
// scene, or else a new one attached to the kit object. Reachable from any thread.

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"

namespace orvane_detail {
// Any live T in the loaded scenes, or nullptr (main thread).
template <class T>
T* FindAnyInScenes() {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (auto* scene = engine::SceneManager::GetSceneAt(i))
            for (auto* root : scene->GetRootGameObjects())
                if (auto* t = root->template GetComponentInChildren<T>(true)) return t;
    if (auto* persistent = engine::SceneManager::Instance().persistentScene())
        for (auto* root : persistent->GetRootGameObjects())
            if (auto* t = root->template GetComponentInChildren<T>(true)) return t;
    return nullptr;
}
}  // namespace orvane_detail

template <class T>
class SingletonDontDestroy : public engine::Component {
public:
    static T* Instance() {
        if (T* known = _instance.load()) return known;
        OrvaneSceneObjectUtils::TriggerSync([] { Lookup(); });
        return _instance.load();
    }

    void Awake() override {
        try {
            ForgetAtEngineStop();
            if (!_instance.load()) {
                Lookup();
                engine::SceneManager::DontDestroyOnLoad(gameObject());
            }
        } catch (const std::exception& e) {
            OrvaneLogUtils::Error(e, OrvaneLogUtils::CoreColor);
        }
    }
    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        _instance.compare_exchange_strong(self, nullptr);
    }

private:
    static void Lookup() {
        ForgetAtEngineStop();
        if (_instance.load()) return;
        T* found = orvane_detail::FindAnyInScenes<T>();
        if (!found) found = OrvaneSceneObjectUtils::SceneObject()->AddComponent<T>();
        _instance = found;
    }
    // The instance belongs to the engine's run (an instance never awoken gets no OnDestroy).
    static void ForgetAtEngineStop() {
        static const bool registered = (engine::Engine::ClearAtStop([] { _instance = nullptr; }), true);
        (void)registered;
    }
    static inline std::atomic<T*> _instance{nullptr};
};
