// Whole games of the AI against itself on the real Level1, headless on the virtual clock: the
// seeker catches, hiders free each other, the seeker walks to what it hears, and the same
// seed plays the same game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/demo/HuntDemo.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tween.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"

namespace {

// What one run leaves behind, copied out of the demo so that two runs can be compared after their
// engines are gone. The errors list also carries a failed set-up.
struct Game {
    std::vector<app::HuntDemo::Moment> catches, rescues;
    int noisesHeard = 0, noisesReached = 0;
    std::uint64_t frames = 0;
    bool ended = false;
    std::vector<std::string> errors;
};

// Plays one game to its end and returns the record. Stored preferences are wiped and both random
// generators seeded before the engine exists, so nothing drawn during loading differs between two
// calls. The frame limit stops a game that never ends: a level of 30 s would give up at frame (3 +
// 30 + 2) * 60 = 2100.
Game Play(std::uint64_t seed) {
    Game game;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // The sink writes into the local game by reference, so it has to be removed before this
    // function returns.
    const auto sink = engine::Log::AddSink([&game](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) game.errors.emplace_back(line);
    });
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    engine::PlayerPrefs::DeleteAll();
    engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
    engine::Random::InitState(seed);
    Utilities::MathUtil::Seed(seed);
    {
        engine::Engine eng{engine::EngineOptions{}};
        app::scenes::RegisterScenes();
        app::RegisterHuntDemo(LevelList::Name(1));
        engine::SceneManager::LoadScene(SceneNames::HuntDemo);
        eng.Step();
        eng.Step();
        app::HuntDemo* demo = app::FindHuntDemo();
        if (!demo) {
            game.errors.push_back("no hunt");
        } else {
            // The hide phase and the level's time, and a little more.
            const auto limit = static_cast<std::uint64_t>((3.0 + demo->level->Duration + 2.0) * 60.0);
            while (!demo->ended && demo->Frame() < limit) eng.Step();
            // Read while the demo's scene is still loaded; the pointer is not used after the scene
            // change below.
            game.catches = demo->catches;
            game.rescues = demo->rescues;
            game.noisesHeard = demo->noisesHeard;
            game.noisesReached = demo->noisesReached;
            game.frames = demo->Frame();
            game.ended = demo->ended;
        }
        // The demo scene is left and its tweens killed while the engine is still alive, as eng is
        // destroyed at the closing brace.
        engine::SceneManager::LoadScene(SceneNames::Startup);
        eng.Step();
        engine::Tween::KillAll();
    }
    // These outlive the engine, so they are reset here for the next game in the same process.
    engine::NavMesh::Clear();
    app::level::SetLevelRootHook(nullptr);
    engine::AudioDevice::SetDefault(nullptr);
    engine::PlayerPrefs::DeleteAll();
    engine::Log::RemoveSink(sink);
    return game;
}

// Turns moments into text, each as unit@frame and a space, so one comparison covers who, when and
// in what order, and a failure prints the whole sequence.
std::string Describe(const std::vector<app::HuntDemo::Moment>& moments) {
    std::string out;
    for (const auto& m : moments) out += m.unit + "@" + std::to_string(m.frame) + " ";
    return out;
}

TEST(HuntDemo, TheSeekerCatchesHidersFreeEachOtherAndTheSameSeedPlaysTheSameGame) {
    const Game first = Play(2025);
    EXPECT_TRUE(first.errors.empty()) << (first.errors.empty() ? "" : first.errors.front());
    // False here would mean that the frame limit, not the game, stopped the loop.
    EXPECT_TRUE(first.ended);
    EXPECT_GE(first.catches.size(), 2u) << Describe(first.catches);
    EXPECT_GE(first.rescues.size(), 1u) << Describe(first.rescues);
    EXPECT_GT(first.noisesHeard, 0);
    EXPECT_GE(first.noisesReached, 1);
    // The hide phase lasts 3 s, which at 60 frames a second is 180 frames.
    for (const auto& c : first.catches) EXPECT_GE(c.frame, 180u) << "nobody is caught during the hide phase";

    // Running again in the same process also shows that the first game left nothing behind that
    // changes the second.
    const Game second = Play(2025);
    EXPECT_EQ(Describe(second.catches), Describe(first.catches));
    EXPECT_EQ(Describe(second.rescues), Describe(first.rescues));
    EXPECT_EQ(second.frames, first.frames);
}

}  // namespace
