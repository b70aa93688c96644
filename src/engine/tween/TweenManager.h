#pragma once
// Owns every tween record: a pool per kind (records are reused, so making tweens in a
// running game does not allocate), the list of playing tweens, and the frame update.
// Hooks itself into the current Engine's tween phase when a tween is first made.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& Instance();

    // A fresh record of that kind, alive and playing, queued for the next update.
    TweenCore* Create(TweenCore::Kind kind);
    // Takes a playing top-level tween off the play list (it is being nested in a sequence).
    void Detach(TweenCore* tween);

    void Update(float deltaTime, float unscaledDeltaTime);

    void Kill(TweenCore* tween, bool complete);
    void Complete(TweenCore* tween);
    int KillTarget(const void* target, bool complete);
    bool IsTweening(const void* target) const;
    int KillAll(bool complete);
    int ActiveCount() const;


    float Random01();
    void Seed(std::uint32_t seed) { _random.seed(seed); }

    // Registers the tween phase hook on the current engine if it is not there yet. When an
    // engine stops, the tweens of its run are dropped quietly (their objects are gone).
    void EnsureHooked();

private:
    TweenManager();

    struct Lock {
        explicit Lock(TweenManager& m) : m(m) { ++m._busy; }
        ~Lock() {
            if (--m._busy == 0) m.Flush();
        }
        TweenManager& m;
    };

    void DropLeftovers();
    void MarkDead(TweenCore* tween, bool fireKill);
    void Release(TweenCore* tween);
    void Flush();

    std::vector<TweenCore*> _active;  // top-level tweens in creation order
    std::vector<std::unique_ptr<TweenCore>> _records;
    std::array<std::vector<TweenCore*>, static_cast<int>(TweenCore::Kind::Count)> _free;
    std::vector<TweenCore*> _dead;  // killed top-level tweens waiting to be released
    std::uint32_t _nextId = 1;
    int _busy = 0;
    std::minstd_rand _random{12345u};
    std::weak_ptr<char> _hookToken;
};

}  // namespace engine
