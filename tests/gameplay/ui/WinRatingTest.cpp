// The win panel offers the developer kit's rating prompt on the second win of a run, and
// again only four wins after a prompt, until the player has rated; the prompt comes up once the
// claimed coins have flown, not over them.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "gameplay/core/GameView.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/WinPanelController.h"
#include "meta/GameHandler.h"
#include "services_kit/PopupController.h"
#include "services_kit/QuorrixClient.h"
#include "services_kit/QuorrixManager.h"

using namespace Game::UI;

class WinRatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        engine::PlayerPrefs::DeleteAll();
        // The kit's start fails fast against a closed port and keeps its files in a scratch folder.
        engine::Settings::Set("endpoints.developerServer", "http://127.0.0.1:9");
        engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
        dir = std::filesystem::temp_directory_path() / ("win-rating-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::UISystem::Install(eng);
        handler = engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>();
        QuorrixManager::CreateAppWide();
        engine::GameObject* views = engine::GameObject::Create("Views");
        view = views->AddComponent<GameView>();
        engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("HUD", 0);
        const engine::ScreenSite site{engine::UIFactory::Root(canvas), views};
        GameHud::Build(site);
        EndGameHud::Build(site);
        eng.Step();
        view->GameHud->gameObject()->SetActive(true);
        view->EndGameHud->gameObject()->SetActive(true);
        panel = dynamic_cast<WinPanelController*>(view->EndGameHud->Panel(0));
    }
    void TearDown() override {
        QuorrixClient::Shutdown();
        engine::Tween::KillAll();
        engine::UISystem::Uninstall();
        engine::PlayerPrefs::DeleteAll();
        std::filesystem::remove_all(dir);
    }
    bool PromptUp() const {
        for (auto* go : engine::SceneManager::Instance().persistentScene()->GetRootGameObjects())
            if (go->name() == "QuorrixPopup" && !go->IsDestroying()) return true;
        return false;
    }
    // One win: the panel opens and lands, the player takes the plain claim and the coins fly;
    // returns whether a rating prompt came up.
    bool Win() {
        panel->InitializePanel(view);
        for (int i = 0; i < 5 * 60; ++i) eng.Step();  // the 4 s wait and the panel's landing
        EXPECT_FALSE(PromptUp()) << "not before the coins";
        for (int i = 0; i < 3 * 60; ++i) eng.Step();  // the plain claim shows
        panel->m_btnClaimCoins->Press();
        for (int i = 0; i < 60; ++i) eng.Step();  // the coins fly (0.95 s)
        panel->StopAllCoroutines();                // stays here rather than going home
        bool prompt = false;
        for (auto* go : engine::SceneManager::Instance().persistentScene()->GetRootGameObjects()) {
            if (go->name() != "QuorrixPopup" || go->IsDestroying()) continue;
            prompt = go->GetComponent<PopupController>()->m_Type == PopupController::PopupType::RATE;
            engine::Object::Destroy(go);  // the player closes it without rating
        }
        eng.Step();
        return prompt;
    }
    engine::Engine eng{engine::EngineOptions{}};
    std::filesystem::path dir;
    GameHandler* handler = nullptr;
    GameView* view = nullptr;
    WinPanelController* panel = nullptr;
};

TEST_F(WinRatingTest, SecondWinOffersThePromptThenFourMoreWinsUntilRated) {
    ASSERT_NE(panel, nullptr);
    const bool expected[] = {false, true, false, false, false, true};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Win(), expected[i]) << "win " << i + 1;
    engine::PlayerPrefs::SetInt("RateStatus", 1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Win()) << "after rating, win " << i + 1;
}
