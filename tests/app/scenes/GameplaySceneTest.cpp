// The gameplay scene as the game builds it, with the real level files: initialise, load and
// menu run headless on the virtual clock and hand over to the play state.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/AppOpenAdManager.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/GameHandler.h"
#include "meta/UserData.h"

// Runs the real gameplay scene headless, stepping the engine by hand and judging it by its scenes,
// its objects and its log. A log sink installed before each test copies lines into two lists:
// everything, from which state changes are read back, and errors, which must stay empty to the end
// of a test. Scene builders, preferences, audio device and tweens are process-wide, so setup puts
// them in a known state and teardown undoes most of that for the next test. Scenes must be
// registered before a test loads one, and nothing moves until the engine is stepped.
class GameplaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
        // The sink gets a string_view, so each line is copied into a std::string that outlives the
        // call. The lambda captures this, which is why TearDown must remove it before the
        // fixture's lists are destroyed.
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            logs.emplace_back(line);
            if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception)
                errors.emplace_back(line);
        });
        engine::SceneManager::SetBuildList(
            {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
        app::scenes::RegisterGameScenes();
        app::level::RegisterLevelScenes();
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        engine::Tween::KillAll();
        engine::Prefabs::Clear();
        engine::AudioDevice::SetDefault(nullptr);
        engine::PlayerPrefs::DeleteAll();
        app::level::SetLevelRootHook(nullptr);
    }
    // Converts seconds to steps at 60 per second. Adding 0.5 before the cast rounds to the nearest
    // step instead of cutting off: 2.6 s gives 156.5, so 156 steps.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) eng.Step();
    }
    // Keeps the order in which lines were logged. rfind with position 0 can only match at the
    // start of a line, so a line that merely mentions a state further in is not taken.
    std::vector<std::string> StateLines() const {
        std::vector<std::string> out;
        for (const auto& l : logs)
            if (l.rfind("Change state Game::States::", 0) == 0) out.push_back(l);  // the game's own machine
        return out;
    }

    // Declared before the lists, so it is destroyed after them. Anything the engine logs while
    // shutting down would reach dead vectors if the sink were still installed.
    engine::Engine eng{engine::EngineOptions{}};
    std::vector<std::string> logs, errors;
    std::uint64_t sink = 0;
};

TEST_F(GameplaySceneTest, HideGameOnEveryLevelFile) {
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(level));
        // Without this the state lines of the previous level would still be there and the exact
        // comparison below would fail on the second pass. The errors list is not cleared, so an
        // error from an earlier level keeps failing later ones.
        logs.clear();
        UserData::SetCurrentLevel(level);
        engine::SceneManager::LoadScene("GameplayHideFindSeek");
        Seconds(5.0);
        auto* boot = Game::GameStartBehaviour::Instance();
        ASSERT_NE(boot, nullptr);
        ASSERT_NE(boot->Context(), nullptr);
        // Compares the whole sequence, so a missing, repeated or reordered state fails as well.
        // The test sets no play mode, and the run is expected to end in the hide state by itself.
        EXPECT_EQ(StateLines(), (std::vector<std::string>{"Change state Game::States::GameInitializeState",
                                                          "Change state Game::States::GameLoadState",
                                                          "Change state Game::States::GameMenuState",
                                                          "Change state Game::States::GamePlayHideState"}));
        ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
        // CurrentLevel counts from 0 and the scene names from 1, so level 0 must bring in Level1
        // and level 2 Level3. The level sits beside the gameplay scene as the second loaded scene.
        const std::string levelName = "Level" + std::to_string(level + 1);
        EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), levelName);

        Injection::Context* context = boot->Context();
        ASSERT_TRUE(context->Has<Game::LevelView>());
        auto* levelView = context->Get<Game::LevelView>();
        EXPECT_EQ(levelView->gameObject(), engine::SceneManager::GetSceneAt(1)->GetRootGameObjects().front());
        ASSERT_EQ(levelView->Units.size(), 6u);
        EXPECT_GT(levelView->Duration, 0.0f);
        // Squared distance from the origin on the ground plane, ignoring height. It is only
        // compared with others, so no square root is needed: (3, 4) gives 25 and ranks behind (1,
        // 1) with 2.
        auto groundDistance = [](Game::UnitView* u) {
            const glm::vec3 p = u->transform()->position();
            return p.x * p.x + p.z * p.z;
        };
        for (std::size_t i = 1; i < levelView->Units.size(); ++i)
            EXPECT_LE(groundDistance(levelView->Units[0]), groundDistance(levelView->Units[i]))
                << "seeker first";

        // The bounds span the level's walkable floor, inside the camera's 50-unit sphere.
        const glm::vec4 b = context->Get<Game::GameModel>()->LevelBounds;
        // x and z hold the low and high X, as the unit check below uses them; y and w are the
        // matching pair for the other ground axis. Swapped or empty bounds fail here.
        EXPECT_LT(b.x, b.z);
        EXPECT_LT(b.y, b.w);
        EXPECT_LT(std::fabs(b.x), 50.0f);
        EXPECT_LT(std::fabs(b.w), 50.0f);
        for (Game::UnitView* u : levelView->Units) {
            const glm::vec3 p = u->transform()->position();
            // One unit of slack on either side lets a unit stand slightly past the edge of the
            // bounds.
            EXPECT_GE(p.x, b.x - 1.0f);
            EXPECT_LE(p.x, b.z + 1.0f);
        }

        Game::GameManager* manager = context->Get<Game::GameManager>();
        ASSERT_NE(manager->Player(), nullptr);
        EXPECT_EQ(manager->Player()->View(), levelView->Units[1]);
        // The order of Units carries the roles: index 0 is the seeker and index 1 the player's
        // hider, which leaves 6 - 2 = 4 others.
        EXPECT_EQ(manager->EnemiesCount(), 4);
        ASSERT_NE(levelView->Units[1]->Username, nullptr);
        EXPECT_EQ(levelView->Units[1]->Username->text(), "Player1")
            << "the player's name over the player's hider";
        EXPECT_TRUE(levelView->Units[1]->Username->enabled());
        EXPECT_TRUE(levelView->Units[2]->Username->enabled()) << "the AI hiders wear random names";
        EXPECT_FALSE(levelView->Units[2]->Username->text().empty());
        EXPECT_NE(levelView->Units[2]->Username->text(), levelView->Units[3]->Username->text());
        // The hunt starts on the first whole-second tick after the three-second hide phase.
        Seconds(4.0);
        ASSERT_NE(manager->Seeker, nullptr);
        EXPECT_EQ(manager->Seeker->View(), levelView->Units[0]);
        EXPECT_FALSE(levelView->Units[0]->IsVictim());
        // The streamed message is evaluated only when the expectation fails, which is exactly when
        // the list has a front element.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

