#pragma once
// The kit's dispatcher: the component on the long-lived "Orvane" scene object and the kit's
// only door to the main thread. Worker threads queue actions that it runs one per frame;
// it relays app focus, pause and quit to the registered game-stop / game-continue actions.

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

class OrvaneSceneObjectUtils : public engine::Component {
public:
    using Action = std::function<void()>;
    using ErrorCallBack = std::function<void(std::exception_ptr)>;

    // One queued main-thread job.
    struct ActionRequest {
        ActionRequest(Action mainAction, ErrorCallBack errorCallBack)
            : MainAction(std::move(mainAction)), ErrorCallBack(std::move(errorCallBack)) {}
        Action MainAction;
        OrvaneSceneObjectUtils::ErrorCallBack ErrorCallBack;
    };

    static constexpr const char* ObjectName = "Orvane";

    // The kit object, created on the main thread when needed; other threads wait for it
    // (about a second, then ThreadException).
    static engine::GameObject* SceneObject();
    static OrvaneSceneObjectUtils* Instance();

    // Queues `action` for a later frame on the main thread (never runs it inline).
    static void Trigger(Action action, ErrorCallBack onFail = {});
    // Runs `action` on the main thread and returns after it ran: inline on the main thread,
    // else queued and waited for (about a second). Never throws; failures go to `onFail` or
    // the error log. A request that timed out stays queued and still runs.
    static void TriggerSync(Action action, ErrorCallBack onFail = {});
    // Starts a frame-stepped routine on the dispatcher in a later frame.
    static void DoRoutine(std::function<engine::Routine()> routine);

    // `registrant` names the registering class: one registration per class and kind.
    static void OnGameStop(const std::string& registrant, int priority, Action action);
    static void OnGameContinue(const std::string& registrant, int priority, Action action);

    static bool IsMainThread();

    static inline std::atomic<std::thread::id> MainThread{};
    static inline std::atomic<bool> ApplicationRunning{false};

    // Number of queued main-thread requests (diagnostics and tests).
    static int WaitingCount();

    bool gameStop = false;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    enum class Kind { Stop, Continue };
    static void Register(Kind kind, const std::string& registrant, int priority, Action action);
    static void RunActions(Kind kind, bool quitting);
    static void RecordMainThread();
    void Stop(const char* line, bool quitting);
};
