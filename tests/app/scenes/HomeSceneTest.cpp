// The home scene as the game builds it, headless on the virtual clock: what a fresh install
// shows, the shop's tabs and purchases on the stage and in the header, the play buttons'
// "Finding Player" count, and no game without a network.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/UserData.h"
#include "meta/screens/home/HomeController.h"
#include "meta/screens/home/HomeUIController.h"
#include "meta/screens/home/PlayerHomeController.h"
#include "meta/screens/home/PlayerHomeUnitView.h"
#include "meta/screens/shop/ShopController.h"
#include "meta/screens/shop/SkinPageController.h"
#include "meta/screens/shop/SkinViewItem.h"
#include "platform/os/OsServices.h"
#include "services_kit/PopupController.h"

namespace {

// Drives the real home scene through its controllers and buttons on a manually stepped engine,
// then reads the outcome from labels, stage figures, stored user data and the loaded scene. Every
// test starts on the home scene with wiped preferences and the app-wide objects in place. Time
// passes only through steps, so the checks between them pin down when something happens as well as
// what. Preferences, network reachability, tweens and the audio device are shared by the whole
// process and are reset after each test.
class HomeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        // Both endpoints point at the local machine, so a test run does not depend on an outside
        // server.
        engine::Settings::Set("endpoints.developerServer", "http://127.0.0.1:9");
        engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
        const std::string dir = HS_BINARY_DIR "/tests/app/scenes/home-scene";
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        engine::PlayerPrefs::DeleteAll();
        // Must follow DeleteAll, which would wipe it. It marks the privacy policy as accepted, so
        // that the name prompt is what a first start shows.
        engine::PlayerPrefs::SetInt("BL_PolicyValid", 1);
        engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
        engine::SceneManager::SetBuildList(
            LevelList::BuildList());
        app::scenes::RegisterGameScenes();
        app::level::RegisterLevelScenes();
        // The scene is loaded and stepped once before the app-wide objects are added; the 12 steps
        // of the last line then let both settle before a test looks at them.
        engine::SceneManager::LoadScene(SceneNames::Home);
        eng.Step();
        app::scenes::CreateAppWideObjects();
        Seconds(0.2);
    }
    void TearDown() override {
        // One test switches the network off through this process-wide setting. Restoring it here,
        // and not in that test, also covers a test that stops early on a failed assertion.
        platform::OsServices::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Tween::KillAll();
        engine::AudioDevice::SetDefault(nullptr);
        engine::PlayerPrefs::DeleteAll();
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) eng.Step();
    }
    // Gives null both when no object has the name and when the object has no Button. The tests
    // press the result directly, so the name must exist in the loaded scene.
    static engine::Button* ButtonNamed(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // The kit's prompt on screen asks for a network.
    static bool ConnectionPrompt() {
        // False without a prompt and also for a prompt of another type, so a different popup does
        // not count as a request for a network.
        engine::GameObject* prompt = engine::GameObject::Find("QuorrixPopup");
        auto* popup = prompt ? prompt->GetComponent<PopupController>() : nullptr;
        return popup && popup->m_Type == PopupController::PopupType::CONNECTION_REQUIRED;
    }
    engine::Engine eng{engine::EngineOptions{}};
};

TEST_F(HomeSceneTest, AFreshInstallShowsTheDefaults) {
    auto* ui = engine::GameObject::Find("HomeCanvas")->GetComponent<HomeUIController>();
    EXPECT_EQ(ui->m_textMoney->text(), "0");
    EXPECT_EQ(ui->m_textUsername->text(), "Player1");
    auto* stage = engine::GameObject::Find("HomeCanvas")->GetComponent<PlayerHomeController>();
    EXPECT_EQ(stage->m_unitHideView->shownSkinID(), "Hide_Skin0");
    EXPECT_EQ(stage->m_unitSeekView->shownSkinID(), "Seek_Skin0");
    // One figure is on stage at a time: the current view is the hider and the seeker's object is
    // switched off. The shop test relies on this starting point.
    EXPECT_EQ(stage->CurrentTypeView(), stage->m_unitHideView);
    EXPECT_FALSE(stage->m_unitSeekView->gameObject()->activeSelf());
    EXPECT_TRUE(engine::GameObject::Find("UsernamePopup")->transform()->Find("Holder")->gameObject()->activeSelf())
        << "the name is asked on the first start";
    // Shows that the prompt is absent while the network is reachable, so its appearance in the
    // last test can be put down to the missing network.
    EXPECT_FALSE(ConnectionPrompt());
}

