// The developer menu on a headless home canvas: the tap gesture on the two hidden controls,
// the switches written to the store the moment they change, and the level list.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>

#include "ads/AdsController.h"
#include "cheat/CheatMenu.h"
#include "cheat/ConfigPanel.h"
#include "cheat/LevelButton.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/framework/LevelList.h"
#include "platform/logconsole/LogConsole.h"

namespace {

// Drives the developer menu without a window by building it on a canvas, stepping the engine frame
// by frame and pressing its controls. The fixture holds the engine and wipes the preference store
// around each test, because the menu's switches, the ad controller and the log console are tied
// together through stored keys. Gesture tests send taps separated by game time, while switch tests
// flip toggles and read the result from the store, from a second database connection or from the
// object that reacts. A menu has to be built, which also steps one frame, before anything in it is
// pressed.
class CheatMenuTest : public ::testing::Test {
protected:
    CheatMenuTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        // The store is shared by the whole process, so a value left behind by an earlier test
        // would otherwise decide how a newly built panel starts.
        engine::PlayerPrefs::DeleteAll();
    }
    ~CheatMenuTest() override { engine::PlayerPrefs::DeleteAll(); }

    // The home canvas with the menu, started.
    CheatMenu* Build() {
        engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("Home", 0);
        CheatMenu::Build({engine::UIFactory::Root(canvas), canvas->gameObject()});
        eng.Step();
        auto menus = canvas->gameObject()->GetComponentsInChildren<CheatMenu>(true);
        // Calling back() on an empty vector is undefined, so this relies on the build above having
        // put a menu under the canvas.
        return menus.back();
    }
    // Any number other than 1 selects the second control. No frame is stepped here, so the time
    // between taps comes from Wait alone.
    void Tap(CheatMenu* menu, int control) {
        const char* name = control == 1 ? "Check1" : "Check2";
        menu->transform()->Find(name)->gameObject()->GetComponent<engine::Button>()->Press();
    }
    // Lets `seconds` of game time pass (whole frames of 1/60 s).
    void Wait(double seconds) {
        // Rounding guards against a product that lands just below a whole number: 0.2 s must give
        // 12 frames, not 11. Likewise 0.5 s gives 30 and 0.1 s gives 6.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    static bool IsOpen(CheatMenu* menu) { return menu->mainPanel->activeSelf(); }

    engine::Engine eng{engine::EngineOptions{}};
};

// A run of taps: on which control, and the game time before each tap.
struct Taps {
    int control;
    int count;
    // Also applies to the first tap of the run, so it separates this run from the one before it.
    double gap;
};
struct GestureCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<Taps> taps;
    bool opens;
};

class GestureTest : public CheatMenuTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, OpensOnlyAfterFiveQuickTapsOnEachControl) {
    CheatMenu* menu = Build();
    ASSERT_FALSE(IsOpen(menu));
    // Moves game time away from zero, so the first tap is not measured against the engine's start.
    Wait(1.0);
    for (const Taps& run : GetParam().taps) {
        for (int i = 0; i < run.count; ++i) {
            Wait(run.gap);
            Tap(menu, run.control);
        }
    }
    // Checked without another frame, so the panel has to open within the last press itself.
    EXPECT_EQ(IsOpen(menu), GetParam().opens);
}

