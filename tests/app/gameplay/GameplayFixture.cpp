/*
 * Builds a headless world for gameplay tests and takes it down again. SetUp redirects the engine's
 * process-wide services (preferences, log, audio, resources, scene list) to test versions and
 * registers builders that turn the level member into a scene. LoadGameplay then starts the
 * gameplay scene, Frames moves the clock, and Machine and CurrentStateName look into the running
 * game through Bootstrap. Log lines gather in logs and errors for later checks. A test that wants
 * another level or resource has to change it before the load that reads it.
 */
#include "GameplayFixture.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/scenes/GameplayScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/tween/Tween.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/units/UnitView.h"
#include "meta/SkinModels.h"

namespace fs = std::filesystem;

void GameplayFixture::SetUp() {
    engine::PlayerPrefs::DeleteAll();
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // The sink holds this and appends to members, so TearDown has to remove it before the fixture
    // is destroyed. Errors and exceptions land in both lists.
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
        logs.emplace_back(line);
        if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception)
            errors.emplace_back(line);
    });
    auto device = std::make_unique<engine::RecordingAudioDevice>();
    // The raw pointer is taken before the move hands ownership to the engine; it is for use until
    // TearDown replaces the default device.
    audio = device.get();
    engine::AudioDevice::SetDefault(std::move(device));

    // Process id and test name together keep test processes running side by side out of each
    // other's directory.
    resourceDir =
        (fs::temp_directory_path() / ("hs_spine_res_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    fs::create_directories(resourceDir);
    // A copy under a private root lets WriteResource replace or add files while the source assets
    // stay as they are.
    fs::copy_file(std::string(HS_SOURCE_DIR) + "/assets/resources/SkinData.json",
                  resourceDir + "/SkinData.json", fs::copy_options::overwrite_existing);
    engine::Resources::SetRoot(resourceDir);

    engine::SceneManager::SetBuildList(
        {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
    SkinModels::Register();
    engine::SceneManager::RegisterBuilder("GameplayHideFindSeek", app::scenes::BuildGameplayScene);
    for (const char* name : {"Level1", "Level2", "Level3"}) {
        // The lambda reads level when the scene is built, not when it is registered, so a test can
        // still shrink or move the cast after SetUp.
        engine::SceneManager::RegisterBuilder(name, [this](engine::Scene&) {
            engine::NavMeshSource source;
            source.AddFloor(level.floorCenter, level.sizeX, level.sizeZ);
            engine::NavMesh::Build(source, engine::NavMeshBuildSettings{});
            engine::GameObject* root = engine::GameObject::Create("LevelRoot");
            for (std::size_t i = 0; i < level.characters.size(); ++i) {
                // Creation order matters: the tests address characters by this index, with 0 as
                // the seeker and 1 to 5 as hiders.
                engine::GameObject* c =
                    engine::GameObject::Create("Character" + std::to_string(i), root->transform());
                c->transform()->SetPosition(level.characters[i]);
                auto* unit = c->AddComponent<Game::UnitView>();
                unit->BubbleController = Game::BubbleController::Build(*c);
            }
            root->AddComponent<Game::LevelView>()->Duration = 60.0f;
        });
    }
    level.characters = {{6, 0, 4}, {3, 0, -2}, {1, 0, 1}, {-4, 0, 3}, {-6, 0, -5}, {7, 0, -6}};
}

void GameplayFixture::TearDown() {
    engine::Log::RemoveSink(_sink);
    engine::Tween::KillAll();
    engine::NavMesh::Clear();
    engine::Prefabs::Clear();
    engine::Resources::SetRoot("");
    engine::AudioDevice::SetDefault(nullptr);
    engine::PlayerPrefs::DeleteAll();
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(resourceDir, ec);
}

void GameplayFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step();
}

void GameplayFixture::LoadGameplay() {
    engine::SceneManager::LoadScene("GameplayHideFindSeek");
    eng.Step();  // the scene is built at the end of this frame
    eng.Step();  // and starts here
}

Game::GameStartBehaviour* GameplayFixture::Bootstrap() const { return Game::GameStartBehaviour::Instance(); }

Game::States::GameStateManager* GameplayFixture::Machine() const {
    // Null comes back when the bootstrap, its context or the registered machine is absent, so
    // callers can ask at any time.
    auto* boot = Bootstrap();
    return boot && boot->Context() ? boot->Context()->Get<Game::States::GameStateManager>() : nullptr;
}

std::string GameplayFixture::CurrentStateName() const {
    auto* machine = Machine();
    return machine && machine->Current() ? machine->Current()->ToString() : std::string();
}

bool GameplayFixture::Logged(const std::string& line) const {
    for (const auto& l : logs)
        if (l == line) return true;
    return false;
}

std::vector<std::string> GameplayFixture::LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 tests the start of the line alone; an empty prefix matches every line.
    for (const auto& l : logs)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

void GameplayFixture::WriteResource(const std::string& name, const std::string& text) {
    // An existing file is overwritten, and the temporary stream closes at the end of the
    // statement, so the text is on disk on return.
    std::ofstream(resourceDir + "/" + name + ".json") << text;
}
