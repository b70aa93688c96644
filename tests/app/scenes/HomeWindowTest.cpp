// The meta game in a real window, played as a new player would: splash, privacy policy, name,
// home, the skin shop (swipe a page, buy a skin), back home, the prize wheel (a free spin that
// is due), the settings (sound off), and HIDE into the gameplay scene. Every screen is written
// as a screenshot (Home-*.png next to the test) for a person to look at, and a few pixels and
// the profile are checked on the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/scenes/SceneList.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/TimeUltility.h"
#include "meta/UserData.h"
#include "meta/screens/pageview/PageViewController.h"
#include "meta/screens/shop/ShopController.h"
#include "meta/screens/shop/SkinPageController.h"
#include "meta/screens/shop/SkinViewItem.h"
#include "meta/screens/spin/PickerWheel.h"
#include "meta/screens/spin/SpinDailyReward.h"

#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

class HomeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
        // Every server on a closed loopback port: the kits' calls fail fast and quietly.
        for (const char* key : {"endpoints.developerServer", "endpoints.dataWarehouse", "endpoints.configGateway"})
            engine::Settings::Set(key, "http://127.0.0.1:9");
        engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
        dir = HS_BINARY_DIR "/tests/app/scenes/home-window";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        if (!w.Open()) GTEST_SKIP() << "no display";
        app::scenes::RegisterScenes();
    }
    void TearDown() override {
        if (!w.IsOpen()) return;
        engine::SceneManager::LoadScene("Empty");
        w.Close();
    }

    void Steps(int n) { w.Frames(n); }
    void Seconds(double s) { w.Seconds(s); }
    // Writes the next frame as Home-<name>.png and returns its path.
    std::string Snap(const std::string& name) {
        const std::string path = w.Shoot(HS_BINARY_DIR "/tests/app/scenes/Home-" + name + ".png");
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return path;
    }
    // An object by path: a scene object's name, then its descendants' ("Popup/Holder/Panel").
    static engine::GameObject* At(const std::string& path) {
        const auto slash = path.find('/');
        engine::GameObject* go = engine::GameObject::Find(path.substr(0, slash));
        if (!go || slash == std::string::npos) return go;
        engine::Transform* t = go->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    // The centre of a named UI object, in window pixels (origin top left).
    glm::vec2 Where(const std::string& name) {
        engine::GameObject* go = At(name);
        if (!go || !go->activeInHierarchy()) {
            ADD_FAILURE() << name << " is not on screen";
            return {0, 0};
        }
        glm::vec3 c[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        const glm::vec2 screen = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        return {screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
    }
    void Click(const std::string& name) {
        const glm::vec2 p = Where(name);
        eng.input().InjectPointer(engine::PointerPhase::Down, p);
        eng.Step();
        eng.input().InjectPointer(engine::PointerPhase::Up, p);
        Steps(2);
    }
    void Swipe(glm::vec2 from, float dx) {
        eng.input().InjectPointer(engine::PointerPhase::Down, from);
        eng.Step();
        for (int i = 1; i <= 6; ++i) {
            eng.input().InjectPointer(engine::PointerPhase::Move, from + glm::vec2(dx * static_cast<float>(i) / 6.0f, 0));
            eng.Step();
        }
        eng.input().InjectPointer(engine::PointerPhase::Up, from + glm::vec2(dx, 0));
        Steps(2);
    }
    static bool Shown(const std::string& name) {
        engine::GameObject* go = At(name);
        return go && go->activeInHierarchy();
    }
    // The average brightness of a few pixels of a screenshot, at a fraction of its size.
    static int Brightness(const std::string& path, float fx, float fy) {
        const testsupport::Screenshot shot(path);
        return shot.ok() ? shot.At(fx, fy).sum() / 3 : -1;
    }

    testsupport::TestWindow w;
    engine::Engine& eng = w.eng;
    std::string dir;
};

TEST_F(HomeWindowTest, ANewPlayerGoesThroughEveryMetaScreen) {
    // A profile with coins to spend and a free spin that is due.
    UserData::SetTotalMoney(2000);
    engine::PlayerPrefs::SetString("LAST_SPIN_REWARD_DATE", TimeUltility::FormatLocal(TimeUltility::NowLocal() - 86400));
    engine::SceneManager::RegisterBuilder("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(SceneNames::Startup);
    Steps(20);
    Snap("1-Splash");
    for (int i = 0; i < 600 && !Shown("PolicyPopup/Holder"); ++i) eng.Step();
    ASSERT_TRUE(Shown("PolicyPopup/Holder")) << "the home scene opens with the privacy policy";
    Seconds(0.5);
    Snap("2-Policy");

    Click("BtnAccept");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BL_PolicyValid"), 1);
    ASSERT_TRUE(Shown("UsernamePopup/Holder")) << "then the name, once";
    At("UsernamePopup/Holder/Panel/Input")->GetComponent<engine::InputField>()->SetText("Mia");
    Seconds(0.5);
    Snap("3-Name");
    Click("BtnOk");
    EXPECT_EQ(UserData::UserName(), "Mia");
    Seconds(0.6);
    const std::string home = Snap("4-Home");
    EXPECT_GT(Brightness(home, 0.5f, 0.02f), 120) << "sky, not a dim overlay";

    // The shop: swipe to the second page of hider skins, buy the first skin there.
    Click("BtnShop");
    Seconds(0.5);
    ASSERT_TRUE(Shown("ShopPanel"));
    Snap("5-Shop");
    auto* hide = ShopController::Instance()->hideSkinPage;
    Swipe(Where("HideSkins"), -260.0f);
    Seconds(0.4);
    EXPECT_EQ(hide->m_pageViewController->currentPage, 1);
    const std::string bought = hide->m_lstSkinView[3]->SkinData()->SkinID;
    Click("HideSkins/Strip/Page1/Tile");
    Seconds(0.6);
    EXPECT_TRUE(UserData::HasOwnSkin(bought)) << bought;
    EXPECT_EQ(UserData::CurrentHideSkin(), bought);
    Snap("6-ShopBought");
    Click("TabSeek");
    Seconds(0.4);
    Snap("7-ShopSeekers");
    Click("ShopPanel/Sheet/BtnClose");
    Seconds(0.4);
    EXPECT_FALSE(Shown("ShopPanel"));

    // The wheel: the free spin is due.
    Click("BtnSpinWheel");
    Seconds(0.5);
    ASSERT_TRUE(Shown("BtnSpin"));
    Snap("8-Wheel");
    const int coins = UserData::TotalMoney();
    auto* picker = At("SpinDailyReward")->GetComponent<PickerWheel>();
    picker->spinDuration = 3;  // a shorter turn than the game's, to keep the test quick
    Click("BtnSpin");
    Seconds(1.5);
    Snap("9-WheelSpinning");
    Seconds(2.0);
    EXPECT_FALSE(Shown("BtnSpin")) << "the next free spin is eight hours away";
    EXPECT_TRUE(Shown("BtnSpinWithAds"));
    Snap("10-WheelWon");
    Seconds(3.0);
    EXPECT_TRUE(UserData::TotalMoney() > coins || UserData::CurrentHideSkin() != bought) << "the wheel paid something";
    // A skin won on the wheel: the reward popup shows it in its little studio, then closes.
    auto* spin = At("SpinDailyReward")->GetComponent<SpinDailyReward>();
    WheelPiece* skinPiece = nullptr;
    for (WheelPiece& piece : picker->wheelPieces)
        if (piece.rewardType == SpinRewardType::Skin) skinPiece = &piece;
    ASSERT_NE(skinPiece, nullptr);
    const std::string offered = skinPiece->CurrentRewardSkin()->SkinID;
    spin->OnSpinEnd(*skinPiece);
    Seconds(0.6);
    EXPECT_TRUE(Shown("SkinRewardPopup"));
    Snap("10b-NewSkin");
    EXPECT_TRUE(UserData::HasOwnSkin(offered));
    Seconds(3.0);
    EXPECT_FALSE(Shown("SkinRewardPopup"));
    engine::GameObject* wheel = engine::GameObject::Find("SpinWheelPanel");
    ASSERT_NE(wheel, nullptr);
    Click("SpinWheelPanel/Frame/BtnClose");
    Seconds(0.3);
    EXPECT_FALSE(wheel->activeSelf());

    // Settings: sound off.
    Click("BtnSettings");
    Seconds(0.5);
    Snap("11-Settings");
    Click("SettingsPopup/Holder/Panel/Sound/Switch");
    Seconds(0.4);
    EXPECT_EQ(UserData::SoundStatus(), 0);
    Snap("12-SettingsSoundOff");
    Click("SettingsPopup/Holder/Panel/BtnClose");
    Seconds(0.2);

    // HIDE: the "Finding Player" cover, then the game.
    Click("BtnHide");
    Seconds(1.4);
    Snap("13-FindingPlayers");
    Seconds(1.5);
    EXPECT_EQ(UserData::CurrentPlayMode(), "Hide");
    ASSERT_GE(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), SceneNames::Gameplay);
}

}  // namespace
