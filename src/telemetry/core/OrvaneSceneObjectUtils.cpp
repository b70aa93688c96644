/*
 * Runs work on the main thread for other threads, and turns focus, pause and quit callbacks into
 * single stop or continue passes. Trigger and TriggerSync put requests in a shared queue, and
 * Update takes one from its front per call; TriggerSync also waits for a flag that the request
 * sets. Register fills two registries of actions, which RunActions runs in ascending priority. One
 * component owns this shared state, and a duplicate destroys itself in Update. Telling threads
 * apart needs a known main thread: IsMainThread throws without one.
 */
#include "telemetry/core/OrvaneSceneObjectUtils.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "telemetry/core/OrvaneFreezePreventor.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/ThreadException.h"

namespace {

constexpr auto kSceneColor = OrvaneLogUtils::CoreColor;

// Stop and continue have one registry each, so the same registrant may appear once in both. The
// mutex guards both containers.
struct Registry {
    std::mutex mutex;
    // Priorities in the order they were first used, each with its actions in registration order.
    std::vector<std::pair<int, std::vector<OrvaneSceneObjectUtils::Action>>> actions;
    std::set<std::string> assigned;
};

// The queue is guarded by its mutex, while the two pointers are atomic because workers poll them
// without a lock.
struct DispatchState {
    std::mutex queueMutex;
    std::deque<std::shared_ptr<OrvaneSceneObjectUtils::ActionRequest>> waitingAction;
    Registry stop, resume;
    std::atomic<OrvaneSceneObjectUtils*> instance{nullptr};
    std::atomic<engine::GameObject*> sceneObject{nullptr};
};

// Never freed, so the mutexes stay valid for threads that outlive static destruction.
DispatchState& D() {
    static DispatchState* d = new DispatchState();
    return *d;
}

// The stop and continue actions (which hold the modules of a run), the queue and the main
// thread belong to the engine's run: the next engine starts without them.
HS_CLEAR_AT_STOP([] {
    for (Registry* r : {&D().stop, &D().resume}) {
        std::lock_guard lock(r->mutex);
        r->actions.clear();
        r->assigned.clear();
    }
    {
        std::lock_guard lock(D().queueMutex);
        D().waitingAction.clear();
    }
    D().instance = nullptr;
    D().sceneObject = nullptr;
    // RecordMainThread and IsMainThread fill this in only while it is unset, so an old id left
    // here would make them judge the next run by the wrong thread.
    OrvaneSceneObjectUtils::MainThread = std::thread::id{};
    OrvaneSceneObjectUtils::ApplicationRunning = false;
});

void Enqueue(std::shared_ptr<OrvaneSceneObjectUtils::ActionRequest> request) {
    std::lock_guard lock(D().queueMutex);
    D().waitingAction.push_back(std::move(request));
}

// An error handed to a callback is not logged as well. If the callback itself throws a
// std::exception, that second error goes to the log.
void Report(const std::exception_ptr& e, const OrvaneSceneObjectUtils::ErrorCallBack& onFail) {
    if (onFail) {
        try {
            onFail(e);
        } catch (const std::exception& inner) {
            OrvaneLogUtils::Error(inner, kSceneColor);
        }
    } else {
        OrvaneLogUtils::Error(e, kSceneColor);
    }
}

}  // namespace

// The known object is returned at once on any thread. Otherwise the main thread finds or creates
// the object and its dispatcher, while a worker can only wait until the main thread has done so.
engine::GameObject* OrvaneSceneObjectUtils::SceneObject() {
    if (auto* known = D().sceneObject.load()) return known;
    if (IsMainThread()) {
        engine::GameObject* go = engine::GameObject::Find(ObjectName);
        if (!go) go = engine::GameObject::Create(ObjectName);
        auto* dispatcher = go->GetComponent<OrvaneSceneObjectUtils>();
        if (!dispatcher) dispatcher = go->AddComponent<OrvaneSceneObjectUtils>();
        dispatcher->SetEnabled(true);
        D().sceneObject = go;
        if (!D().instance.load()) D().instance = dispatcher;
        return go;
    }
    OrvaneFreezePreventor::Wait([] { return D().sceneObject.load() != nullptr; }, "Orvane Scene Object initializing",
                                10);
    return D().sceneObject.load();
}

OrvaneSceneObjectUtils* OrvaneSceneObjectUtils::Instance() {
    if (auto* known = D().instance.load()) return known;
    engine::GameObject* go = SceneObject();
    // Checked again because SceneObject usually sets the instance while creating the object. The
    // line after covers an object that was already known without an instance. A worker can still
    // get null here.
    if (auto* known = D().instance.load()) return known;
    if (IsMainThread() && go) D().instance = go->GetComponent<OrvaneSceneObjectUtils>();
    return D().instance.load();
}

