// One headless frame with 1,000 active components, each updating and running a routine.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/AllocationCounter.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    int ticks = 0;
    void Start() override { StartCoroutine(Pulse()); }
    void Update() override {
        // The angle grows without being wrapped; a frame of 1/60 s adds 1.5 degrees. The transform
        // is therefore written on each update in which time has passed.
        angle += 90.0f * engine::Time::deltaTime();
        transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
    // Started once from Start and never returns, so later frames resume the same coroutine and do
    // not create a new one. The wait comes before the increment, so starting the routine does not
    // count as a tick.
    engine::Routine Pulse() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
};

void BM_HeadlessFrame1000Components(benchmark::State& state) {
    engine::Engine eng{engine::EngineOptions{}};
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("Spinner");
        // Lays the objects out in 40 columns and 25 rows, one unit apart: i = 999 lands at x = 39,
        // z = 24.
        go->transform()->SetPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        go->AddComponent<Spinner>();
    }
    for (int i = 0; i < 120; ++i) eng.Step();  // warm up: starts, first routine frames, buffers grown

    // Read after the warm-up, so creating the objects and starting their routines stays out of the
    // average.
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        eng.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    state.counters["components"] = static_cast<double>(eng.world().componentCount());
}
BENCHMARK(BM_HeadlessFrame1000Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
