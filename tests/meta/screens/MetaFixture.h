/*
 * Gives the screen tests a complete engine without a window, driven step by step. The fixture's
 * constructor puts its own ad recorder and clock behind the static MetaAds and TimeUltility, and
 * the destructor takes them out again. Tests change the recorder's flags or the clock value,
 * inject pointer events, advance time in whole steps and then read the counters.
 */
#pragma once
// A headless engine on the virtual clock with the UI installed on a 1080 x 1920 screen (one
// canvas unit per pixel), an empty preference store, a settable local clock and a recording
// ad backend.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "meta/MetaAds.h"
#include "meta/TimeUltility.h"

// Records the ad calls; rewarded ads pay out at once unless `rewardedFill` is off.
class RecordingAds : public MetaAds::Backend {
public:
    bool initialized = false;
    bool appOpenReady = false;
    bool rewardedFill = true;
    int banners = 0, appOpenShown = 0, analyticsStarts = 0;
    std::vector<std::string> rewardedPlacements;

    bool IsInitialized() override { return initialized; }
    void InitializeAnalytics() override { ++analyticsStarts; }
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail, const std::string& placement) override {
        // Noted before the outcome is decided, so refused requests are listed too.
        rewardedPlacements.push_back(placement);
        if (rewardedFill) {
            if (success) success();
        } else if (fail) {
            fail();
        }
    }
    void ShowBanner() override { ++banners; }
    bool IsOOAReady() override { return appOpenReady; }
    void ShowOAAIfReady() override {
        // Counts just the ads that would really appear; a call while none is ready leaves no
        // trace.
        if (appOpenReady) ++appOpenShown;
    }
};

class MetaTest : public ::testing::Test {
protected:
    MetaTest() {
        // Set for every test, because some tests resize the screen and the size is global.
        engine::Screen::SetSize(1080, 1920);
        std::filesystem::create_directories(HS_BINARY_DIR "/tests/meta/screens/data");
        engine::Application::SetPersistentDataPath(HS_BINARY_DIR "/tests/meta/screens/data");
        engine::PlayerPrefs::DeleteAll();
        engine::UISystem::Install(eng);
        MetaAds::SetBackend(&ads);
        // Reads the member on each call, so a test moves the clock by assigning to `now`.
        TimeUltility::SetLocalClock([this] { return now; });
        canvas = engine::CreateUIObject("Canvas", nullptr);
        canvas->gameObject()->AddComponent<engine::Canvas>();
    }
    // The backend pointer and the clock both refer to members of this object. They are cleared
    // here because the members are destroyed right after this body.
    ~MetaTest() override {
        engine::Tween::KillAll();
        engine::UISystem::Uninstall();
        MetaAds::SetBackend(nullptr);
        TimeUltility::SetLocalClock(nullptr);
        engine::PlayerPrefs::DeleteAll();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // Sixty steps make a second, rounded to the nearest step: 0.6 s gives 36.
    void Seconds(double s) { Steps(static_cast<int>(s * 60.0 + 0.5)); }

    // Tests count y upwards from the bottom, while injected pointers count it downwards from the
    // top: y 100 on a 1920 high screen becomes 1820.
    glm::vec2 Window(glm::vec2 screen) const { return {screen.x, static_cast<float>(engine::Screen::height()) - screen.y}; }
    void Down(glm::vec2 p) { eng.input().InjectPointer(engine::PointerPhase::Down, Window(p)); }
    void Move(glm::vec2 p) { eng.input().InjectPointer(engine::PointerPhase::Move, Window(p)); }
    void Up(glm::vec2 p) { eng.input().InjectPointer(engine::PointerPhase::Up, Window(p)); }
    // Press at `from`, move by `dx` over a few frames, release there.
    void Swipe(glm::vec2 from, float dx) {
        Down(from);
        eng.Step();
        for (int i = 1; i <= 4; ++i) {
            Move(from + glm::vec2(dx * static_cast<float>(i) / 4.0f, 0.0f));
            eng.Step();
        }
        Up(from + glm::vec2(dx, 0.0f));
        eng.Step();
    }

    engine::Engine eng{engine::EngineOptions{}};
    RecordingAds ads;
    std::int64_t now = TimeUltility::MakeLocal(2026, 12, 23, 10, 0, 0);
    engine::RectTransform* canvas = nullptr;
};
