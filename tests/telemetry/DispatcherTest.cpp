// The kit's door to the main thread, its stop/continue relay, the worker pool and scheduler.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "KitFixture.h"
#include "telemetry/core/OrvaneFreezePreventor.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/SingletonDontDestroy.h"
#include "telemetry/core/ThreadException.h"

using namespace std::chrono_literals;

// Has no set-up of its own: each case calls StartDispatcher itself, so the first one can look at
// the state before the kit object exists.
class Dispatcher : public KitTest {};

TEST_F(Dispatcher, MainThreadIsUnknownBeforeTheKitObjectExists) {
    try {
        OrvaneSceneObjectUtils::IsMainThread();
        FAIL() << "no exception";
    } catch (const ThreadException& e) {
        EXPECT_STREQ(e.what(), "No Main Thread to compare");
    }
    StartDispatcher();
    EXPECT_TRUE(OrvaneSceneObjectUtils::IsMainThread());
    bool onWorker = true;
    // Joined within the same statement, so `onWorker` is written before it is read and needs no
    // atomic.
    std::thread([&] { onWorker = !OrvaneSceneObjectUtils::IsMainThread(); }).join();
    EXPECT_TRUE(onWorker);
}

TEST_F(Dispatcher, KitObjectIsNamedOrvaneAndSurvivesSceneLoads) {
    StartDispatcher();
    auto* go = OrvaneSceneObjectUtils::SceneObject();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Orvane");
    // Being in the persistent scene is what lets the object outlive scene loads; the case checks
    // the scene instead of loading another.
    EXPECT_EQ(go->scene(), engine::SceneManager::Instance().persistentScene());
    EXPECT_EQ(go->GetComponent<OrvaneSceneObjectUtils>(), OrvaneSceneObjectUtils::Instance());
    EXPECT_TRUE(OrvaneSceneObjectUtils::ApplicationRunning);
}

