#include "telemetry/core/OrvaneThreadUtils.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneNetUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"
#include "telemetry/core/OrvaneTimings.h"

namespace {

constexpr auto kThreadsColor = OrvaneLogUtils::CoreColor;

struct ThreadState {
    std::mutex mutex;  // guards everything below (the pool's lock, also the job queue's)
    std::condition_variable wake;      // jobs queued, or quitting
    std::condition_variable quitSignal;  // only quitting (interruptible sleeps)
    std::deque<std::shared_ptr<ActionWarp>> actionQueue;
    std::vector<std::thread::id> threadPool;  // live workers
    std::vector<std::thread> threads;         // every started kit thread, joined at shutdown
    std::vector<std::thread::id> finished;    // ended threads not yet joined
    int idle = 0;
    int dedicated = 0;  // live threads of StartDedicatedThread
    int waiting = 0;    // kit threads inside a Waiting (or SleepFor)
    bool setUp = false;
    std::atomic<bool> stopping{false};

    std::mutex scheduleMutex;
    std::vector<std::shared_ptr<ScheduleInfo>> scheduleMap;
};

// Set on the kit's own threads (the pool's and the dedicated ones).
thread_local bool t_kitThread = false;

// Never destroyed: threads may still look at it while static destructors run.
ThreadState& S() {
    static ThreadState* s = new ThreadState();
    return *s;
}

// False until the dispatcher's Awake has set ApplicationRunning, and again from quit or shutdown
// on.
bool Running() { return OrvaneSceneObjectUtils::ApplicationRunning.load() && !S().stopping; }

// Joins threads that have left (their std::thread objects are still held). Call under no lock.
void ReapFinished() {
    std::vector<std::thread> done;
    {
        std::lock_guard lock(S().mutex);
        // An id with no matching thread object is skipped. The objects are moved out here and
        // joined after the lock is released, so the pool is not held up.
        for (auto id : S().finished) {
            auto it = std::find_if(S().threads.begin(), S().threads.end(), [&](auto& t) { return t.get_id() == id; });
            if (it != S().threads.end()) {
                // Moving comes before erasing: destroying a std::thread that is still joinable
                // terminates the process.
                done.push_back(std::move(*it));
                S().threads.erase(it);
            }
        }
        S().finished.clear();
    }
    for (auto& t : done)
        if (t.joinable()) t.join();
}

void AtExitShutdown() { OrvaneThreadUtils::Shutdown(); }

// No kit thread or scheduled job outlives the engine it was started under, and the next engine
// finds the kit not stopping.
HS_CLEAR_AT_STOP([] {
    OrvaneThreadUtils::Shutdown();
    S().stopping = false;
});

}  // namespace

void ActionWarp::Invoke() {
    try {
        if (Action) Action();
    } catch (...) {
        _exception = std::current_exception();
        OrvaneLogUtils::Error(_exception, kThreadsColor);
    }
    _isDone.store(true, std::memory_order_release);
}

// An entry never triggered is due at once, and one whose job is queued or running is not.
// Otherwise the interval counts from the last trigger: with a trigger at 10000 and a span of 5000,
// the entry is not due at 15000 but is at 15001. A job that outlasts its interval becomes due as
// soon as it is done.
bool ScheduleInfo::CanInvoke() const {
    if (!ActionWarp) return true;
    if (!ActionWarp->IsDone()) return false;
    return InvokeTimeMillisSec + TimeSpan.load() < OrvaneTimeUtils::CurrentTimeMillis();
}

// The time is taken before queueing, so time spent in the queue counts towards the interval. The
// job holds its own copy of the action and does not depend on the entry.
void ScheduleInfo::Trigger() {
    InvokeTimeMillisSec = OrvaneTimeUtils::CurrentTimeMillis();
    ActionWarp = OrvaneThreadUtils::Execute([action = Action] { action(); });
}

void OrvaneThreadUtils::EnsureSetUp() {
    bool start = false;
    {
        std::lock_guard lock(S().mutex);
        if (!S().setUp) {
            S().setUp = true;
            S().stopping = false;
            start = true;
        }
    }
    if (!start) return;
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(AtExitShutdown); });
    try {
        OrvaneSceneObjectUtils::DoRoutine(&OrvaneThreadUtils::CheckSchedule);
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kThreadsColor);
    }
}