void OrvaneSceneObjectUtils::Trigger(Action action, ErrorCallBack onFail) {
    try {
        // Makes sure there is a dispatcher to drain the queue. On a worker this can time out; the
        // action is then not queued and the error is reported instead.
        SceneObject();
        // onFail is copied, not moved, because the handler below may still need it.
        Enqueue(std::make_shared<ActionRequest>(std::move(action), onFail));
    } catch (...) {
        Report(std::current_exception(), onFail);
    }
}

void OrvaneSceneObjectUtils::TriggerSync(Action action, ErrorCallBack onFail) {
    try {
        if (IsMainThread()) {
            SceneObject();
            action();
            return;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto request = std::make_shared<ActionRequest>(
            [action = std::move(action), done] {
                // The destructor sets the flag whether the action returns or throws, so a failing
                // action does not leave the worker waiting for the time-out. On a throw the flag
                // is set during unwinding, before Update calls onFail, so the worker may resume
                // before its callback has run.
                struct Mark {
                    std::shared_ptr<std::atomic<bool>> flag;
                    ~Mark() { *flag = true; }
                } mark{done};
                action();
            },
            onFail);
        Enqueue(request);
        // A time-out is reported through onFail, yet the request stays queued. If its late run
        // also fails, onFail is called a second time.
        OrvaneFreezePreventor::Wait([&done] { return done->load(); }, "Orvane Scene Object processing", 10);
    } catch (...) {
        Report(std::current_exception(), onFail);
    }
}

// The factory is called inside the queued action, so the routine is created on the main thread and
// not on the caller's. Without an instance nothing starts.
void OrvaneSceneObjectUtils::DoRoutine(std::function<engine::Routine()> routine) {
    Trigger([routine = std::move(routine)] {
        if (auto* self = Instance()) self->StartCoroutine(routine());
    });
}

void OrvaneSceneObjectUtils::OnGameStop(const std::string& registrant, int priority, Action action) {
    Register(Kind::Stop, registrant, priority, std::move(action));
}

void OrvaneSceneObjectUtils::OnGameContinue(const std::string& registrant, int priority, Action action) {
    Register(Kind::Continue, registrant, priority, std::move(action));
}

void OrvaneSceneObjectUtils::Register(Kind kind, const std::string& registrant, int priority, Action action) {
    // Done before the registry is locked: on a worker this call may wait for the main thread,
    // which takes the same lock in RunActions.
    Trigger([] { SceneObject(); });
    Registry& r = kind == Kind::Stop ? D().stop : D().resume;
    std::lock_guard lock(r.mutex);
    // A repeated registrant is ignored even with another priority or action; the first
    // registration stays.
    if (!r.assigned.insert(registrant).second) return;
    // Registering A at 99, B at 5 and C at 99 gives the groups 99 {A, C} and 5 {B}. RunActions
    // sorts only the groups, so the order of running is B, A, C.
    auto it = std::find_if(r.actions.begin(), r.actions.end(), [&](auto& p) { return p.first == priority; });
    if (it == r.actions.end()) {
        r.actions.emplace_back(priority, std::vector<Action>{});
        it = std::prev(r.actions.end());
    }
    it->second.push_back(std::move(action));
}

// The id is fetched from OrvaneMain on first need and then kept. With no id from there either, it
// throws rather than guess.
bool OrvaneSceneObjectUtils::IsMainThread() {
    if (MainThread.load() == std::thread::id{}) {
        if (auto id = OrvaneMain::MainThreadId()) MainThread = *id;
    }
    const std::thread::id main = MainThread.load();
    if (main == std::thread::id{}) throw ThreadException("No Main Thread to compare");
    return main == std::this_thread::get_id();
}

int OrvaneSceneObjectUtils::WaitingCount() {
    std::lock_guard lock(D().queueMutex);
    return static_cast<int>(D().waitingAction.size());
}

void OrvaneSceneObjectUtils::RecordMainThread() {
    if (MainThread.load() == std::thread::id{}) MainThread = std::this_thread::get_id();
}

void OrvaneSceneObjectUtils::Awake() {
    try {
        gameStop = false;
        OrvaneSceneObjectUtils* expected = nullptr;
        // Takes the place only if it is free. SceneObject may also have set it to this same
        // component, which the comparison below accepts.
        D().instance.compare_exchange_strong(expected, this);
        if (D().instance.load() == this) D().sceneObject = gameObject();
        // Overwrites an id recorded earlier, since the engine calls Awake on its main thread.
        MainThread = std::this_thread::get_id();
        ApplicationRunning = true;
        if (D().instance.load() == this) engine::SceneManager::DontDestroyOnLoad(gameObject());
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kSceneColor);
    }
}