TEST_F(GameplaySceneTest, HomeSceneModeButtonStoresTheModeAndStartsTheGame) {
    engine::SceneManager::LoadScene("HomeScene");
    Seconds(0.1);
    engine::GameObject* seek = engine::GameObject::Find("BtnSeek");
    ASSERT_NE(seek, nullptr);
    seek->GetComponent<engine::Button>()->Press();
    Seconds(2.6);  // the "Finding Player" cover takes two seconds
    EXPECT_EQ(UserData::CurrentPlayMode(), "Seek");
    ASSERT_NE(Game::GameStartBehaviour::Instance(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), "GameplayHideFindSeek");
    // Setup cleared the preferences and no level was chosen, so the first level is expected, as
    // with CurrentLevel 0 above.
    EXPECT_EQ(engine::SceneManager::GetSceneAt(1)->name(), "Level1");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameplaySceneTest, AppWideObjectsOutliveSceneChangesAndTrackTheGame) {
    app::scenes::CreateAppWideObjects();
    // One step is run before the flag is read, while no gameplay scene has been loaded yet, so
    // false is the starting value that the later checks are measured against.
    eng.Step();
    ASSERT_NE(GameHandler::Instance(), nullptr);
    EXPECT_FALSE(GameHandler::Instance()->isInGame);
    engine::SceneManager::LoadScene("GameplayHideFindSeek");
    Seconds(1.0);
    ASSERT_NE(GameHandler::Instance(), nullptr);
    EXPECT_NE(AudioManager::Instance(), nullptr);
    EXPECT_NE(AdsManager::Instance(), nullptr);
    EXPECT_NE(AdsController::Instance(), nullptr);
    EXPECT_NE(AnalyticsManager::Instance(), nullptr);
    EXPECT_NE(AppOpenAdManager::Instance(), nullptr);
    EXPECT_TRUE(GameHandler::Instance()->isInGame) << "set by the gameplay bootstrap";
    // Goes back through the game's own exit instead of loading the home scene directly, so the
    // flag is checked over the full round trip: false, true in the game, false again at home.
    Game::GameStartBehaviour::Instance()->ReturnHome();
    Seconds(0.5);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), "HomeScene");
    ASSERT_NE(GameHandler::Instance(), nullptr);
    EXPECT_FALSE(GameHandler::Instance()->isInGame) << "cleared by the home scene";
    app::scenes::CreateAppWideObjects();  // a second call makes no duplicates
    Seconds(0.1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}
