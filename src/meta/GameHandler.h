#pragma once
// The app-wide start-up object. It runs the start-up sequence behind the splash (telemetry kit,
// analytics, the home scene loaded in the background, a bounded wait for the ads), then lives
// for the whole run and makes three app-wide calls: when the first app-open ad may show, when
// the banner first shows, and whether the rating prompt may be offered. The gameplay scene
// tells it when a game is on screen.

#include "engine/core/Routine.h"
#include "gameplay/core/framework/Singleton.h"

class GameHandler : public Singleton<GameHandler> {
public:
    static constexpr const char* KEY_PLAY_COUNT = "BL_PlayCount";
    static constexpr const char* KEY_FIRST_OAA = "FirstOAA";
    static constexpr const char* KEY_FIRST_SHOW_BANNER = "FirstShowBanner";
    static constexpr const char* KEY_RATE_STATUS = "RateStatus";
    static constexpr float kAdsWaitSeconds = 5.0f;
    static constexpr float kAppOpenWaitSeconds = 5.0f;

    bool isShowBanner = false;
    // Wins in this run; the win screen counts them, the rating prompt sets -2 when shown.
    int TotalWin = 0;
    bool firstShowAOA = false;
    float bannerDelay = 180.0f;  // seconds of game time, first home visit of an install only
    // True while the gameplay scene is active: set by the gameplay bootstrap, cleared by home.
    bool isInGame = false;
    // Whether starting runs the start-up sequence: the start-up scene turns it on (app-wide
    // objects made elsewhere, as in tests, leave the scenes alone).
    bool runStartup = false;

    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;

    engine::Routine InitializeGame();
    int PlayCount() const { return _playCount; }
    void SetPlayCount(int value);
    void ShowFirstAOA();
    void ShowBanner();
    bool CanShowRate() const;
    // The start-up sequence has handed over to the home scene.
    bool startupDone() const { return _startupDone; }

private:
    engine::Routine C_ShowFirstAOA();
    engine::Routine C_ShowBannerLater(float delay);
    int _playCount = 0;
    bool _startupDone = false;
};
