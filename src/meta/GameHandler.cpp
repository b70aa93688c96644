/*
 * Runs start-up as one coroutine, then decides when the app-open ad, the banner and the rating
 * prompt may appear. InitializeGame raises the splash bar's limit (0.6, 0.8, 1.0) as the stages
 * pass; a missing splash, home scene or ad start does not stop it. The ad methods combine flags of
 * this run with saved preferences, which is how they tell an install's first visit from later
 * ones.
 */
#include "meta/GameHandler.h"

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/MetaAds.h"
#include "meta/SplashCanvasController.h"
#include "telemetry/core/OrvaneMain.h"

void GameHandler::Start() {
    Singleton<GameHandler>::Start();
    if (IsDuplicate() || !runStartup) return;
    StartCoroutine(InitializeGame());
}

engine::Routine GameHandler::InitializeGame() {
    // The loading bar starts, then the telemetry kit; the play counter is read.
    if (auto* splash = SplashCanvasController::Instance()) splash->StartLoading();
    OrvaneMain::Init();
    _playCount = engine::PlayerPrefs::GetInt(KEY_PLAY_COUNT, 0);
    co_await engine::WaitForSeconds{0.5};

    // The home scene loads in the background, held back until the bar is full.
    std::shared_ptr<engine::AsyncOperation> load;
    if (engine::SceneManager::Instance().builders.count(SceneNames::Home)) {
        load = engine::SceneManager::LoadSceneAsync(SceneNames::Home);
        // Must come before the next wait, or the scene could activate while the ads are still
        // coming up.
        load->SetAllowSceneActivation(false);
    } else {
        engine::Log::Warning("Startup: no home scene in this build");
    }
    MetaAds::InitializeAnalytics();
    if (auto* splash = SplashCanvasController::Instance()) splash->SetMaxProgress(0.6f);

    // The ad mediation gets a few seconds to come up.
    float waited = 0.0f;
    while (!MetaAds::IsInitialized() && waited < kAdsWaitSeconds) {
        waited += engine::Time::deltaTime();
        co_await engine::EndOfFrame{};
    }
    if (auto* splash = SplashCanvasController::Instance()) splash->SetMaxProgress(0.8f);

    // The home scene is activated once it is loaded and the bar has run full.
    while (load && !load->isDone()) {
        if (load->progress() >= 0.9f) {
            if (auto* splash = SplashCanvasController::Instance()) splash->SetMaxProgress(1.0f);
            // The splash is looked up again after each frame because it can go away during the
            // wait, which also ends this loop.
            for (auto* splash = SplashCanvasController::Instance(); splash && !splash->isCanvasLoadDone;
                 splash = SplashCanvasController::Instance())
                co_await engine::NextFrame{};
            load->SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame{};
    }
    _startupDone = true;
}

void GameHandler::SetPlayCount(int value) {
    _playCount = value;
    engine::PlayerPrefs::SetInt(KEY_PLAY_COUNT, value);
}

void GameHandler::ShowFirstAOA() {
    if (firstShowAOA) return;
    firstShowAOA = true;
    StartCoroutine(C_ShowFirstAOA());
}

engine::Routine GameHandler::C_ShowFirstAOA() {
    float waited = 0.0f;
    // The limit itself passes the test, so at 0.5 s a step there can be 11 waits, 5.5 s in all.
    while (waited <= kAppOpenWaitSeconds && !MetaAds::IsOOAReady()) {
        co_await engine::WaitForSeconds{0.5};
        waited += 0.5f;
    }
    // The first home visit of an install never shows an app-open ad.
    if (engine::PlayerPrefs::GetInt(KEY_FIRST_OAA, 0) == 0) {
        engine::PlayerPrefs::SetInt(KEY_FIRST_OAA, 1);
        co_return;
    }
    // Checked after the wait, so a game begun meanwhile keeps the ad away.
    if (!isInGame) MetaAds::ShowOAAIfReady();
}

void GameHandler::ShowBanner() {
    if (isShowBanner) return;
    if (engine::PlayerPrefs::GetInt(KEY_FIRST_SHOW_BANNER, 0) != 0) {
        MetaAds::ShowBanner();
    } else {
        // The preference is saved when the delay starts, not when the banner appears: a run left
        // before the delay ends still makes the next run show it at once.
        StartCoroutine(C_ShowBannerLater(bannerDelay));
        engine::PlayerPrefs::SetInt(KEY_FIRST_SHOW_BANNER, 1);
    }
    // Means requested, not visible: a second call during the delay starts no second timer.
    isShowBanner = true;
}

engine::Routine GameHandler::C_ShowBannerLater(float delay) {
    co_await engine::WaitForSeconds{delay};
    MetaAds::ShowBanner();
}

// As the prompt sets TotalWin to -2 when shown, four more wins are needed before it can be offered
// again; a saved status of 1 rules it out for good.
bool GameHandler::CanShowRate() const {
    return TotalWin >= 2 && engine::PlayerPrefs::GetInt(KEY_RATE_STATUS, 0) != 1;
}

void GameHandler::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus && !isInGame) MetaAds::ShowOAAIfReady();
}