// Returns at once with a handle whose IsDone tells when the job has run. No thread is started
// here: with no idle worker, the job waits for a busy one or for the checker to add one.
std::shared_ptr<ActionWarp> OrvaneThreadUtils::Execute(std::function<void()> action) {
    EnsureSetUp();
    auto job = std::make_shared<ActionWarp>(std::move(action));
    {
        std::lock_guard lock(S().mutex);
        S().actionQueue.push_back(job);
    }
    S().wake.notify_one();
    return job;
}

void OrvaneThreadUtils::WorkerBody() {
    const auto self = std::this_thread::get_id();
    t_kitThread = true;
    {
        std::lock_guard lock(S().mutex);
        S().threadPool.push_back(self);
    }
    try {
        while (Running()) {
            std::shared_ptr<ActionWarp> job;
            {
                std::unique_lock lock(S().mutex);
                if (S().actionQueue.empty()) {
                    // Leaves the pool under the lock it was counted under: workers finishing
                    // together must not all see the same surplus and all leave.
                    if (static_cast<int>(S().threadPool.size()) > MaxPoolSize) {
                        std::erase(S().threadPool, self);
                        break;
                    }
                    // Idle: sleep until a job is queued or the app quits. A sleeping worker
                    // counts as responsive, so the checker adds no thread while one waits.
                    ++S().idle;
                    S().wake.wait(lock, [] { return !S().actionQueue.empty() || !Running(); });
                    --S().idle;
                } else {
                    job = std::move(S().actionQueue.front());
                    S().actionQueue.pop_front();
                }
            }
            if (job) job->Invoke();
            _lastResponseTime = OrvaneTimeUtils::CurrentTimeMillis();
        }
    } catch (const std::exception& e) {
        OrvaneLogUtils::Warning(e, kThreadsColor);
    }
    std::lock_guard lock(S().mutex);
    std::erase(S().threadPool, self);
    S().finished.push_back(self);
}

bool OrvaneThreadUtils::ShouldCreateThread() {
    std::lock_guard lock(S().mutex);
    return !S().actionQueue.empty() && S().idle == 0 &&
           _lastResponseTime.load() + OrvaneTimings::PoolGrowthWait().count() <
               OrvaneTimeUtils::CurrentTimeMillis();
}

void OrvaneThreadUtils::CreateNewThread() {
    ReapFinished();
    try {
        std::lock_guard lock(S().mutex);
        if (S().stopping) return;
        S().threads.emplace_back(&OrvaneThreadUtils::WorkerBody);
    } catch (const std::exception& e) {
        OrvaneLogUtils::Warning(e, kThreadsColor);
    }
}

void OrvaneThreadUtils::StartDedicatedThread(std::function<void()> body) {
    std::lock_guard lock(S().mutex);
    if (S().stopping) return;
    ++S().dedicated;
    S().threads.emplace_back([body = std::move(body)] {
        t_kitThread = true;
        try {
            body();
        } catch (const std::exception& e) {
            OrvaneLogUtils::Error(e, kThreadsColor);
        }
        std::lock_guard lock(S().mutex);
        --S().dedicated;
        S().finished.push_back(std::this_thread::get_id());
    });
}

bool OrvaneThreadUtils::SleepFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(S().mutex);
    if (t_kitThread) ++S().waiting;
    const bool slept = !S().quitSignal.wait_for(lock, duration, [] { return !Running(); });
    if (t_kitThread) --S().waiting;
    return slept;
}

OrvaneThreadUtils::Waiting::Waiting() : _counted(t_kitThread) {
    if (!_counted) return;
    std::lock_guard lock(S().mutex);
    ++S().waiting;
}

OrvaneThreadUtils::Waiting::~Waiting() {
    if (!_counted) return;
    std::lock_guard lock(S().mutex);
    --S().waiting;
}

bool OrvaneThreadUtils::WaitForIdle(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::lock_guard lock(S().mutex);
            // Every kit thread idle or waiting, and no idle one about to take a queued job (with
            // none idle, a queued job waits for a thread the main thread has to answer first).
            const ThreadState& t = S();
            if (t.idle + t.waiting >= static_cast<int>(t.threadPool.size()) + t.dedicated &&
                (t.actionQueue.empty() || t.idle == 0))
                return true;
        }
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

