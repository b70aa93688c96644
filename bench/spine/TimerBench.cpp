// The gameplay timer's per-frame path: 40 listeners on TICK and POST_TICK (the player, AI units,
// mediators and HUD of a full game). Argument 1: one of them also leaves and rejoins every frame,
// so that the list's holes and compaction are exercised (making the two delegates of a
// subscription costs allocations; the walk itself must not). Heap allocations per frame are
// counted.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "gameplay/core/framework/Timer.h"
#include "support/AllocationCounter.h"

namespace {

struct Listener {
    Game::Core::Timer* timer = nullptr;
    int ticks = 0;
    bool churn = false;
    void OnTick() {
        ++ticks;
        if (churn) {  // unsubscribes during the pass and comes back at the end of the list
            timer->TICK -= engine::Delegate<void()>(this, &Listener::OnTick);
            timer->TICK += engine::Delegate<void()>(this, &Listener::OnTick);
        }
    }
    void OnPost() { ++ticks; }
};

void BM_TimerFrameWith40Listeners(benchmark::State& state) {
    engine::Engine eng{engine::EngineOptions{}};
    eng.Step();
    Game::Core::Timer timer;
    std::vector<Listener> listeners(40);
    for (auto& l : listeners) {
        l.timer = &timer;
        timer.TICK += engine::Delegate<void()>(&l, &Listener::OnTick);
        timer.POST_TICK += engine::Delegate<void()>(&l, &Listener::OnPost);
    }
    listeners[7].churn = state.range(0) != 0;
    for (int i = 0; i < 120; ++i) {
        timer.FrameStep();
        timer.LateStep();
    }
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        timer.FrameStep();
        timer.LateStep();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_TimerFrameWith40Listeners)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