TEST_F(Dispatcher, TriggerRunsInALaterFrameOneRequestPerFrame) {
    StartDispatcher();
    std::vector<int> ran;
    // Each lambda copies `i`, since the loop variable is gone by the time a frame runs the
    // request. The requests run in the order they were queued, one for each Step.
    for (int i = 0; i < 3; ++i) OrvaneSceneObjectUtils::Trigger([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());  // never inline, even on the main thread
    eng.Step();
    EXPECT_EQ(ran, std::vector<int>{0});
    eng.Step();
    eng.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(Dispatcher, FailuresGoToTheErrorCallbackOrAreDropped) {
    StartDispatcher();
    std::string seen;
    // An exception from a request must not escape into the frame. It goes to the second argument,
    // and without one it is dropped and not even logged, as the next request shows.
    OrvaneSceneObjectUtils::Trigger([] { throw std::runtime_error("boom"); },
                                    [&](std::exception_ptr e) { seen = OrvaneLogUtils::Describe(e); });
    OrvaneSceneObjectUtils::Trigger([] { throw std::runtime_error("silent"); });
    // Two requests at one per frame need two frames, so three steps are enough to see the outcome
    // of both.
    Steps(3);
    EXPECT_EQ(seen, "boom");
    EXPECT_FALSE(Logged("silent"));
}

TEST_F(Dispatcher, TriggerSyncInlineOnMainAndWaitedForFromAWorker) {
    StartDispatcher();
    bool inline_ = false;
    // On the main thread the action runs at once: waiting there for a later frame would block the
    // very thread that has to run it.
    OrvaneSceneObjectUtils::TriggerSync([&] { inline_ = true; });
    EXPECT_TRUE(inline_);

    std::atomic<bool> ranOnMain{false}, returned{false};
    std::thread worker([&] {
        OrvaneSceneObjectUtils::TriggerSync([&] { ranOnMain = OrvaneSceneObjectUtils::IsMainThread(); });
        returned = true;
    });
    // The worker returns only after a frame has served its request, so frames have to run before
    // the join and not after it.
    EXPECT_TRUE(RunUntil([&] { return returned.load(); }, 3s));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

// Giving up does not withdraw the request. TriggerSync reports the failure to its error callback,
// yet the action stays queued and runs in the next frame. Whatever an action captures therefore
// has to outlive the wait: `ran` belongs to the test body and is still there when Step runs.
TEST_F(Dispatcher, TriggerSyncTimesOutWhileTheMainThreadIsBlockedAndStillRunsLater) {
    StartDispatcher();
    std::atomic<bool> ran{false};
    std::string failure;
    std::thread worker([&] {
        OrvaneSceneObjectUtils::TriggerSync([&] { ran = true; },
                                            [&](std::exception_ptr e) { failure = OrvaneLogUtils::Describe(e); });
    });
    // Joining here is deliberate. It blocks the main thread, so no frame can serve the request
    // before the wait runs out.
    worker.join();  // the main thread runs no frame meanwhile
    EXPECT_EQ(failure, "Orvane Scene Object processing not responding");
    EXPECT_FALSE(ran);
    eng.Step();
    EXPECT_TRUE(ran);
}

TEST_F(Dispatcher, StopRunsOnceAndContinueOnceInPriorityOrder) {
    StartDispatcher();
    std::vector<std::string> order;
    // Registered with priority 2 before 0, to show that the lower number runs first whatever the
    // order of registration.
    OrvaneSceneObjectUtils::OnGameStop("B", 2, [&] { order.push_back("stop2"); });
    OrvaneSceneObjectUtils::OnGameStop("A", 0, [&] { order.push_back("stop0"); });
    // The name "A" already has a stop action, so this one is ignored and the first stays.
    OrvaneSceneObjectUtils::OnGameStop("A", 0, [&] { order.push_back("second registration"); });
    // A throwing action is logged as an error and must not keep the others from running: D has the
    // same priority, comes after it and still runs.
    OrvaneSceneObjectUtils::OnGameStop("C", 99, [&] { throw std::runtime_error("stop failed"); });
    OrvaneSceneObjectUtils::OnGameStop("D", 99, [&] { order.push_back("stop99"); });
    OrvaneSceneObjectUtils::OnGameContinue("A", 0, [&] { order.push_back("continue"); });

    // Losing focus and being paused are reported separately but count as one stop. The way back
    // below, in the reverse order, likewise counts as one continue.
    eng.NotifyFocus(false);
    eng.NotifyPause(true);
    EXPECT_EQ(order, (std::vector<std::string>{"stop0", "stop2", "stop99"}));
    EXPECT_EQ(CountLogged("On Game Stop", engine::LogLevel::Info), 1);
    EXPECT_EQ(CountLogged("stop failed", engine::LogLevel::Error), 1);

    order.clear();
    eng.NotifyPause(false);
    eng.NotifyFocus(true);
    EXPECT_EQ(order, std::vector<std::string>{"continue"});
    EXPECT_EQ(CountLogged("<color=#ecbd77> On Game Continue </color>", engine::LogLevel::Info), 1);
}

// The focus loss has already run the stop actions and no continue came between, so the quit must
// not run them a second time. It still ends the workers and clears ApplicationRunning.
TEST_F(Dispatcher, QuitRightAfterAStopDoesNotStopAgainAndEndsTheWorkers) {
    StartDispatcher();
    int stops = 0;
    OrvaneSceneObjectUtils::OnGameStop("A", 0, [&] { ++stops; });
    // The empty job is there only to bring a worker into the pool, so that the quit has one to
    // end.
    OrvaneThreadUtils::Execute([] {});
    ASSERT_TRUE(RunUntil([] { return OrvaneThreadUtils::PoolSize() == 1; }, 3s));
    eng.NotifyFocus(false);
    eng.Quit();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(OrvaneSceneObjectUtils::ApplicationRunning);
    EXPECT_EQ(OrvaneThreadUtils::PoolSize(), 0);
    EXPECT_FALSE(Logged("On Game Quit"));
}

// The counterpart of the case above: with no stop before it, the quit itself runs the actions and
// logs its own line.
TEST_F(Dispatcher, QuitWithoutAStopRunsTheStopActions) {
    StartDispatcher();
    int stops = 0;
    OrvaneSceneObjectUtils::OnGameStop("A", 0, [&] { ++stops; });
    eng.Quit();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Logged("On Game Quit"));
}

namespace {
// Never finishes by itself: each resume counts one frame and suspends until the next. The
// coroutine keeps a copy of the pointer and not of the counter, so the counter has to outlive the
// routine's last resume.
engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}
}  // namespace

TEST_F(Dispatcher, RoutinesRunOnTheDispatcher) {
    StartDispatcher();
    int frames = 0;
    OrvaneSceneObjectUtils::DoRoutine([&frames] { return CountFrames(&frames); });
    Steps(5);
    // Three out of five steps is enough, which leaves room for the frames that pass before the
    // routine is started.
    EXPECT_GE(frames, 3);
}

class Probe : public engine::Component {};
class ProbeSingleton : public SingletonDontDestroy<ProbeSingleton> {};

// Instance() looks for a component that already exists before making one, and the object that
// holds it then belongs to the persistent scene. The next case covers the other path, where none
// exists.
TEST_F(Dispatcher, SingletonTakesAnExistingComponentOrAttachesOneToTheKitObject) {
    StartDispatcher();
    auto* existing = engine::GameObject::Create("Holder")->AddComponent<ProbeSingleton>();
    EXPECT_EQ(ProbeSingleton::Instance(), existing);
    EXPECT_EQ(existing->gameObject()->scene(), engine::SceneManager::Instance().persistentScene());
}

TEST_F(Dispatcher, SingletonFromAWorkerIsMadeOnTheMainThread) {
    StartDispatcher();
    std::atomic<ProbeSingleton*> got{nullptr};
    // The calling worker waits inside Instance() until a frame has made the component, so the main
    // thread has to run frames before it joins.
    std::thread worker([&] { got = ProbeSingleton::Instance(); });
    ASSERT_TRUE(RunUntil([&] { return got.load() != nullptr; }, 3s));
    worker.join();
    EXPECT_EQ(got.load()->gameObject(), OrvaneSceneObjectUtils::SceneObject());
}

// --- Workers and scheduling ---

class Workers : public KitTest {};

TEST_F(Workers, FirstJobRunsWithinAboutASecond) {
    StartDispatcher();
    auto job = OrvaneThreadUtils::Execute([] {});
    const auto start = std::chrono::steady_clock::now();
    // Three seconds only keep the test from hanging; the requirement is the 1500 ms below. The
    // pool starts without a thread, so the time includes adding the first worker.
    ASSERT_TRUE(RunUntil([&] { return job->IsDone(); }, 3s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(job->Exception(), nullptr);
}

// The exception takes two ways out: it is kept in the job for whoever started it, and it is
// logged. The worker has to survive it, which the second job shows by finishing with the pool
// still at one thread.
TEST_F(Workers, AJobsExceptionIsKeptAndLoggedAndTheWorkerLives) {
    StartDispatcher();
    auto bad = OrvaneThreadUtils::Execute([] { throw std::runtime_error("job failed"); });
    ASSERT_TRUE(RunUntil([&] { return bad->IsDone(); }, 3s));
    EXPECT_EQ(OrvaneLogUtils::Describe(bad->Exception()), "job failed");
    EXPECT_EQ(CountLogged("<color=#ecbd77> job failed </color>", engine::LogLevel::Error), 1);
    auto good = OrvaneThreadUtils::Execute([] {});
    ASSERT_TRUE(RunUntil([&] { return good->IsDone(); }, 5s));
    EXPECT_EQ(OrvaneThreadUtils::PoolSize(), 1);
}

// The stop's moment for the kit's threads: over once none of them can still queue anything (each
// idle, asleep or waiting for the main thread), not a fixed time; a busy one holds it to the limit.
TEST_F(Workers, WaitForIdleEndsOnceNoKitThreadIsBusy) {
    StartDispatcher();
    // With no kit thread at all there is nothing to wait for, so even a limit of zero succeeds.
    EXPECT_TRUE(OrvaneThreadUtils::WaitForIdle(0ms)) << "no kit thread yet";
    std::atomic<bool> release{false}, asleep{false};
    // The job has two phases. The plain sleep in its loop counts as busy, while SleepFor counts as
    // idle because the kit knows that the thread is asleep.
    auto busy = OrvaneThreadUtils::Execute([&] {
        while (!release) std::this_thread::sleep_for(1ms);
        asleep = true;
        OrvaneThreadUtils::SleepFor(60s);  // ends with the engine's stop
    });
    // An empty queue along with one worker means that the job has been taken up, so the check
    // below really meets a busy thread.
    ASSERT_TRUE(RunUntil([] { return OrvaneThreadUtils::PoolSize() == 1 && OrvaneThreadUtils::QueuedJobs() == 0; }, 5s));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(OrvaneThreadUtils::WaitForIdle(50ms)) << "a job is running";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    release = true;
    // `asleep` is set just before SleepFor is entered, so the thread may still be busy for a
    // moment. The limit of the next call covers that gap.
    ASSERT_TRUE(RunUntil([&] { return asleep.load(); }, 5s));
    EXPECT_TRUE(OrvaneThreadUtils::WaitForIdle(20s)) << "a job asleep in SleepFor queues nothing";
    // The thread outlives this body until the fixture's shutdown: what it reads is its own.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    OrvaneThreadUtils::StartDedicatedThread([answered] {
        OrvaneFreezePreventor::Wait([answered] { return answered->load(); }, "test", 1);
    });
    EXPECT_TRUE(OrvaneThreadUtils::WaitForIdle(20s)) << "a dedicated thread waiting for the main thread";
    *answered = true;
}

// Five jobs block until `release` is set, so none of the workers can take a second one and the
// pool has to reach five. Once released, one worker leaves and four stay idle.
TEST_F(Workers, PoolGrowsWhileJobsWaitAndKeepsFourIdleThreads) {
    StartDispatcher();
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    for (int i = 0; i < 5; ++i)
        OrvaneThreadUtils::Execute([&] {
            ++started;
            while (!release) std::this_thread::sleep_for(5ms);
        });
    // Every worker is busy for more than two seconds, so the checker adds one a tick.
    ASSERT_TRUE(RunUntil([] { return OrvaneThreadUtils::PoolSize() == 5; }, 15s));
    ASSERT_TRUE(RunUntil([&] { return started == 5; }, 3s));
    release = true;
    ASSERT_TRUE(RunUntil([] { return OrvaneThreadUtils::PoolSize() == 4 && OrvaneThreadUtils::IdleCount() == 4; }, 3s));
    ASSERT_TRUE(RunPastScheduledJobs());  // two more ticks of the checker
    // Still four after further ticks: the surplus thread goes, but the idle ones that are kept are
    // not reduced any further.
    EXPECT_EQ(OrvaneThreadUtils::PoolSize(), 4);
}

namespace {
// At file scope because Schedule is given a plain function, which cannot capture. They are atomic
// since the job runs on a worker while the test reads them.
std::atomic<int> g_runs{0};
std::atomic<int> g_overlap{0};
std::atomic<bool> g_running{false};
void SlowJob() {
    // The exchange returns the previous value, so true means that another run was still under way.
    if (g_running.exchange(true)) ++g_overlap;
    ++g_runs;
    // Longer than the interval of one second used below, so a scheduler that did not wait for the
    // previous run would overlap.
    std::this_thread::sleep_for(2500ms);
    g_running = false;
}
void OtherJob() {}
}  // namespace

TEST_F(Workers, AScheduledJobNeverOverlapsItself) {
    StartDispatcher();
    OrvaneThreadUtils::Schedule(&SlowJob, 1s);
    // Runs of 2.5 s that never overlap can start at most three times in 6.5 s, at about 0, 2.5 and
    // 5 s at the earliest. A late first start still leaves room for two.
    RunFor(6500ms);
    EXPECT_EQ(g_overlap, 0);
    EXPECT_GE(g_runs, 2);
    EXPECT_LE(g_runs, 3);
}

TEST_F(Workers, SchedulingAgainOnlyChangesTheInterval) {
    StartDispatcher();
    OrvaneThreadUtils::Schedule(&OtherJob, 1s);
    // A schedule is identified by its function, so the second call replaces the interval instead
    // of adding an entry. The interval is reported in milliseconds, hence 5000.
    OrvaneThreadUtils::Schedule(&OtherJob, 5s);
    EXPECT_EQ(OrvaneThreadUtils::ScheduleCount(), 1);
    EXPECT_EQ(OrvaneThreadUtils::ScheduledInterval(&OtherJob), 5000);
}

TEST_F(Workers, IdleWorkersSleepWithoutSpinning) {
    StartDispatcher();
    OrvaneThreadUtils::Execute([] {});
    ASSERT_TRUE(RunUntil([] { return OrvaneThreadUtils::IdleCount() == 1; }, 3s));
    // std::clock measures the processor time of the whole process, all threads included, and
    // sleeping adds none. The limit of 0.05 s over half a second is a tenth of one core, which a
    // spinning worker would far exceed.
    const std::clock_t before = std::clock();
    std::this_thread::sleep_for(500ms);  // no frames: only kit threads could burn CPU
    const double cpu = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpu, 0.05);
}