engine::Routine OrvaneThreadUtils::CheckSchedule() {
    while (Running()) {
        try {
            std::vector<std::shared_ptr<ScheduleInfo>> snapshot;
            {
                std::lock_guard lock(S().scheduleMutex);
                snapshot = S().scheduleMap;
            }
            for (auto& entry : snapshot) {
                try {
                    if (entry->CanInvoke()) entry->Trigger();
                } catch (const std::exception& e) {
                    OrvaneLogUtils::Warning(e, kThreadsColor);
                }
            }
            if (ShouldCreateThread()) CreateNewThread();
        } catch (const std::exception& e) {
            OrvaneLogUtils::Error(e, kThreadsColor);
        }
        const auto tick = OrvaneTimings::CheckerTick();
        co_await engine::WaitForSecondsRealtime{std::chrono::duration<double>(tick).count()};
    }
}

void OrvaneThreadUtils::Schedule(const engine::Delegate<void()>& action, std::chrono::milliseconds timeSpan) {
    EnsureSetUp();
    bool startChecker = false;
    {
        std::lock_guard lock(S().scheduleMutex);
        startChecker = S().scheduleMap.empty();
        for (auto& entry : S().scheduleMap) {
            if (entry->Action == action) {
                entry->TimeSpan = timeSpan.count();
                return;
            }
        }
        try {
            S().scheduleMap.push_back(std::make_shared<ScheduleInfo>(timeSpan, action));
        } catch (const std::exception&) {
            OrvaneLogUtils::Warning(std::string_view("Schedule fail"), kThreadsColor);
            return;
        }
    }
    // An empty map gets a checker of its own; two running side by side are harmless since
    // a job still running is never triggered again.
    if (startChecker) OrvaneSceneObjectUtils::DoRoutine(&OrvaneThreadUtils::CheckSchedule);
}

bool OrvaneThreadUtils::Stopping() { return S().stopping.load(); }

void OrvaneThreadUtils::Shutdown() {
    if (std::this_thread::get_id() != std::thread::id{}) {
        std::lock_guard lock(S().mutex);
        const auto self = std::this_thread::get_id();
        // Returns before anything has been changed, so a call from a kit thread has no effect.
        for (auto& t : S().threads)
            if (t.get_id() == self) return;  // a kit thread cannot join itself
    }
    std::vector<std::thread> threads;
    // Raised before the joins, so a worker blocked in a request comes back quickly instead of
    // holding up the exit until its time-out.
    OrvaneNetUtils::CancelAll = true;
    {
        std::lock_guard lock(S().mutex);
        // Set under the mutex so that a worker between testing its predicate and falling asleep
        // cannot miss the notification. The thread list is moved out because the workers need this
        // mutex to finish, and joining while holding it would deadlock.
        S().stopping = true;
        threads = std::move(S().threads);
        S().threads.clear();
    }
    S().wake.notify_all();
    S().quitSignal.notify_all();
    for (auto& t : threads)
        if (t.joinable()) t.join();
    // With the threads gone, leftover jobs are discarded unrun and their handles never report
    // done. stopping stays true until the next EnsureSetUp, which setUp = false makes possible.
    std::lock_guard lock(S().mutex);
    S().finished.clear();
    S().threadPool.clear();
    S().actionQueue.clear();
    S().setUp = false;
    {
        std::lock_guard slock(S().scheduleMutex);
        S().scheduleMap.clear();
    }
    _lastResponseTime = 0;
    // Lowered only after the joins, so that no request of an ending thread escapes cancellation.
    OrvaneNetUtils::CancelAll = false;
}

int OrvaneThreadUtils::PoolSize() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().threadPool.size());
}

int OrvaneThreadUtils::IdleCount() {
    std::lock_guard lock(S().mutex);
    return S().idle;
}

int OrvaneThreadUtils::QueuedJobs() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().actionQueue.size());
}

int OrvaneThreadUtils::ScheduleCount() {
    std::lock_guard lock(S().scheduleMutex);
    return static_cast<int>(S().scheduleMap.size());
}

// The interval in milliseconds as last set by Schedule, or -1 when the action has no entry, for
// instance after a shutdown has emptied the map.
std::int64_t OrvaneThreadUtils::ScheduledInterval(const engine::Delegate<void()>& action) {
    std::lock_guard lock(S().scheduleMutex);
    for (auto& entry : S().scheduleMap)
        if (entry->Action == action) return entry->TimeSpan.load();
    return -1;
}
