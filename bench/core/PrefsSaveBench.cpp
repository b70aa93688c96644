// The preference store's end-of-frame save on a real file: one frame that changed a game's end
// (coins, level, the model's text) in a store the size of a played profile, and a frame that
// changed nothing. What a frame pays for saving its changes at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/PlayerPrefs.h"

namespace {

struct Store {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-prefs-" + std::to_string(::getpid()));
    Store() {
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::Open((dir / "prefs.sqlite").string());
        for (int i = 0; i < 300; ++i) engine::PlayerPrefs::SetString("Orvane_SDK_key" + std::to_string(i), std::string(300, 'k'));
        engine::PlayerPrefs::Save();
    }
    ~Store() {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
};

void BM_EndOfFrameSaveOfAGamesEnd(benchmark::State& state) {
    Store store;
    int n = 0;
    const std::string model(600, 'm');
    for (auto _ : state) {
        ++n;
        engine::PlayerPrefs::SetInt("Total_money", n);
        engine::PlayerPrefs::SetInt("Current_level", n);
        engine::PlayerPrefs::SetString("model", model + std::to_string(n));
        engine::PlayerPrefs::EndFrame();
    }
}
BENCHMARK(BM_EndOfFrameSaveOfAGamesEnd)->Unit(benchmark::kMicrosecond);

void BM_EndOfFrameWithNothingChanged(benchmark::State& state) {
    Store store;
    for (auto _ : state) engine::PlayerPrefs::EndFrame();
}
BENCHMARK(BM_EndOfFrameWithNothingChanged);

}  // namespace

BENCHMARK_MAIN();
