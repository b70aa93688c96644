// The developer kit's prompts, the developer menu and the log console in a real window over the
// home screen: each is drawn, checked at a few known pixels and written as a screenshot for a
// person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "cheat/CheatMenu.h"
#include "cheat/LevelButton.h"
#include "cheat/LevelPanel.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "meta/screens/pageview/PageViewController.h"
#include "gameplay/core/framework/LevelList.h"
#include "cheat/ConfigPanel.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/ui/Toggle.h"
#include "gameplay/core/framework/SceneNames.h"
#include "platform/logconsole/LogConsole.h"
#include "services_kit/QuorrixManager.h"
#include "services_kit/RateController.h"

#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

// Renders the home screen, runs `show` on the first frames, and returns the screenshot path
// (empty when there is no display).
std::string Shoot(const std::string& name, const std::function<void()>& show, std::uint64_t frames = 40) {
    engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
    // Every host on a closed loopback port: the kit's checks fail fast and quietly.
    engine::Settings::Set("endpoints.developerServer", "http://127.0.0.1:9");
    engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
    const std::string dir = HS_BINARY_DIR "/tests/app/scenes/developer-" + name;
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    const std::string shot = HS_BINARY_DIR "/tests/app/scenes/Developer-" + name + ".png";

    testsupport::TestWindow w;
    if (!w.Open()) return {};
    w.ShootAtFrame(frames, shot);
    app::scenes::RegisterGameScenes();
    engine::SceneManager::LoadScene(SceneNames::Home);
    w.Frames(1);
    app::scenes::CreateAppWideObjects();
    w.Frames(5);
    show();
    w.Frames(static_cast<int>(frames));
    w.Close();
    return shot;
}

// The card is drawn over a dimmed home screen: light in the middle, dark at the corner.
void ExpectPrompt(const std::string& path) {
    testsupport::Screenshot s(path);
    ASSERT_TRUE(s.ok()) << path;
    EXPECT_TRUE(s.At(0.1f, 0.45f).Near(0xFDFBF7)) << path;  // card's left part
    const testsupport::Pixel corner = s.At(0.02f, 0.98f);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 90) << path;  // dimmed backdrop
}

TEST(DeveloperScreensWindow, UpdatePrompt) {
    const std::string shot = Shoot("Update", [] { QuorrixManager::Instance()->ShowUpdatePopup(); });
    if (shot.empty()) GTEST_SKIP() << "no display";
    ExpectPrompt(shot);
}

TEST(DeveloperScreensWindow, RatingPromptWithFourStars) {
    const std::string shot = Shoot("Rate", [] {
        QuorrixManager::Instance()->ShowRatePopup();
        engine::Engine::Current().Step();
        auto* popup = engine::GameObject::Find("QuorrixPopup");
        popup->GetComponentInChildren<RateController>(true)->OnRateItemClick(3);
    });
    if (shot.empty()) GTEST_SKIP() << "no display";
    ExpectPrompt(shot);
}

TEST(DeveloperScreensWindow, InternetRequiredPrompt) {
    const std::string shot = Shoot("Offline", [] { QuorrixManager::Instance()->ShowInternetRequirePopup(); });
    if (shot.empty()) GTEST_SKIP() << "no display";
    ExpectPrompt(shot);
}

TEST(DeveloperScreensWindow, DeveloperMenu) {
    bool opened = false;
    const std::string shot = Shoot("Menu", [&opened] {
        // Five quick taps in each top corner, as a developer opens it: the hidden controls take
        // the taps through the real hit test.
        engine::Engine& eng = engine::Engine::Current();
        const auto tap = [&eng](glm::vec2 window) {
            eng.input().InjectPointer(engine::PointerPhase::Down, window);
            eng.Step();
            eng.input().InjectPointer(engine::PointerPhase::Up, window);
            for (int i = 0; i < 6; ++i) eng.Step();
        };
        for (glm::vec2 corner : {glm::vec2{40, 12}, glm::vec2{500, 12}})
            for (int i = 0; i < 5; ++i) tap(corner);
        auto* menu = engine::GameObject::Find("CheatMenu")->GetComponent<CheatMenu>();
        opened = menu->mainPanel->activeSelf();
        auto* config = menu->gameObject()->GetComponentInChildren<ConfigPanel>(true);
        config->_rewardToggle->SetIsOn(true);
        config->_debugToggle->SetIsOn(true);
    }, 120);  // the screenshot after the taps' 70 frames
    if (shot.empty()) GTEST_SKIP() << "no display";
    EXPECT_TRUE(opened);
    testsupport::Screenshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(s.At(0.5f, 0.84f).Near(0xFDFBF7)) << shot;      // the card below the level list
    EXPECT_TRUE(s.At(0.77f, 0.349f).Near(0x4CC36A, 40)) << shot;  // the switched-on "Instant rewards"
}

// Thirty levels: five buttons a page, six pages, a swipe turns to the next.
TEST(DeveloperScreensWindow, DeveloperMenuPagesEveryLevel) {
    const std::vector<std::string> shipped = LevelList::Names();
    std::vector<std::string> thirty;
    for (int n = 1; n <= 30; ++n) thirty.push_back(LevelList::Name(n));
    LevelList::Set(thirty);
    int buttons = 0, pages = 0, firstOnPage2 = -1;
    const std::string shot = Shoot("Levels", [&] {
        auto* menu = engine::GameObject::Find("CheatMenu")->GetComponent<CheatMenu>();
        menu->mainPanel->SetActive(true);
        auto* panel = menu->gameObject()->GetComponentInChildren<LevelPanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->pager, nullptr);
        buttons = static_cast<int>(menu->gameObject()->GetComponentsInChildren<LevelButton>(true).size());
        pages = panel->pager->pageCount();
        if (pages > 1)
            firstOnPage2 = panel->pager->m_pages[1]->m_mainRect->transform()->GetChild(0)->gameObject()->GetComponent<LevelButton>()->levelIndex();
    });
    LevelList::Set(shipped);
    if (shot.empty()) GTEST_SKIP() << "no display";
    EXPECT_EQ(buttons, 30);
    EXPECT_EQ(pages, 6);
    EXPECT_EQ(firstOnPage2, 5);
}

TEST(DeveloperScreensWindow, LogConsole) {
    const std::string shot = Shoot("Console", [] {
        platform::LogConsole* console = platform::LogConsole::Instance();
        console->SetPopupEnabled(true);
        engine::Log::Info("<color=#ecbd77> Initialize complete </color>");
        engine::Log::Info("Change state Game::States::GameLoadState");
        engine::Log::Warning("Quorrix settings: settings.quorrix ignored: not a JSON object");
        engine::Log::Info("Success: {\n    \"code\": 200,\n    \"data\": { \"version_code\": 3 }\n}");
        engine::Log::Error("Level2: the pickup \"SpeedUp\" at (12.5, 0, -31.2) sits outside the navigation mesh; "
                           "it is moved to the nearest point of the mesh, 1.8 away");
        engine::Engine::Current().Step();
        console->ShowDetail(platform::LogConsole::kRows - 1);  // the long error, wrapped in the detail box
    });
    if (shot.empty()) GTEST_SKIP() << "no display";
    testsupport::Screenshot s(shot);
    ASSERT_TRUE(s.ok());
    const testsupport::Pixel panel = s.At(0.5f, 0.55f);
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 60) << shot;  // the console's dark panel, opened by the error
}

}  // namespace
