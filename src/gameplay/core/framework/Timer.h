#pragma once
// The gameplay scene's frame tick source. Its three ticks have fixed places in the engine's
// frame (phases in engine/core/Engine.h):
//   TICK             phase 3, Update: the bootstrap's Update calls FrameStep(). It runs among
//                    the other objects' per-frame callbacks, in no promised order with them.
//   ONE_SECOND_TICK  right after TICK, on the first frame after each whole second of the clock.
//   POST_TICK        phase 6, LateUpdate: the bootstrap's LateUpdate calls LateStep(), after
//                    every object's Update (and every routine and tween) of the frame.
// Listen to TICK for per-frame work, ONE_SECOND_TICK for whole-second checks, POST_TICK for
// work that must see the frame's moves done (catching, HUD, coins, rescue).

#include "gameplay/core/framework/OneListener.h"

namespace Game::Core {

class Timer {
public:
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    ListenerEvent<> TICK{_tickListener};
    ListenerEvent<> POST_TICK{_postTickListener};
    ListenerEvent<> ONE_SECOND_TICK{_oneSecondTickListener};

    void FrameStep();
    void LateStep();
    // The clock: seconds since the engine's clock started, as a 32-bit float.
    float GetTime() const;

    float Time() const { return _time; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaladeTime() const { return _unscaledTime; }
    // The engine's own scaled frame time (not this timer's).
    float time() const;
    float TimeScale() const { return _scaleTime; }
    void SetTimeScale(float value) { _scaleTime = value > 0.0f ? value : 0.0f; }

private:
    OneListener<> _tickListener;
    OneListener<> _postTickListener;
    OneListener<> _oneSecondTickListener;
    float _unscaledTime = 0.0f;
    float _lastTime = 0.0f;
    float _deltaTime = 0.0f;
    float _scaleTime = 1.0f;
    float _time = 0.0f;
};

}  // namespace Game::Core
