// Ads in a real window over the home screen: the banner at the bottom, a rewarded ad asked for
// by the shop's ad skin (overlay, countdown, close, reward), and an interstitial at a break.
// Each is checked at a few known pixels and written as a screenshot for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdSpeed.h"
#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "engine/window/Window.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/PlayerLiveState.h"
#include "gameplay/units/UnitView.h"
#include "meta/SkinData.h"
#include "meta/UserData.h"
#include "meta/screens/shop/SkinViewItem.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/ads/AdMediationStandIn.h"

#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

// The ads' pictures are compared a little more loosely than the shared default.
constexpr int kTolerance = 14;

class AdsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
        engine::Settings::Set("endpoints.developerServer", "http://127.0.0.1:9");
        engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
        // Shorter ads than a player gets, so the window test stays quick.
        engine::Settings::Set("ads.rewardedSeconds", 4.0);
        engine::Settings::Set("ads.interstitialSeconds", 3.0);
        // One data folder per test: ctest may run the two at once.
        dir = std::string(HS_BINARY_DIR "/tests/app/ads/window-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        if (!w.Open()) return;
        window = w.window();
        engine::SceneManager::SetBuildList(
            LevelList::BuildList());
        app::level::RegisterLevelScenes();
        app::scenes::RegisterGameScenes();
        engine::SceneManager::LoadScene(SceneNames::Home);
        eng->Step();
        app::scenes::CreateAppWideObjects();
        eng->Step();
    }
    void TearDown() override {
        w.Close();
        app::level::SetLevelRootHook(nullptr);
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            eng->Step();
        }
        return done();
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng->Step();
    }
    std::string Screenshot(const std::string& name) {
        return w.Shoot(HS_BINARY_DIR "/tests/app/ads/Ads-" + name + ".png", 1);
    }
    static platform::AdMediationStandIn* StandIn() {
        return dynamic_cast<platform::AdMediationStandIn*>(AdsController::Instance()->sdk());
    }

    std::string dir;
    testsupport::TestWindow w;
    engine::Engine* const eng = &w.eng;
    engine::Window* window = nullptr;  // none without a display
};

