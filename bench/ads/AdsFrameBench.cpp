// Frames with the app's ad objects in place: all loaded and idle, a rewarded ad's overlay
// counting down, and the availability poll running while no rewarded ad loads. Each reports
// the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/AppOpenAdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "platform/sdk/ads/AdMediationStandIn.h"
#include "support/AllocationCounter.h"

namespace {

enum class Scene { Idle, Overlay, Polling };

void Run(benchmark::State& state, Scene scene) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Settings::SetDocument(nlohmann::json::parse(R"({"ads": {"appKey": "a1b2c3d4e", "initSeconds": 0.1,
        "loadSeconds": 0.2, "rewardedSeconds": 100000, "rewardedCloseAfter": 1}})"));
    if (scene == Scene::Polling) engine::Settings::Set("ads.fillRate", 0.0);
    engine::Engine eng{engine::EngineOptions{}};
    engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    auto* ads = engine::GameObject::Create("AdsController")->AddComponent<AdsController>();
    engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    for (int i = 0; i < 120; ++i) eng.Step();  // loaded (or failing to), the banner up
    ads->ShowBanner();
    if (scene == Scene::Overlay) ads->ShowRewardedAd(nullptr, nullptr, "RewardSpeed");
    for (int i = 0; i < 600; ++i) eng.Step();

    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        eng.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}

void BM_AdsIdleFrame(benchmark::State& state) { Run(state, Scene::Idle); }
void BM_AdsOverlayFrame(benchmark::State& state) { Run(state, Scene::Overlay); }
void BM_AdsPollingFrame(benchmark::State& state) { Run(state, Scene::Polling); }
BENCHMARK(BM_AdsIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdsOverlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdsPollingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
