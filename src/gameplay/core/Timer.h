#pragma once
// The gameplay scene's frame tick source. The bootstrap calls FrameStep() every frame and
// LateStep() after every frame's updates: TICK and, on the first frame after each whole second
// of the clock, ONE_SECOND_TICK come from FrameStep; POST_TICK from LateStep.

#include "gameplay/core/OneListener.h"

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
