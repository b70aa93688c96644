// A hide game and a seek game in a real window on the virtual clock, the autoplay bot at the
// joystick: screenshots of the countdown, the hunt in each mode, the win panel with its bar and
// the lose panel, checked at a few pixels and kept for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay/AutoplayBot.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/window/Window.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"
#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

const std::string kDir = HS_BINARY_DIR "/tests/app/scenes/";

// Plays one game of `mode` in a window; `shots` maps a moment (seconds after the play state
// began; the game is ended by time-out at `endAt`) to a screenshot name.
class WindowGame {
public:
    // `everyFrame`: every frame is drawn, not only the window's sample of them.
    explicit WindowGame(const std::string& mode, bool everyFrame = false)
        : _mode(mode), _everyFrame(everyFrame) {}

    bool Run(const std::vector<std::pair<double, std::string>>& shots, double endAt, double until) {
        engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
        for (const char* key : {"endpoints.dataWarehouse", "endpoints.configGateway", "endpoints.developerServer"})
            engine::Settings::Set(key, "http://127.0.0.1:9");
        const std::string data = kDir + "game-" + _mode;
        std::filesystem::create_directories(data);
        engine::Application::SetPersistentDataPath(data);
        testsupport::TestWindow w;
        if (!w.Open()) return false;
        if (_everyFrame) w.eng.SetDrawEvery(0);
        engine::SceneManager::SetBuildList(
            {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
        app::scenes::RegisterGameScenes();
        app::level::RegisterLevelScenes();
        app::scenes::CreateAppWideObjects();
        UserData::SetCurrentPlayMode(_mode);
        UserData::SetCurrentLevel(1);  // Level2, the middle one
        engine::SceneManager::LoadScene(SceneNames::Gameplay);
        double began = -1.0;
        std::size_t next = 0;
        bool ended = false;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            w.Frames(1);
            auto* boot = Game::GameStartBehaviour::Instance();
            if (!boot || !boot->Context()) continue;
            Injection::Context* ctx = boot->Context();
            auto* play = dynamic_cast<Game::States::BaseGamePlayState*>(
                ctx->Get<Game::States::GameStateManager>()->Current());
            if (!play) continue;
            const double now = engine::Time::time();
            if (began < 0) began = now;
            const double t = now - began;
            // The hider wears a shield from the start: the win panel is what this game is for, and
            // the bot's hider is sometimes caught before the end.
            if (_mode == "Hide" && boot->GameManager && boot->GameManager->Player())
                boot->GameManager->Player()->View()->isShielded = true;
            if (!play->GameEnded())
                _bot.PlayFrame(*ctx->Get<GameView>(), *ctx->Get<Game::LevelView>(), *boot->GameManager,
                               _mode == "Hide", play->StartTime() > 1e30);
            if (!ended && t >= endAt) {
                ctx->Get<Game::GameModel>()->IsTimeOut = true;
                ended = true;
            }
            if (next < shots.size() && t >= shots[next].first) {
                w.window()->RequestScreenshot(kDir + "Game-" + shots[next].second + ".png");
                ++next;
            }
            if (t >= until) break;
        }
        w.Frames(3);
        w.Close();
        app::level::SetLevelRootHook(nullptr);
        return true;
    }

private:
    std::string _mode;
    bool _everyFrame;
    app::autoplay::AutoplayBot _bot;
};

}  // namespace

TEST(GameScreensWindow, HideGameCountdownHuntAndWinPanel) {
    // The one whole game that draws every one of its frames: drawing under the sanitizers, frame
    // after frame, from the countdown to the panel.
    WindowGame game("Hide", true);
    // The countdown's "2", the hunt, then the win panel (4 s after the end) with its bar sliding.
    if (!game.Run({{1.3, "Countdown"}, {7.5, "Hide-Hunt"}, {14.5, "Win"}}, 9.0, 15.0)) GTEST_SKIP() << "no display";
    testsupport::Screenshot countdown(kDir + "Game-Countdown.png");
    ASSERT_TRUE(countdown.ok());
    bool badge = false;  // the orange badge behind the "2", around the middle of the screen
    for (float fx = 0.3f; fx < 0.7f && !badge; fx += 0.02f)
        for (float fy = 0.35f; fy < 0.6f && !badge; fy += 0.02f) badge = countdown.At(fx, fy).Near(0xFF9F43, 30);
    EXPECT_TRUE(badge);
    testsupport::Screenshot win(kDir + "Game-Win.png");
    ASSERT_TRUE(win.ok());
    EXPECT_GT(win.At(0.5f, 0.5f).sum(), 600) << "the white win card in the middle";
}

TEST(GameScreensWindow, SeekGameHuntAndLosePanel) {
    WindowGame game("Seek");
    if (!game.Run({{7.5, "Seek-Hunt"}, {14.5, "Lose"}}, 9.0, 15.0)) GTEST_SKIP() << "no display";
    testsupport::Screenshot hunt(kDir + "Game-Seek-Hunt.png");
    ASSERT_TRUE(hunt.ok());
    testsupport::Screenshot lose(kDir + "Game-Lose.png");
    ASSERT_TRUE(lose.ok());
    EXPECT_GT(lose.At(0.5f, 0.5f).sum(), 600) << "the white lose card in the middle";
}
