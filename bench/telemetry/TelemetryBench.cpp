// Costs of the telemetry kit: the main-thread price of one level log, the CPU an idle kit
// takes, and the time to deliver 100 queued messages to a loopback server.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "support/BackendProcess.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"

using namespace std::chrono_literals;

namespace {

// The real local backend (hideseek-backend) on a free loopback port, with every host of the kit pointed at it.
class Backend {
public:
    // The server member is built before this body runs, so its address is already known. A Backend
    // must exist before StartKit, so that the kit starts with these endpoints.
    Backend() {
        engine::Settings::Set("endpoints.dataWarehouse", server.Url());
        engine::Settings::Set("endpoints.configGateway", server.Url());
    }
    // A running total since the server started, so callers compare two readings.
    int Levels() const { return static_cast<int>(server.Received("/level-log").size()); }
    testsupport::BackendProcess server;
};

// User plus system time of all threads together, the main one included.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of every thread but the main one (the kit's workers), from /proc.
double OtherThreadsCpuSeconds() {
    // Only threads alive at this moment are listed, so one that ends between two readings takes
    // its time out of the sum.
    double total = 0;
    // On Linux the main thread's task id equals the process id, which is how it is told apart.
    const std::string self = std::to_string(::getpid());
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        if (entry.path().filename() == self) continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        // The thread name stands in brackets and may itself hold spaces or brackets, so fields are
        // counted from the last one. A thread that ended before its file was read gives an empty
        // line and is skipped.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::string f;
        unsigned long long utime = 0, stime = 0;
        // The text after the bracket begins at field 3, the state letter, hence the start at 3.
        // Fields 14 and 15 are user and system time in clock ticks.
        for (int i = 3; i <= 15 && fields >> f; ++i) {
            if (i == 14) utime = std::stoull(f);
            if (i == 15) stime = std::stoull(f);
        }
        // Ticks become seconds: 250 ticks at 100 per second are 2.5 s.
        total += static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return total;
}

// Starts the whole kit on a real-clock headless engine and waits for its start-up.
void StartKit(engine::Engine& eng) {
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
    OrvaneMain::Init();
    // Frames must keep running while start-up is under way. The wait ends after 20 seconds even if
    // InitComplete is still false.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!OrvaneMain::InitComplete && std::chrono::steady_clock::now() < end) eng.Step();
}

// Sets up by hand the few things logging needs and does not call OrvaneMain::Init, so the loop
// times the call on the main thread and not the delivery.
void BM_LevelLogOnMainThread(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
    engine::Engine eng{engine::EngineOptions{.virtualClock = true, .headless = true}};
    OrvaneSceneObjectUtils::MainThread = std::this_thread::get_id();
    OrvaneSceneObjectUtils::SceneObject()->AddComponent<OrvanePlayerPrefUtils>();
    eng.Step();
    OrvaneMain::InitComplete = true;
    ILog* log = DWHLog::Log();
    int level = 0;
    for (auto _ : state) {
        log->LevelLog(level++ % 50, 42, 0, std::string("Hide"), LevelStatus::Fail);
        // Emptying the queue keeps it from growing with the number of iterations. The clock is
        // paused because throwing messages away is not part of a log's price.
        if (DWHLog::WaitingQueue.Count() > 100) {
            state.PauseTiming();
            while (DWHLog::WaitingQueue.Dequeue()) {
            }
            state.ResumeTiming();
        }
    }
    OrvaneThreadUtils::Shutdown();
}
BENCHMARK(BM_LevelLogOnMainThread)->Unit(benchmark::kMicrosecond);

void BM_IdleKitCpu(benchmark::State& state) {
    Backend backend;
    engine::Engine eng{engine::EngineOptions{.virtualClock = false, .headless = true}};
    StartKit(eng);
    // Let start-up's messages go out, then measure ten seconds of an idle game.
    for (auto end = std::chrono::steady_clock::now() + 6s; std::chrono::steady_clock::now() < end;) eng.Step();
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds(), workers0 = OtherThreadsCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        for (auto end = t0 + 10s; std::chrono::steady_clock::now() < end;) eng.Step();
        // Wall time is measured, not taken as ten seconds, because the last Step can run past the
        // deadline.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Percent of one core: 2 s of CPU in 10 s gives 20, and several busy threads can pass 100.
        state.counters["process_cpu_percent"] = 100.0 * (ProcessCpuSeconds() - cpu0) / wall;
        state.counters["kit_worker_cpu_percent"] = 100.0 * (OtherThreadsCpuSeconds() - workers0) / wall;
        state.counters["kit_threads"] = OrvaneThreadUtils::PoolSize();
    }
    eng.Quit();
}
// One iteration, because each lasts ten seconds and would overwrite the counters of the one
// before.
BENCHMARK(BM_IdleKitCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same ten seconds of frames without the kit: what the engine's loop itself costs.
void BM_IdleEngineCpuWithoutKit(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
    engine::Engine eng{engine::EngineOptions{.virtualClock = false, .headless = true}};
    for (auto _ : state) {
        // Measured as in BM_IdleKitCpu, so the difference between the two process figures is
        // roughly what the kit adds.
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        for (auto end = t0 + 10s; std::chrono::steady_clock::now() < end;) eng.Step();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["process_cpu_percent"] = 100.0 * (ProcessCpuSeconds() - cpu0) / wall;
    }
}
BENCHMARK(BM_IdleEngineCpuWithoutKit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Deliver100Messages(benchmark::State& state) {
    Backend backend;
    engine::Engine eng{engine::EngineOptions{.virtualClock = false, .headless = true}};
    StartKit(eng);
    for (auto _ : state) {
        // Level logs may already have arrived during start-up, so only the increase from here
        // counts as delivered.
        const int before = backend.Levels();
        for (int i = 0; i < 100; ++i) DWHLog::Log()->LevelLog(1000 + i, 30, 0, std::string("Hide"), LevelStatus::Fail);
        // Taken after the 100 calls, so the seconds counter leaves out the cost of queueing them,
        // while the benchmark's own time includes it.
        const auto t0 = std::chrono::steady_clock::now();
        int delivered = 0;
        // After two minutes the wait gives up, and a delivered counter below 100 shows it. The
        // server is asked only after every six frames, so the seconds figure is no finer than
        // that.
        while (delivered < 100 && std::chrono::steady_clock::now() - t0 < 120s) {
            for (int f = 0; f < 6; ++f) eng.Step();  // ask the server about every tenth of a second
            delivered = backend.Levels() - before;
        }
        state.counters["delivered"] = delivered;
        state.counters["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    eng.Quit();
}
BENCHMARK(BM_Deliver100Messages)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
