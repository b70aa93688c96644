/*
 * Owns the tween records: it hands them out from a free list per kind, advances the active ones
 * once a frame and takes them back when they die. Death has two steps: MarkDead clears alive and
 * queues the record, and Flush later unlists and recycles it. Flushing waits while _busy is set,
 * so callbacks run from a loop over _active can kill tweens without records being reused under it.
 * Nested tweens are not listed themselves; they live and die through their outermost sequence.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeCore.h"
#include "engine/tween/ValueTween.h"

namespace engine {

TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

TweenManager::TweenManager() {
    _active.reserve(256);
    _records.reserve(256);
    _dead.reserve(64);
    // The callback calls Instance(), so it may run only after this constructor has returned.
    Engine::ClearAtStop([] { Instance().DropLeftovers(); });
}

void TweenManager::DropLeftovers() {
    if (_active.empty()) return;
    Lock lock(*this);
    // No OnKill runs here, so no callback can add to _active and invalidate this loop's iterators.
    for (TweenCore* t : _active)
        if (t->alive) MarkDead(t, false);
}

TweenCore* TweenManager::Create(TweenCore::Kind kind) {
    EnsureHooked();
    auto& pool = _free[static_cast<int>(kind)];
    TweenCore* core = nullptr;
    if (!pool.empty()) {
        core = pool.back();
        pool.pop_back();
    } else {
        std::unique_ptr<TweenCore> made;
        switch (kind) {
            case TweenCore::Kind::Float:
                made = std::make_unique<ValueTween<float>>();
                break;
            case TweenCore::Kind::Vec2:
                made = std::make_unique<ValueTween<glm::vec2>>();
                break;
            case TweenCore::Kind::Vec3:
                made = std::make_unique<ValueTween<glm::vec3>>();
                break;
            case TweenCore::Kind::Vec4:
                made = std::make_unique<ValueTween<glm::vec4>>();
                break;
            case TweenCore::Kind::Sequence:
                made = std::make_unique<SequenceCore>();
                break;
            case TweenCore::Kind::Shake:
                made = std::make_unique<ShakeCore>();
                break;
            case TweenCore::Kind::Count:
                return nullptr;
        }
        core = made.get();
        _records.push_back(std::move(made));
    }
    // A fresh id makes old handles to a reused record stale. Zero belongs to empty handles, so the
    // counter goes from 4294967295 to 1.
    core->id = _nextId++;
    if (_nextId == 0) _nextId = 1;
    core->alive = true;
    _active.push_back(core);
    return core;
}

void TweenManager::Detach(TweenCore* tween) {
    auto it = std::find(_active.rbegin(), _active.rend(), tween);
    // A reverse iterator's base() is one element further on, so the step by next makes it point at
    // the tween itself.
    if (it != _active.rend()) _active.erase(std::next(it).base());
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Lock lock(*this);
    const std::size_t n = _active.size();  // tweens made during this update start next frame
    // Indexed because a callback may create a tween, and the push_back can reallocate _active.
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* t = _active[i];
        if (!t->alive) continue;
        if (t->AnyLinkBroken()) {
            // Its object is gone: the whole tween (a sequence with it) ends without completing.
            MarkDead(t, true);
            continue;
        }
        const double dt = t->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (t->Advance(dt) && t->alive) MarkDead(t, true);
    }
}

void TweenManager::Kill(TweenCore* tween, bool complete) {
    TweenCore* root = tween->Root();
    if (!root->alive) return;
    if (complete) {
        Complete(root);
        return;
    }
    MarkDead(root, true);
}

void TweenManager::Complete(TweenCore* tween) {
    TweenCore* root = tween->Root();
    if (!root->alive) return;
    // Keeps the record from being recycled if a callback kills the tween during Goto, so the alive
    // check below still concerns the same tween.
    Lock lock(*this);
    if (!root->AnyLinkBroken() && std::isfinite(root->TotalDuration())) {
        // The delay counts as passed. A 0.5 second tween with 4 loops then goes to position 2.0;
        // an endless one has no end to jump to and is just killed.
        root->delayElapsed = root->delay;
        root->Goto(root->TotalDuration());
    }
    if (root->alive) MarkDead(root, true);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Tweens without a target hold null, so a null search would match them all.
    if (!target) return 0;
    Lock lock(*this);
    int killed = 0;
    // Tweens made by completion callbacks during this call are not touched.
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* t = _active[i];
        if (!t->alive || !t->HasTarget(target)) continue;
        Kill(t, complete);
        // Counts top-level tweens: a sequence with three matching children adds 1.
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const TweenCore* t : _active)
        if (t->alive && t->playing && !t->AnyLinkBroken() && t->HasTarget(target)) return true;
    return false;
}

int TweenManager::KillAll(bool complete) {
    Lock lock(*this);
    int killed = 0;
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!_active[i]->alive) continue;
        Kill(_active[i], complete);
        ++killed;
    }
    return killed;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const TweenCore* t : _active)
        if (t->alive) ++n;
    return n;
}

float TweenManager::Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random); }

void TweenManager::EnsureHooked() {
    // Only the hook's lambda keeps the token alive after this returns. Once the engine drops the
    // hook the token expires, and the next Create hooks in again; until then a second hook would
    // advance tweens twice a frame.
    if (!Engine::HasCurrent() || !_hookToken.expired()) return;
    auto token = std::make_shared<char>(0);
    _hookToken = token;
    Engine::Current().AddHook(Engine::Phase::Tweens, Engine::HookSlot::Tweens, [token] {
        TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    });
}

void TweenManager::MarkDead(TweenCore* tween, bool fireKill) {
    if (!tween->alive) return;
    struct Local {
        static void Bury(TweenCore* t) {
            t->alive = false;
            if (t->kind == TweenCore::Kind::Sequence)
                for (auto& c : static_cast<SequenceCore*>(t)->children) Bury(c.tween);
        }
    };
    // Nested tweens are marked too, but only the top one is queued, as Release walks down to the
    // children itself.
    Local::Bury(tween);
    _dead.push_back(tween);
    if (fireKill && tween->onKill) {
        Lock lock(*this);
        // Moved to a local so that it can run only once; alive is already false, so a Kill from
        // inside it returns at once.
        TweenCallback cb = std::move(tween->onKill);
        try {
            cb();
        } catch (...) {
            Log::Exception(std::current_exception(), "tween OnKill");
        }
    }
    if (_busy == 0) Flush();
}

void TweenManager::Release(TweenCore* tween) {
    // Children go back to their pools before Recycle clears the record that lists them.
    if (tween->kind == TweenCore::Kind::Sequence)
        for (auto& c : static_cast<SequenceCore*>(tween)->children) Release(c.tween);
    tween->Recycle();
    _free[static_cast<int>(tween->kind)].push_back(tween);
}

void TweenManager::Flush() {
    ++_busy;  // releasing callbacks may run destructors that touch tweens
    while (!_dead.empty()) {
        // Dead entries must leave _active before Release makes their records available: a
        // destructor that creates a tween could otherwise get a record still listed, and it would
        // be advanced twice. Repeated each round because destructors can also kill more tweens.
        _active.erase(
            std::remove_if(_active.begin(), _active.end(), [](const TweenCore* t) { return !t->alive; }),
            _active.end());
        TweenCore* t = _dead.back();
        _dead.pop_back();
        Release(t);
    }
    --_busy;
}

}  // namespace engine
