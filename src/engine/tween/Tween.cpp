/*
 * Makes tween records and gives access to them through handles. The factories get a record from
 * TweenManager, fill it in and wrap it; the setters then write straight to that record, while
 * killing, completing and updating are passed to the manager. Nearly all handle methods go through
 * Core(), which yields null once the record is dead or has another id, so a stale handle cannot
 * change a tween that later reuses the record.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/tween/ShakeCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// NaN, infinity and negative values become 0, so a bad duration ends the tween at once instead of
// keeping it running forever.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

// KindOf<T>() and the cast must name the same type, since the manager hands back only a TweenCore
// pointer.
template <class T>
static TweenCore* NewValueTween(SmallFunction<T()> getter, SmallFunction<void(T)> setter, T end,
                                float duration) {
    auto* core = static_cast<ValueTween<T>*>(TweenManager::Instance().Create(KindOf<T>()));
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    core->duration = NonNegative(duration);
    return core;
}

Tween Tween::To(SmallFunction<float()> getter, SmallFunction<void(float)> setter, float end, float duration) {
    return Tween(NewValueTween<float>(std::move(getter), std::move(setter), end, duration));
}
Tween Tween::To(SmallFunction<glm::vec2()> getter, SmallFunction<void(glm::vec2)> setter, glm::vec2 end,
                float duration) {
    return Tween(NewValueTween<glm::vec2>(std::move(getter), std::move(setter), end, duration));
}
Tween Tween::To(SmallFunction<glm::vec3()> getter, SmallFunction<void(glm::vec3)> setter, glm::vec3 end,
                float duration) {
    return Tween(NewValueTween<glm::vec3>(std::move(getter), std::move(setter), end, duration));
}
Tween Tween::To(SmallFunction<glm::vec4()> getter, SmallFunction<void(glm::vec4)> setter, glm::vec4 end,
                float duration) {
    return Tween(NewValueTween<glm::vec4>(std::move(getter), std::move(setter), end, duration));
}

// There is no getter to read a start from, so the start is stored now and fromGiven marks it as
// set.
Tween Tween::Value(float from, float to, float duration, SmallFunction<void(float)> setter) {
    auto* core =
        static_cast<ValueTween<float>*>(NewValueTween<float>(nullptr, std::move(setter), to, duration));
    core->startValue = from;
    core->fromGiven = true;
    return Tween(core);
}

Tween Tween::Value(glm::vec3 from, glm::vec3 to, float duration, SmallFunction<void(glm::vec3)> setter) {
    auto* core = static_cast<ValueTween<glm::vec3>*>(
        NewValueTween<glm::vec3>(nullptr, std::move(setter), to, duration));
    core->startValue = from;
    core->fromGiven = true;
    return Tween(core);
}

// A tween of zero length with nothing to set: once the delay has passed, the first Goto lands on
// its end and fires the callback. With a delay of 2 that is the first update at which about 2
// seconds have been counted.
Tween Tween::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    Tween t = Value(0.0f, 1.0f, 0.0f, nullptr);
    t.SetDelay(delay)
        .SetIgnoreTimeScale(ignoreTimeScale)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(callback));
    return t;
}

Tween Tween::Shake(SmallFunction<glm::vec3()> getter, SmallFunction<void(glm::vec3)> setter, float duration,
                   glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    auto* core = static_cast<ShakeCore*>(TweenManager::Instance().Create(TweenCore::Kind::Shake));
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = NonNegative(duration);
    core->strength = strength;
    // At least one swing per second; randomness is stored as given and clamped when the shake
    // starts.
    core->vibrato = vibrato < 1 ? 1 : vibrato;
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    core->ease = Ease::Linear;
    return Tween(core);
}

int Tween::Kill(const void* target, bool complete) {
    return TweenManager::Instance().KillTarget(target, complete);
}
bool Tween::IsTweening(const void* target) { return TweenManager::Instance().IsTweening(target); }
// Converting to Object* before void* matters: under multiple inheritance the two addresses can
// differ, and targets set through SetTarget(Object*) are stored as the Object address.
int Tween::Kill(Object* target, bool complete) {
    return TweenManager::Instance().KillTarget(static_cast<const void*>(target), complete);
}
bool Tween::IsTweening(Object* target) {
    return TweenManager::Instance().IsTweening(static_cast<const void*>(target));
}
int Tween::KillAll(bool complete) { return TweenManager::Instance().KillAll(complete); }
int Tween::ActiveCount() { return TweenManager::Instance().ActiveCount(); }
void Tween::Update(float deltaTime, float unscaledDeltaTime) {
    TweenManager::Instance().Update(deltaTime, unscaledDeltaTime);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Core()) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Core()) c->delay = NonNegative(seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        // Any negative count means endless and 0 is taken as one run, so -5 becomes -1 and the
        // record never holds 0 from here.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* c = Core()) c->ignoreTimeScale = ignore;
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (auto* c = Core()) c->target = target;
    return *this;
}
// Replaces an earlier link as well; call SetLink afterwards to tie the tween to a different owner.
Tween& Tween::SetTarget(Object* target) {
    SetTarget(static_cast<const void*>(target));
    return SetLink(target);
}
// hasLink keeps a tween that was given an owner apart from one that never had any. Passing null
// removes the link.
Tween& Tween::SetLink(Object* owner) {
    if (auto* c = Core()) {
        c->link.Reset(owner);
        c->hasLink = owner != nullptr;
    }
    return *this;
}
// Holds one callback per event, so a second call replaces the first; the same goes for the other
// On methods.
Tween& Tween::OnStart(TweenCallback callback) {
    if (auto* c = Core()) c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (auto* c = Core()) c->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* c = Core()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (auto* c = Core()) c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* c = Core()) TweenManager::Instance().Kill(c, complete);
}
void Tween::Complete() {
    if (auto* c = Core()) TweenManager::Instance().Complete(c);
}
// Acts on the root because a sequence moves its children through Goto, which does not look at
// their playing flag; pausing only the child would have no effect.
void Tween::Pause() {
    if (auto* c = Core()) c->Root()->playing = false;
}
void Tween::Play() {
    if (auto* c = Core()) c->Root()->playing = true;
}

// The id comparison tells this tween from a later one in the same record. It reads through _core
// even for old handles, so a record's memory must outlive them.
bool Tween::IsActive() const { return _core && _core->id == _id && _core->alive; }
// Says only that the tween is not paused; one still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
    auto* c = Core();
    return c && c->Root()->playing;
}
// The delay is not part of either figure.
float Tween::Duration(bool includeLoops) const {
    auto* c = Core();
    if (!c) return 0.0f;
    return static_cast<float>(includeLoops ? c->TotalDuration() : c->duration);
}
float Tween::Elapsed(bool includeLoops) const {
    auto* c = Core();
    if (!c) return 0.0f;
    // Also keeps a zero duration away from the division below.
    if (includeLoops || c->duration <= 0.0) return static_cast<float>(c->position);
    // Time within the current run: position 5 with duration 2 gives 5 - 2 * 2 = 1. An exact
    // multiple gives 0, and a backward Yoyo run still counts upwards.
    return static_cast<float>(c->position - c->duration * std::floor(c->position / c->duration));
}
int Tween::CompletedLoops() const {
    auto* c = Core();
    return c ? c->completedLoops : 0;
}
// Null means either that no target was set or that the handle is inactive.
const void* Tween::target() const {
    auto* c = Core();
    return c ? c->target : nullptr;
}

}  // namespace engine