void OrvaneSceneObjectUtils::Update() {
    // Only the owner may drain the queue; a duplicate would otherwise run a second action in the
    // same frame.
    if (D().instance.load() != this) {
        Destroy(this);
        return;
    }
    try {
        std::shared_ptr<ActionRequest> request;
        {
            // The lock covers only the removal, so the action may itself call Trigger without
            // deadlock. What it queues waits for a later frame: with three requests queued, the
            // last runs on the third Update.
            std::lock_guard lock(D().queueMutex);
            if (!D().waitingAction.empty()) {
                request = std::move(D().waitingAction.front());
                D().waitingAction.pop_front();
            }
        }
        if (!request) return;
        try {
            request->MainAction();
        } catch (...) {
            // Without an error callback the failure is dropped, as the caller asked.
            if (request->ErrorCallBack) request->ErrorCallBack(std::current_exception());
        }
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kSceneColor);
    }
}

void OrvaneSceneObjectUtils::RunActions(Kind kind, bool quitting) {
    (void)quitting;
    Registry& r = kind == Kind::Stop ? D().stop : D().resume;
    // The actions run from a copy, without the lock, so one of them may register another. The new
    // one joins from the next pass on.
    std::vector<std::pair<int, std::vector<Action>>> snapshot;
    {
        std::lock_guard lock(r.mutex);
        snapshot = r.actions;
    }
    // Ascending priority also on quit, so the queue is persisted before the store is written.
    std::stable_sort(snapshot.begin(), snapshot.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [priority, list] : snapshot) {
        for (auto& action : list) {
            // Each action has its own handler, so one failure does not keep later ones, such as
            // the final store write at 99, from running.
            try {
                action();
            } catch (const std::exception& e) {
                OrvaneLogUtils::Error(e, kSceneColor);
            } catch (...) {
                OrvaneLogUtils::Error(std::current_exception(), kSceneColor);
            }
        }
    }
}

void OrvaneSceneObjectUtils::Stop(const char* line, bool quitting) {
    // Set before the actions run, so a pause or quit callback that follows finds the stop already
    // done.
    gameStop = true;
    OrvaneLogUtils::Info(line, kSceneColor);
    RunActions(Kind::Stop, quitting);
}

// Acts on changes only, since focus and pause often arrive together. Focus lost, paused, resumed,
// focus gained gives: stop, nothing, continue, nothing. Gaining focus at start does nothing,
// because gameStop is false.
void OrvaneSceneObjectUtils::OnApplicationFocus(bool focus) {
    try {
        RecordMainThread();
        if (D().instance.load() != this) return;
        if (!focus && !gameStop) {
            Stop("On Game Stop", false);
        } else if (focus && gameStop) {
            gameStop = false;
            OrvaneLogUtils::Info("On Game Continue", kSceneColor);
            RunActions(Kind::Continue, false);
        }
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kSceneColor);
    }
}

void OrvaneSceneObjectUtils::OnApplicationPause(bool pause) { OnApplicationFocus(!pause); }

// An app that already stopped on losing focus does not run its stop actions again. They run before
// the threads are shut down, because SavePref gives the workers time to queue their last writes.
void OrvaneSceneObjectUtils::OnApplicationQuit() {
    try {
        RecordMainThread();
        if (D().instance.load() != this) return;
        ApplicationRunning = false;
        if (!gameStop) Stop("On Game Quit", true);
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kSceneColor);
    }
    // No kit thread outlives the app: wake and join them all.
    OrvaneThreadUtils::Shutdown();
}

void OrvaneSceneObjectUtils::OnDestroy() {
    // A duplicate must leave here, or its end would shut down the threads and clear the queue of
    // the active dispatcher.
    if (D().instance.load() != this) return;
    // The engine is tearing the kit object down (engine shutdown without a quit broadcast):
    // the kit's threads end with it.
    ApplicationRunning = false;
    // The threads are ended while the instance and the object are still set; the pointers and the
    // remaining requests are dropped afterwards, without being run.
    OrvaneThreadUtils::Shutdown();
    D().instance = nullptr;
    D().sceneObject = nullptr;
    std::lock_guard lock(D().queueMutex);
    D().waitingAction.clear();
}
