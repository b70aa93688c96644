#include "engine/core/Engine.h"

#include <algorithm>
#include <csignal>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

struct StopClears {
    std::mutex mutex;
    std::vector<std::function<void()>> clears;
};
StopClears& Clears() {
    static StopClears* c = new StopClears();  // outlives static destructors that may register
    return *c;
}

void RunStopClears() {
    std::vector<std::function<void()>> clears;
    {
        std::lock_guard lock(Clears().mutex);
        clears = Clears().clears;
    }
    for (auto it = clears.rbegin(); it != clears.rend(); ++it) World::Guard(nullptr, "clear at engine stop", *it);
}
}  // namespace

Engine::Engine(EngineOptions options)
    : _options(options),
      _clock(options.clock           ? options.clock
             : options.virtualClock ? std::shared_ptr<Clock>(std::make_shared<VirtualClock>())
                                    : std::shared_ptr<Clock>(std::make_shared<RealClock>())),
      _world(_routines),
      _scenes(_world) {
    // Throwing before g_current is assigned leaves the existing engine current, since the
    // destructor doesn't run for an object whose constructor threw.
    if (g_current) throw std::logic_error("only one Engine may exist at a time");
    g_current = this;
    Time::s = TimeState{};
}

Engine::~Engine() {
    _scenes.UnloadAll();
    _world.FlushDestroys();
    RunStopClears();
    _world.FlushDestroys();  // a clear may have let go of an object
    g_current = nullptr;
}

void Engine::ClearAtStop(std::function<void()> clear) {
    std::lock_guard lock(Clears().mutex);
    Clears().clears.push_back(std::move(clear));
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no Engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

std::uint64_t Engine::AddHook(Phase phase, HookSlot slot, std::function<void()> fn) {
    const std::uint64_t id = _nextHook++;
    Hook hook{id, slot, std::move(fn)};
    // Inserting into the list being run could reallocate it under the executing function or shift
    // the loop's index, so such hooks wait in _addedWhileRunning.
    if (_runningPhase == static_cast<int>(phase)) {
        _addedWhileRunning.push_back(std::move(hook));  // joins once the phase's run is over
    } else {
        Insert(_hooks[static_cast<int>(phase)], std::move(hook));
    }
    return id;
}

void Engine::Insert(std::vector<Hook>& list, Hook hook) {
    // After every hook of the same or an earlier slot.
    const auto at = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.slot > hook.slot; });
    list.insert(at, std::move(hook));
}

void Engine::RemoveHook(std::uint64_t id) {
    for (auto& list : _hooks) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
    std::erase_if(_addedWhileRunning, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    _runningPhase = static_cast<int>(phase);
    for (std::size_t i = 0; i < list.size(); ++i) World::Guard(nullptr, "engine hook", list[i].fn);
    _runningPhase = -1;
    if (_addedWhileRunning.empty()) return;
    for (Hook& hook : _addedWhileRunning) Insert(list, std::move(hook));
    _addedWhileRunning.clear();
}

void Engine::Step() {
    _clock->BeginFrame();
    const double now = _clock->Now();
    auto& t = Time::s;
    float unscaled = _firstFrame ? 0.0f : static_cast<float>(now - _lastFrameStart);
    _firstFrame = false;
    _lastFrameStart = now;
    unscaled = std::min(unscaled, t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaled;
    t.frameDelta = unscaled * t.timeScale;
    t.deltaTime = t.frameDelta;
    t.unscaledTime += unscaled;
    t.time += t.deltaTime;
    ++t.frameCount;

    // Input: the window (or a test) feeds events, which become this frame's input.
    RunHooks(Phase::Input);
    _input.BeginFrame();
    RunHooks(Phase::Events);

    // Fixed steps, as many as the scaled time calls for.
    _world.RunStarts();
    _fixedAccumulator += t.frameDelta;
    while (_fixedAccumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
        _fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        _world.FixedUpdate();
        RunHooks(Phase::FixedStep);
        t.inFixedStep = false;
        t.deltaTime = t.frameDelta;
    }

    // Update, routines, tweens, then LateUpdate.
    _world.RunStarts();
    _world.Update();
    _routines.Tick();
    RunHooks(Phase::Tweens);
    _world.LateUpdate();

    // Drawing, when there is a window: every frame, or every N-th and those asked for.
    if (!_options.headless) {
        const int every = _options.drawEvery;
        _drawing = every <= 1 || t.frameCount % static_cast<std::uint64_t>(every) == 0 || _drawWanted;
        _drawWanted = false;
        RunHooks(Phase::Render);
    }

    // End of frame: routines, destroys, scene operations, the preference store's save.
    _routines.TickEndOfFrame();
    _world.FlushDestroys();
    _scenes.Update();
    RunHooks(Phase::EndOfFrame);
    _world.FlushDestroys();
    // The frame's preference changes go to disk together, in one transaction.
    PlayerPrefs::EndFrame();

    _drawing = true;  // between frames (a test drawing by hand) everything draws

    // The clock holds the frame to the target rate.
    _clock->Pace(now, _options.targetFrameRate);
}

void Engine::Run(std::uint64_t maxFrames, double maxSeconds) {
    const std::uint64_t startFrame = Time::frameCount();
    const double start = _clock->Now();
    while (!_quitRequested) {
        Step();
        // Polled between frames, so a signal lets the current frame finish before the loop ends.
        if (const int sig = QuitSignals::Received(); sig != 0 && !_quitRequested) {
            Log::Info(std::string("Quit requested by ") + (sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "a signal"));
            _quitRequested = true;
        }
        // Counted from this call's first frame, so frames stepped earlier don't use up the limit.
        if (maxFrames && Time::frameCount() - startFrame >= maxFrames) break;
        if (maxSeconds > 0.0 && _clock->Now() - start >= maxSeconds) break;
    }
    Quit();
}

void Engine::Quit() {
    _quitRequested = true;
    // RequestQuit sets only _quitRequested, so _quitDone separately records that the broadcast
    // went out. It is set before the broadcast, so a listener that calls Quit returns here at
    // once.
    if (_quitDone) return;
    _quitDone = true;
    _world.BroadcastQuit();
    World::Guard(nullptr, "quit listener", [this] { quitEvent.Invoke(); });
    // Saved last, so that preferences changed by the quit handlers are included.
    PlayerPrefs::Save();
}

void Engine::NotifyFocus(bool focused) {
    _world.BroadcastFocus(focused);
    World::Guard(nullptr, "focus listener", [&] { focusChanged.Invoke(focused); });
    if (!focused) PlayerPrefs::Save();
}

void Engine::NotifyPause(bool paused) {
    _world.BroadcastPause(paused);
    World::Guard(nullptr, "pause listener", [&] { pauseChanged.Invoke(paused); });
    if (paused) PlayerPrefs::Save();
}

}  // namespace engine
