#pragma once
// The kit's worker threads: one job queue served by a self-sizing pool, and a scheduler that
// re-runs registered jobs periodically. The schedule checker ticks once a second on the main
// thread; it starts a worker whenever jobs wait and no worker has answered for two seconds.
// Idle workers sleep on a signal (no polling) and the pool keeps at most MaxPoolSize of them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"

// One queued job and what became of it.
class ActionWarp {
public:
    explicit ActionWarp(std::function<void()> action) : Action(std::move(action)) {}

    // Runs the action; an exception is kept in Exception and logged. IsDone is set either way.
    void Invoke();
    bool IsDone() const { return _isDone.load(std::memory_order_acquire); }
    std::exception_ptr Exception() const { return IsDone() ? _exception : nullptr; }

    std::function<void()> Action;

private:
    std::atomic<bool> _isDone{false};
    std::exception_ptr _exception;
};

// One periodic job.
class ScheduleInfo {
public:
    ScheduleInfo(std::chrono::milliseconds timeSpan, engine::Delegate<void()> action)
        : TimeSpan(timeSpan.count()), Action(std::move(action)) {}

    // No run yet, or the last run has finished and its start lies more than one interval back.
    bool CanInvoke() const;
    // Starts a run: stamps the start time and queues a fresh job.
    void Trigger();

    std::atomic<std::int64_t> TimeSpan;  // milliseconds
    std::int64_t InvokeTimeMillisSec = 0;
    std::shared_ptr<::ActionWarp> ActionWarp;
    engine::Delegate<void()> Action;
};

class OrvaneThreadUtils {
public:
    static constexpr int MaxPoolSize = 4;

    // Queues `action` for a worker; the returned job tells when it is done.
    static std::shared_ptr<ActionWarp> Execute(std::function<void()> action);
    // Runs `action` on a worker from the checker's next tick on and then every `timeSpan`;
    // scheduling the same action again only changes its interval.
    static void Schedule(const engine::Delegate<void()>& action, std::chrono::milliseconds timeSpan);

    static bool ShouldCreateThread();
    static void CreateNewThread();
    // The schedule checker: a main-thread routine ticking once a second until the app quits.
    static engine::Routine CheckSchedule();

    // Starts a kit thread outside the pool (joined by Shutdown like the workers).
    static void StartDedicatedThread(std::function<void()> body);
    // Sleeps up to `duration`; returns early (false) when the app quits.
    static bool SleepFor(std::chrono::milliseconds duration);
    // Waits, at most `limit`, until every kit thread (the pool's and the dedicated ones) is idle
    // or waiting (in SleepFor, or for the main thread) and no idle one has a queued job to take,
    // so that none is about to queue anything; true when so (at once with no kit thread).
    static bool WaitForIdle(std::chrono::milliseconds limit);
    // While one lives on a kit thread, WaitForIdle counts that thread as waiting.
    class Waiting {
    public:
        Waiting();
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        bool _counted;
    };

    // App quit: wakes every kit thread, joins them, and forgets the scheduled jobs so that a
    // later start begins afresh. Safe to call more than once; never call from a kit thread.
    static void Shutdown();
    // True from the start of Shutdown until the next start-up or the engine's stop: the main
    // thread no longer serves hand-offs, so kit threads stop waiting for it.
    static bool Stopping();

    // Live pool threads, queued jobs, scheduled entries (for diagnostics and tests).
    static int PoolSize();
    static int IdleCount();
    static int QueuedJobs();
    static int ScheduleCount();
    static std::int64_t ScheduledInterval(const engine::Delegate<void()>& action);  // -1 when absent

    static inline std::atomic<std::int64_t> _lastResponseTime{0};

private:
    static void EnsureSetUp();
    static void WorkerBody();
};
