#pragma once
// The engine: owns the clock, the objects, routines and scenes, and runs the frame.
//   1 input (then the Events hooks: the UI takes its pointer events first)
//   2 fixed steps (FixedUpdate, physics hooks)  3 Update  4 routines  5 tweens
//   6 LateUpdate  7 render  8 end-of-frame routines, destroys, scene activations, the
//   preference store's save of the frame's changes  9 pacing
// Backends hook into a phase at a declared HookSlot (below), which fixes their order.
// Exactly one Engine exists at a time; the static faces (Time, SceneManager, ...) read it.
// What a run leaves in statics (static events, lists, instance pointers of app-wide objects) is
// emptied when its Engine stops, through the callbacks registered with ClearAtStop, so the next
// Engine of the process (the next test case) starts from nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

struct EngineOptions {
    bool virtualClock = true;  // tests and fast runs; the game uses the real clock
    bool headless = true;      // no window, render phase skipped
    int targetFrameRate = 60;  // frames per second the real clock is paced to; 0 runs unpaced
    // 0 or 1: every frame is drawn. N above 1: only every N-th frame and the frames asked for
    // with DrawFrame (a screenshot) reach the screen; the others still lay out the UI and count
    // what they would draw (see drawsThisFrame). For runs nobody watches on a software renderer.
    int drawEvery = 0;
    std::shared_ptr<Clock> clock = nullptr;  // a clock of the caller's instead of either (recorded runs, replays)
};

class Engine {
public:
    enum class Phase { Input, Events, FixedStep, Tweens, Render, EndOfFrame, Count };

    // The hooks of a phase run in the order of their slots, whoever registered first; hooks of
    // one slot run in the order they were added. Every part of the program that hooks into the
    // frame has its slot here.
    enum class HookSlot : int {
        // Input
        WindowEvents,     // the window's event poll: input, focus, pause, quit
        FrameRequests,    // requests about the frame to come (a screenshot of frame N)
        // Events
        UiPointer,        // the UI's pointer events, before anything else sees them
        OutsideServices,  // stand-ins of outside services deliver their callbacks
        // FixedStep
        Physics,          // the collision world's step and its trigger callbacks
        // Tweens
        Crowd,            // navigation agents move
        Tweens,           // tweens and sequences advance
        // Render
        ClearFrame,       // the window clears the frame
        Draw,             // the renderer draws the scene and the UI
        // EndOfFrame
        Present,          // the window shows the frame
    };

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Registers `clear` for the end of every Engine of the process: when an Engine stops (its
    // destructor, after its scenes and objects are gone) it runs every registered callback, the
    // latest first. A class with statics that a run fills registers once, for all of them, in its
    // .cpp at namespace scope (HS_CLEAR_AT_STOP, below) or inside a function:
    //   static const bool cleared = (engine::Engine::ClearAtStop([] { OnThing.Clear(); }), true);
    // Callbacks stay registered for the life of the process; any thread may register.
    static void ClearAtStop(std::function<void()> clear);

    // One frame.
    void Step();
    // Frames until Quit() or a limit is reached (0 = none; `maxSeconds` on the engine's clock);
    // then the quit broadcast.
    void Run(std::uint64_t maxFrames = 0, double maxSeconds = 0.0);
    // Ends the run: OnApplicationQuit to every component, hooks, preferences saved.
    void Quit();
    bool quitting() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    // App focus and pause, from the window or a test; components and listeners hear them.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitEvent;  // raised by Quit() after the components heard OnApplicationQuit

    std::uint64_t AddHook(Phase phase, HookSlot slot, std::function<void()> fn);
    void RemoveHook(std::uint64_t id);

    Clock& clock() { return *_clock; }
    VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(_clock.get()); }
    World& world() { return _world; }
    RoutineScheduler& routines() { return _routines; }
    SceneManager& scenes() { return _scenes; }
    Input& input() { return _input; }
    bool headless() const { return _options.headless; }
    const EngineOptions& options() const { return _options; }
    void SetTargetFrameRate(int fps) { _options.targetFrameRate = fps; }

    // Whether the frame under way draws to the screen (read by the render and present hooks).
    bool drawsThisFrame() const { return _drawing; }
    // Asks that a frame be drawn whatever drawEvery says: this one if its render phase has not
    // begun yet, otherwise the next one.
    void DrawFrame() { _drawWanted = true; }
    void SetDrawEvery(int n) { _options.drawEvery = n; }

private:
    struct Hook {
        std::uint64_t id;
        HookSlot slot;
        std::function<void()> fn;
    };
    void RunHooks(Phase phase);
    static void Insert(std::vector<Hook>& list, Hook hook);

    EngineOptions _options;
    std::shared_ptr<Clock> _clock;
    RoutineScheduler _routines;
    World _world;
    SceneManager _scenes;
    Input _input;
    std::vector<Hook> _hooks[static_cast<int>(Phase::Count)];
    std::vector<Hook> _addedWhileRunning;
    int _runningPhase = -1;
    std::uint64_t _nextHook = 1;
    double _lastFrameStart = 0.0;
    double _fixedAccumulator = 0.0;
    bool _firstFrame = true;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _drawing = true;
    bool _drawWanted = false;
};

}  // namespace engine

// A .cpp file's registration with Engine::ClearAtStop at namespace scope, run while statics are
// initialised:
//   HS_CLEAR_AT_STOP([] { OnThing.Clear(); });
// Each use declares a flag of its own name, so files compiled together in one unity batch never
// clash.
#define HS_CLEAR_AT_STOP_NAME2(n) hs_clearedAtStop_##n
#define HS_CLEAR_AT_STOP_NAME(n) HS_CLEAR_AT_STOP_NAME2(n)
#define HS_CLEAR_AT_STOP(...)                                                   \
    [[maybe_unused]] static const bool HS_CLEAR_AT_STOP_NAME(__COUNTER__) = \
        (::engine::Engine::ClearAtStop(__VA_ARGS__), true)
