#pragma once
// Handle to a running tween, and the entry points that make tweens.
//
//   engine::Tween::To([&] { return zoom; }, [&](float v) { zoom = v; }, 40.0f, 0.5f)
//       .SetEase(engine::Ease::OutBack).SetTarget(this).OnComplete([this] { ... });
//
// A tween starts by itself on the next tween phase of the frame, reads its start value when
// its delay has passed, lands exactly on its end value when it completes, then frees itself.
// A handle is a small value; once its tween has completed or been killed it reads as
// inactive and every call on it does nothing.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Tween {
public:
    Tween() = default;

    // Tweens a value from what `getter` reads when the tween starts to `end`.
    static Tween To(SmallFunction<float()> getter, SmallFunction<void(float)> setter, float end,
                    float duration);
    static Tween To(SmallFunction<glm::vec2()> getter, SmallFunction<void(glm::vec2)> setter, glm::vec2 end,
                    float duration);
    static Tween To(SmallFunction<glm::vec3()> getter, SmallFunction<void(glm::vec3)> setter, glm::vec3 end,
                    float duration);
    static Tween To(SmallFunction<glm::vec4()> getter, SmallFunction<void(glm::vec4)> setter, glm::vec4 end,
                    float duration);
    // Tweens a value between two given ends, handing each step to `setter`.
    static Tween Value(float from, float to, float duration, SmallFunction<void(float)> setter);
    static Tween Value(glm::vec3 from, glm::vec3 to, float duration, SmallFunction<void(glm::vec3)> setter);
    // Calls `callback` once after `delay` seconds.
    static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);
    // Shakes a vector value around its value at the start (see ShakeCore); `strength` per axis.
    static Tween Shake(SmallFunction<glm::vec3()> getter, SmallFunction<void(glm::vec3)> setter,
                       float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);

    // Kills every tween whose target is `target` (a sequence also when a tween nested in it
    // has that target). With `complete`, each jumps to its end and completes first.
    // Returns how many were killed.
    static int Kill(const void* target, bool complete = false);
    static bool IsTweening(const void* target);
    // The same for scene objects and components (matched as the Object they are).
    static int Kill(Object* target, bool complete = false);
    static bool IsTweening(Object* target);
    static int KillAll(bool complete = false);
    static int ActiveCount();

    // Advances every tween; the engine's tween phase calls this once per frame.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Settings, chainable; meant right after creation.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` runs in all (-1: forever); with Yoyo, even runs go back to the start value.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time, unaffected by the game's time scale.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& SetTarget(const void* target);
    // A scene object or component as the target also links the tween to it (see SetLink).
    Tween& SetTarget(Object* target);
    Tween& SetTarget(std::nullptr_t) { return SetTarget(static_cast<const void*>(nullptr)); }
    // Dies quietly (no completion) when `owner` (an object or a component) is destroyed.
    // The shortcuts set this.
    Tween& SetLink(Object* owner);
    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    // Control. A tween nested in a sequence is controlled through its sequence: Kill and
    // Complete on it act on the outermost sequence.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    const void* target() const;

    explicit operator bool() const { return IsActive(); }

    // The record behind an active handle, for shortcut makers that set kind-specific options.
    TweenCore* record() const { return Core(); }
    bool operator==(const Tween& other) const = default;

protected:
    friend class Sequence;
    friend class TweenManager;
    Tween(TweenCore* core) : _core(core), _id(core ? core->id : 0) {}
    TweenCore* Core() const { return IsActive() ? _core : nullptr; }

    TweenCore* _core = nullptr;
    std::uint32_t _id = 0;
};

}  // namespace engine