TEST_F(AdsWindow, BannerShopAdSkinRewardedAndAnInterstitial) {
    if (!window) GTEST_SKIP() << "no display";
    AdsController* ads = AdsController::Instance();
    ASSERT_NE(ads, nullptr);

    // The banner: a strip across the bottom, over the home screen.
    ads->ShowBanner();
    ASSERT_TRUE(RunUntil([] { return StandIn()->bannerVisible(); }, 5.0));
    Seconds(0.2);
    {
        testsupport::Screenshot banner(Screenshot("Banner"));
        ASSERT_TRUE(banner.ok());
        EXPECT_TRUE(banner.At(0.97f, 0.985f).Near(0x263238, kTolerance)) << "banner strip";
        EXPECT_TRUE(banner.At(0.5f, 0.5f).Near(0x263238, 40) == false) << "the home screen is not covered";
    }

    // The shop's ad skin asks for a rewarded ad; it pays once the ad has run to its end.
    auto catalogue = SkinData::Load();
    std::shared_ptr<SkinItem> adSkin;
    for (const auto& item : catalogue->SkinItems)
        if (item->UnlockType == UnlockType::Ads && !adSkin) adSkin = item;
    ASSERT_NE(adSkin, nullptr);
    auto* tile = engine::GameObject::Create("AdSkinTile")->AddComponent<SkinViewItem>();
    tile->InitialUnitView(adSkin);
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardAdsReady(); }, 10.0));
    tile->DoBuyItem();
    ASSERT_TRUE(RunUntil([] { return StandIn()->overlay().isOpen(); }, 1.0));
    Seconds(1.0);
    {
        testsupport::Screenshot rewarded(Screenshot("Rewarded"));
        ASSERT_TRUE(rewarded.ok());
        EXPECT_LT(rewarded.At(0.02f, 0.6f).sum(), 3 * 60) << "dimmed backdrop";
        EXPECT_TRUE(rewarded.At(0.095f, 0.62f).Near(0xFFFFFF, kTolerance)) << "the ad card";
    }
    EXPECT_EQ(UserData::GetAdsCountSkin(adSkin->SkinID), 0) << "nothing before the ad has run";
    ASSERT_TRUE(RunUntil([] { return StandIn()->overlay().completed(); }, 20.0));
    auto* close = engine::GameObject::Find("Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->activeInHierarchy());
    {
        testsupport::Screenshot done(Screenshot("RewardedDone"));
        ASSERT_TRUE(done.ok());
        EXPECT_TRUE(done.At(0.88f, 0.07f).Near(0xFFFFFF, 20)) << "the close button, top right";
    }
    close->GetComponent<engine::Button>()->Press();
    Seconds(0.1);
    EXPECT_FALSE(StandIn()->overlay().isOpen());
    EXPECT_EQ(UserData::GetAdsCountSkin(adSkin->SkinID), 1) << "the reward is applied after the close";

    // An interstitial at a break, once the 3 s after the rewarded ad have passed.
    Seconds(AdsController::ShowingTail + 0.1);
    ASSERT_TRUE(RunUntil([&] { return ads->IsInterAdsReady(); }, 10.0));
    AdsManager::Instance()->ShowInterAds("ReturnHome");
    ASSERT_TRUE(RunUntil([] { return StandIn()->overlay().isOpen(); }, 1.0));
    Seconds(1.0);
    {
        testsupport::Screenshot inter(Screenshot("Interstitial"));
        ASSERT_TRUE(inter.ok());
        EXPECT_TRUE(inter.At(0.095f, 0.62f).Near(0xFFFFFF, kTolerance)) << "the ad card";
    }
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

using Game::Player::States::PlayerLiveState;

// A hide game: the player steps onto the speed pickup, watches the rewarded ad to its end and
// closes it; the pickup is gone, the mode event is sent and the player runs at the reward speed.
TEST_F(AdsWindow, SpeedPickupInAGame) {
    if (!window) GTEST_SKIP() << "no display";
    UserData::SetCurrentPlayMode("Hide");
    engine::SceneManager::LoadScene(SceneNames::Gameplay);
    auto live = []() -> PlayerLiveState* {
        auto* boot = Game::GameStartBehaviour::Instance();
        if (!boot || !boot->GameManager || !boot->GameManager->Player()) return nullptr;
        return dynamic_cast<PlayerLiveState*>(boot->GameManager->Player()->StateMachine().Current());
    };
    ASSERT_TRUE(RunUntil([&] { return live() != nullptr; }, 15.0)) << "the hide game's play state";
    ASSERT_TRUE(RunUntil([] { return AdsController::Instance()->IsRewardAdsReady(); }, 10.0));
    Seconds(0.5);
    Game::LevelView* level = Game::GameStartBehaviour::Instance()->Context()->Get<Game::LevelView>();
    ASSERT_NE(level, nullptr);
    AdSpeed* pickup = nullptr;
    for (AdSpeed* p : level->AdSpeeds)
        if (p->gameObject()->activeInHierarchy()) pickup = p;
    ASSERT_NE(pickup, nullptr) << "a speed pickup shows while a rewarded ad can be shown";
    EXPECT_LT(live()->playerSpeed, PlayerLiveState::kRewardSpeed);

    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 at = pickup->transform()->position();
    if (auto* agent = player->GetComponent<engine::NavMeshAgent>()) agent->Warp(at);
    player->transform()->SetPosition(at);
    platform::EventJournal::Shared().Clear();
    ASSERT_TRUE(RunUntil([] { return StandIn()->overlay().isOpen(); }, 2.0)) << "touching it asks for the ad";
    Seconds(1.5);
    {
        testsupport::Screenshot ad(Screenshot("SpeedPickup"));
        ASSERT_TRUE(ad.ok());
        EXPECT_TRUE(ad.At(0.095f, 0.62f).Near(0xFFFFFF, kTolerance)) << "the ad card over the game";
    }
    ASSERT_TRUE(RunUntil([] { return StandIn()->overlay().completed(); }, 20.0));
    EXPECT_LT(live()->playerSpeed, PlayerLiveState::kRewardSpeed) << "paid only when the ad closes";
    engine::GameObject::Find("Close")->GetComponent<engine::Button>()->Press();
    Seconds(0.2);
    EXPECT_FLOAT_EQ(live()->playerSpeed, PlayerLiveState::kRewardSpeed);
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    const auto names = platform::EventJournal::Shared().Names("attribution");
    EXPECT_NE(std::find(names.begin(), names.end(), "RewardAdsRewardSpeed"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "HideModeRewardPower"), names.end());
    {
        testsupport::Screenshot after(Screenshot("SpeedPickupAfter"));
        ASSERT_TRUE(after.ok());
    }
}

}  // namespace
