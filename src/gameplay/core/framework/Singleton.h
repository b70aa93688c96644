#pragma once
// Base of scene objects with one live instance, reached through T::Instance(). A second
// instance destroys its own scene object; with isDontDestroyOnLoad the instance survives
// scene loads.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

template <class T>
class Singleton : public engine::Component {
public:
    // The live instance, or nullptr when there is none (or it has been destroyed).
    static T* Instance() { return s_instance.get(); }

    bool isDontDestroyOnLoad = false;

    void Awake() override {
        if (!s_instance) {
            s_instance.Reset(static_cast<T*>(this));
            KeepAcrossLoads();
        } else if (s_instance.get() != this) {
            _duplicate = true;
            engine::Object::Destroy(gameObject());
        }
    }
    // The flag may be set by the scene after the object was created; it takes effect at start.
    void Start() override { KeepAcrossLoads(); }

protected:
    bool IsDuplicate() const { return _duplicate; }

private:
    void KeepAcrossLoads() {
        if (isDontDestroyOnLoad && !_kept && s_instance.get() == this) {
            _kept = true;
            engine::SceneManager::DontDestroyOnLoad(gameObject());
        }
    }
    static inline engine::Ref<T> s_instance;
    bool _kept = false;
    bool _duplicate = false;
};