// In ARunAfterAPauseCounts the tap after 1.0 s starts a new count at one, and four taps at 0.2 s
// bring it to five. In APauseBreaksTheRun each of the three late taps restarts the count, so it
// never gets past three. AHalfWaits shows that a gap of 0.3 s still counts as quick.
INSTANTIATE_TEST_SUITE_P(
    Taps, GestureTest,
    ::testing::Values(GestureCase{"FirstThenSecond", {{1, 5, 0.2}, {2, 5, 0.2}}, true},
                      GestureCase{"SecondControlFirst", {{2, 5, 0.2}, {1, 5, 0.2}}, true},
                      GestureCase{"FourQuickTapsAreNotEnough", {{1, 4, 0.2}, {2, 5, 0.2}}, false},
                      // A gap of the allowed interval or more starts the run again.
                      GestureCase{"SlowTapsNever", {{1, 12, 0.4}, {2, 12, 0.5}}, false},
                      GestureCase{"APauseBreaksTheRun", {{1, 3, 0.2}, {1, 3, 1.0}, {2, 5, 0.2}}, false},
                      GestureCase{"ARunAfterAPauseCounts", {{1, 3, 0.2}, {1, 1, 1.0}, {1, 4, 0.2}, {2, 5, 0.2}}, true},
                      // A half stays done however long the other takes.
                      GestureCase{"AHalfWaits", {{1, 5, 0.2}, {2, 1, 30.0}, {2, 4, 0.3}}, true},
                      GestureCase{"OneControlOnly", {{1, 20, 0.1}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheatMenuTest, OpeningClearsBothHalvesSoClosingNeedsANewGesture) {
    CheatMenu* menu = Build();
    // Marks a half as done directly, without the tap counting. The order is the reverse of the
    // usual one, and the panel must stay closed until the other half follows.
    menu->SetCheck2();
    EXPECT_FALSE(IsOpen(menu));
    menu->SetCheck1();
    EXPECT_TRUE(IsOpen(menu));
    EXPECT_FALSE(menu->isCheck1 || menu->isCheck2);
    menu->CloseCheat();
    // Would open the panel again if either the opening or the closing had left both halves set.
    menu->CheckAndOpen();
    EXPECT_FALSE(IsOpen(menu));
}

struct SwitchCase {
    const char* key;
    // A pointer to member lets one test body reach a different toggle per case, and apply it to
    // both the first panel and the one built later.
    engine::Ref<engine::Toggle> ConfigPanel::*toggle;
};

class SwitchTest : public CheatMenuTest, public ::testing::WithParamInterface<SwitchCase> {};

// The value is in the store file the moment the switch changes, read from a second connection.
TEST_P(SwitchTest, IsWrittenToDiskAtOnceAndKeptAfterClosing) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("cheat-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.sqlite").string();
    // Opened before the menu is built, so that what the panel reads and writes goes to this file.
    engine::PlayerPrefs::Open(file);
    CheatMenu* menu = Build();
    ConfigPanel* config = menu->gameObject()->GetComponentInChildren<ConfigPanel>(true);
    menu->OpenCheat();
    (config->*GetParam().toggle)->SetIsOn(true);

    sqlite3* db = nullptr;
    // A separate connection sees only committed data, so a row found here cannot be one still held
    // in memory or in an open transaction.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    int rows = 0;
    char* error = nullptr;
    const std::string query = "SELECT * FROM prefs WHERE key = '" + std::string(GetParam().key) + "'";
    // The callback runs once per row: it counts the row, then returns 0, because a non-zero result
    // would make sqlite3_exec stop. If the query fails, rows stays 0 and the expectation below
    // reports it.
    sqlite3_exec(db, query.c_str(), [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; }, &rows,
                 &error);
    // The pointer is still null after a successful query, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
    EXPECT_EQ(rows, 1) << query;

    // Closing the menu keeps the switch; a menu built later (the next home visit) shows it on.
    menu->CloseCheat();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GetParam().key), 1);
    ConfigPanel* again = Build()->gameObject()->GetComponentInChildren<ConfigPanel>(true);
    EXPECT_TRUE((again->*GetParam().toggle)->isOn());
    (again->*GetParam().toggle)->SetIsOn(false);
    // The default of -1 tells a stored 0 apart from a key that is missing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GetParam().key, -1), 0);
    // The store has to let go of the file before its directory is deleted.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Keys, SwitchTest,
                         ::testing::Values(SwitchCase{"BL_NoInterAds", &ConfigPanel::_interToggle},
                                           SwitchCase{"BL_QuickRewardAds", &ConfigPanel::_rewardToggle},
                                           SwitchCase{"BL_IsTestAds", &ConfigPanel::_testAdsToggle},
                                           SwitchCase{"BL_IsDebug", &ConfigPanel::_debugToggle},
                                           SwitchCase{"BL_LogcatEnable", &ConfigPanel::_logcatToggle}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(CheatMenuTest, TheAdControllerReadsTheInstantRewardSwitch) {
    auto* ads = engine::GameObject::Create("AdsController")->AddComponent<AdsController>();
    CheatMenu* menu = Build();
    menu->OpenCheat();
    int paid = 0;
    ads->ShowRewardedAd([&paid] { ++paid; }, nullptr, "Test");
    // Gives a late reward one frame to arrive, so the zero below covers both an immediate and a
    // deferred payment.
    eng.Step();
    EXPECT_EQ(paid, 0);  // no ad is loaded, and none is skipped
    menu->gameObject()->GetComponentInChildren<ConfigPanel>(true)->_rewardToggle->SetIsOn(true);
    ads->ShowRewardedAd([&paid] { ++paid; }, nullptr, "Test");
    // No frame is stepped after the second request, so the reward has to be paid inside the call,
    // by a controller that existed before the switch changed.
    EXPECT_EQ(paid, 1);
}

TEST_F(CheatMenuTest, TheDebugSwitchEnablesTheConsolesPopup) {
    platform::LogConsole* console = platform::LogConsole::CreateAppWide();
    // Stored before the menu is built, so the popup must be enabled by the panel starting up, not
    // by someone flipping the toggle.
    engine::PlayerPrefs::SetInt("BL_IsDebug", 1);
    ConfigPanel* config = Build()->gameObject()->GetComponentInChildren<ConfigPanel>(true);
    EXPECT_TRUE(console->popupEnabled());
    config->_debugToggle->SetIsOn(false);
    EXPECT_FALSE(console->popupEnabled());
    config->_logcatToggle->SetIsOn(true);
    EXPECT_TRUE(console->systemLogCapture());
    EXPECT_FALSE(console->capturing());  // only while the popup is enabled
}

TEST_F(CheatMenuTest, TheSaveButtonStoresTheTestDeviceId) {
    // Set before the build, so the input field can only get this text from the store.
    engine::PlayerPrefs::SetString("BL_TestDeviceID", "OLD-ID");
    CheatMenu* menu = Build();
    menu->OpenCheat();
    ConfigPanel* config = menu->gameObject()->GetComponentInChildren<ConfigPanel>(true);
    EXPECT_EQ(config->_testDeviceIDInput->text(), "OLD-ID");
    config->_testDeviceIDInput->SetText("333422B3F7088CEC57E7E9C24342C760");
    EXPECT_EQ(engine::PlayerPrefs::GetString("BL_TestDeviceID"), "OLD-ID");  // typing alone stores nothing
    config->_btnSaveIDInput->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetString("BL_TestDeviceID"), "333422B3F7088CEC57E7E9C24342C760");
}

TEST_F(CheatMenuTest, LevelButtonsShowTheirIndexAndATapChangesNothing) {
    CheatMenu* menu = Build();
    auto buttons = menu->gameObject()->GetComponentsInChildren<LevelButton>(true);
    // One button per level the game found, however many pages they take.
    ASSERT_GE(LevelList::Count(), 3);
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(LevelList::Count()));
    // The order in the hierarchy must match the level order, and the label shows the index counted
    // from zero.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->levelIndex(), static_cast<int>(i));
        EXPECT_EQ(buttons[i]->levelText->text(), std::to_string(i));
        EXPECT_TRUE(buttons[i]->gameObject()->activeSelf());
    }
    // Index 2 exists because at least three levels were asserted above, with one button for each.
    buttons[2]->button->Press();
    eng.Step();
    EXPECT_FALSE(IsOpen(menu));
    EXPECT_EQ(buttons[2]->levelText->text(), "2");
}

}  // namespace
