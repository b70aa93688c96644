#pragma once
// Frame time as game code reads it. Every value comes from the run's Clock, so a test on the
// virtual clock sees exact 1/60 s frames.

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float frameDelta = 0.0f;  // deltaTime outside the fixed step
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static double time() { return s.time; }                    // scaled seconds since start
    static float deltaTime() { return s.deltaTime; }           // scaled; fixed step inside FixedUpdate
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static double unscaledTime() { return s.unscaledTime; }
    static double realtimeSinceStartup();                      // clock reading, ignores pauses and scale
    static std::uint64_t frameCount() { return s.frameCount; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s.fixedDeltaTime = dt; }
    static double fixedTime() { return s.fixedTime; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static double timeSinceLevelLoad() { return s.time - s.levelLoadTime; }
    static bool inFixedTimeStep() { return s.inFixedStep; }

private:
    friend class Engine;
    friend class SceneManager;
    static inline TimeState s{};
};

}  // namespace engine