TEST_F(HomeSceneTest, TheShopDressesTheStageAndTheHeader) {
    ShopController* shop = ShopController::Instance();
    ASSERT_NE(shop, nullptr);
    auto* stage = engine::GameObject::Find("HomeCanvas")->GetComponent<PlayerHomeController>();
    shop->OpenShop();
    shop->ChangeTabView(shop->seekSkinPage);
    EXPECT_EQ(stage->CurrentTypeView(), stage->m_unitSeekView) << "the seeker while its page is in front";
    EXPECT_FALSE(stage->m_unitHideView->gameObject()->activeSelf());
    shop->CloseShop();
    EXPECT_EQ(stage->CurrentTypeView(), stage->m_unitHideView);

    // Money has to be there before the tile is selected, because selecting an unowned skin buys
    // it. A fresh profile has 0.
    UserData::SetTotalMoney(1000);
    SkinViewItem* tile = shop->hideSkinPage->GetSkinViewByID("Hide_Skin1");
    ASSERT_NE(tile, nullptr);
    tile->OnSelectView();
    Seconds(0.1);
    EXPECT_EQ(stage->m_unitHideView->shownSkinID(), "Hide_Skin1");
    EXPECT_TRUE(stage->blastFX->IsAlive()) << "a puff where the skin changed";
    auto* ui = engine::GameObject::Find("HomeCanvas")->GetComponent<HomeUIController>();
    // The price is read from the tile's own data, so changing it does not break the test. At a
    // price of 300, for example, the header would have to read 700.
    EXPECT_EQ(ui->m_textMoney->text(), std::to_string(1000 - tile->SkinData()->Price));
}

TEST_F(HomeSceneTest, PlayingCountsTheFoundPlayersThenEntersTheGame) {
    ButtonNamed("BtnSeek")->Press();
    // Checked before any step is run, so the mode must be stored by the press itself and not at
    // the end of the count.
    EXPECT_EQ(UserData::CurrentPlayMode(), "Seek");
    auto* home = engine::GameObject::Find("HomeCanvas")->GetComponent<HomeController>();
    // The checkpoints fall 0.9, 1.9 and 2.4 s after the press. The first catches a count that runs
    // too fast, the second one that is too slow or a scene change that comes too early, and the
    // third a handover that does not come.
    Seconds(0.9);
    EXPECT_EQ(home->numPlayer->text(), "Finding Player 1/6");
    Seconds(1.0);
    EXPECT_EQ(home->numPlayer->text(), "Finding Player 6/6");
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), SceneNames::Home)
        << "the count takes its 1.2 s even though the game is loaded";
    Seconds(0.5);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), SceneNames::Gameplay);
}

TEST_F(HomeSceneTest, WithoutANetworkThePlayButtonsOnlyAskForOne) {
    platform::OsServices::SetInternetReachability(platform::NetworkReachability::NotReachable);
    ButtonNamed("BtnSeek")->Press();
    // Longer than the 2.4 s in which the previous test reaches the game, so still being on the
    // home scene means that no start is merely pending.
    Seconds(3.0);
    EXPECT_TRUE(ConnectionPrompt());
    // Hide is what a wiped profile reports, while the pressed button would have stored Seek.
    EXPECT_EQ(UserData::CurrentPlayMode(), "Hide") << "the mode is not stored";
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), SceneNames::Home);
}

}  // namespace
