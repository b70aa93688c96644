// The start-up object: the splash bar against the start-up sequence, the bounded wait for the
// ads, the first banner and app-open ad of an install, the rating rule and the pause hook.

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/GameHandler.h"
#include "meta/SplashCanvasController.h"
#include "meta/screens/MetaFixture.h"

namespace {

class AppStartTest : public MetaTest {
protected:
    // With runStartup left false the handler sits idle, so a test can call its methods one at a
    // time. Both flags are set before the next engine step.
    GameHandler* Handler(bool runStartup = false) {
        auto* handler = engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>();
        handler->isDontDestroyOnLoad = true;
        handler->runStartup = runStartup;
        return handler;
    }
    // A new run of the app: the old handler goes, a fresh one comes (stored keys stay).
    GameHandler* Restart(GameHandler* old) {
        // What a handler remembers about its run dies with it, while PlayerPrefs keeps the facts
        // about the install. The step between destroying and creating keeps the old and new
        // handlers from sharing a frame.
        engine::Object::Destroy(old->gameObject());
        eng.Step();
        GameHandler* handler = Handler();
        eng.Step();
        return handler;
    }
};

TEST_F(AppStartTest, CanShowRateNeedsTwoWinsInThisRunAndNoRatingYet) {
    struct Case {
        int totalWin, rateStatus;
        bool expect;
    };
    // The rule is TotalWin of at least 2 and RateStatus other than 1. A counter set to -2 passes
    // -1, 0 and 1 before it reaches 2, hence the four wins.
    const Case cases[] = {
        {0, 0, false}, {1, 0, false}, {2, 0, true}, {7, 0, true},
        {2, 1, false},  // rated once: never again
        {-2, 0, false}, {0, 0, false}, {1, 0, false}, {2, 0, true},  // after the prompt: four more wins
        {3, 2, true},   // only exactly 1 counts as rated
    };
    GameHandler* handler = Handler();
    for (const Case& c : cases) {
        SCOPED_TRACE("TotalWin " + std::to_string(c.totalWin) + ", RateStatus " + std::to_string(c.rateStatus));
        handler->TotalWin = c.totalWin;
        engine::PlayerPrefs::SetInt("RateStatus", c.rateStatus);
        EXPECT_EQ(handler->CanShowRate(), c.expect);
    }
}

TEST_F(AppStartTest, TheFirstBannerOfAnInstallWaitsThreeMinutesLaterOnesShowAtOnce) {
    GameHandler* handler = Handler();
    eng.Step();
    handler->ShowBanner();
    EXPECT_EQ(ads.banners, 0);
    // The key is already 1 while no banner has been shown: it records the first request, not the
    // first banner.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstShowBanner"), 1);
    // Counted on the handler, so it survives a scene change.
    engine::SceneManager::RegisterBuilder("Elsewhere", [](engine::Scene&) {});
    // The handler outlives this load because isDontDestroyOnLoad is set. A wait tied to the scene
    // would end here and the banner would never come.
    engine::SceneManager::LoadScene("Elsewhere");
    // 179.5 seconds stay just short of the three minutes, and 0.6 more make 180.1, just past them.
    Seconds(179.5);
    EXPECT_EQ(ads.banners, 0);
    Seconds(0.6);
    EXPECT_EQ(ads.banners, 1);
    handler->ShowBanner();
    EXPECT_EQ(ads.banners, 1) << "once per run";

    handler = Restart(handler);
    handler->ShowBanner();
    EXPECT_EQ(ads.banners, 2) << "the next launch shows it at once";
}

TEST_F(AppStartTest, TheFirstHomeVisitOfAnInstallShowsNoAppOpenAd) {
    // The ad is ready throughout, so a count of 0 comes from the rules and not from a missing ad.
    ads.appOpenReady = true;
    GameHandler* handler = Handler();
    eng.Step();
    handler->ShowFirstAOA();
    Seconds(0.1);
    EXPECT_EQ(ads.appOpenShown, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstOAA"), 1);
    // FirstOAA is now 1, so the install rule no longer holds the ad back. What stops it is the
    // handler's own memory of having been asked in this run.
    handler->ShowFirstAOA();
    Seconds(0.1);
    EXPECT_EQ(ads.appOpenShown, 0) << "once per run";

    handler = Restart(handler);
    handler->ShowFirstAOA();
    Seconds(0.1);
    EXPECT_EQ(ads.appOpenShown, 1) << "later launches show it";

    handler = Restart(handler);
    // Set before the call, on a fresh handler that would otherwise show the ad as the previous
    // launch did.
    handler->isInGame = true;
    handler->ShowFirstAOA();
    Seconds(0.1);
    EXPECT_EQ(ads.appOpenShown, 1) << "not over a game";
}

TEST_F(AppStartTest, TheAppOpenAdIsAwaitedAtMostFiveAndAHalfSeconds) {
    // Marks the install's first home visit as past, since that visit shows no ad at all.
    engine::PlayerPrefs::SetInt("FirstOAA", 1);
    GameHandler* handler = Handler();
    eng.Step();
    handler->ShowFirstAOA();
    Seconds(3.0);
    // Nothing was ready when the wait began. The ad appears by 3.6 seconds, so readiness is
    // checked repeatedly during the wait and not just once at its start.
    ads.appOpenReady = true;  // loads late
    Seconds(0.6);
    EXPECT_EQ(ads.appOpenShown, 1) << "shown as soon as it is loaded";
}

TEST_F(AppStartTest, ComingBackFromTheBackgroundShowsAnAppOpenAdOnlyOutsideAGame) {
    struct Case {
        bool inGame, paused;
        int shown;
    };
    const Case cases[] = {{false, false, 1}, {false, true, 0}, {true, false, 0}, {true, true, 0}};
    ads.appOpenReady = true;
    GameHandler* handler = Handler();
    eng.Step();
    // One handler serves the four rows, so the counter is reset each time. Only a return (paused
    // is false) outside a game shows an ad, and repeated returns are not limited to one per run.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inGame ? "in a game, " : "at home, ") + (c.paused ? "to the background" : "back"));
        ads.appOpenShown = 0;
        handler->isInGame = c.inGame;
        handler->OnApplicationPause(c.paused);
        EXPECT_EQ(ads.appOpenShown, c.shown);
    }
}

class StartupSequenceTest : public AppStartTest {
protected:
    // One sample per engine step: t is in seconds since the scene load was requested, bar is the
    // progress shown, max the limit it may reach at that moment, and home tells whether the home
    // scene is up.
    struct Frame {
        double t;
        float bar, max;
        bool home;
    };
    // Runs the start-up scene (a splash bar and the handler) until the home scene is active.
    std::vector<Frame> Run(double limit) {
        // The home scene holds nothing but a marker object, and finding it by name is how the loop
        // below notices the switch. Both builders must be registered before the load.
        engine::SceneManager::RegisterBuilder(SceneNames::Home, [](engine::Scene&) { engine::GameObject::Create("HomeMarker"); });
        engine::SceneManager::RegisterBuilder(SceneNames::Startup, [this](engine::Scene&) {  // the old canvas goes with the scene
            auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashCanvasController>();
            splash->imgLoadingFill = engine::CreateUIObject("Fill", nullptr)->gameObject()->AddComponent<engine::Image>();
            Handler(true);
        });
        engine::SceneManager::LoadScene(SceneNames::Startup);
        std::vector<Frame> frames;
        const double start = engine::Time::time();
        // The limit keeps a start-up that hangs from looping forever. The last frame then has home
        // false, which the callers check.
        while (engine::Time::time() - start < limit) {
            eng.Step();
            const bool home = engine::GameObject::Find("HomeMarker") != nullptr;
            SplashCanvasController* splash = SplashCanvasController::Instance();
            // Once the splash has gone with its scene there is no bar to read, so the frame counts
            // as full.
            frames.push_back({engine::Time::time() - start, splash ? splash->currentProgress : 1.0f,
                              splash ? splash->maxProgress : 1.0f, home});
            // Leaving after the push makes the home frame the last one in the list.
            if (home) break;
        }
        return frames;
    }
};

TEST_F(StartupSequenceTest, TheBarFillsOnlyOnceTheHomeSceneHasLoaded) {
    const std::vector<Frame> frames = Run(8.0);
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(frames.back().home) << "the home scene came up";
    // Half a second before the load starts plus the five of the ad wait gives 5.5.
    EXPECT_GE(frames.back().t, 5.5) << "no ad mediation: the wait runs its full five seconds";
    EXPECT_LT(frames.back().t, 6.0);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.t);
        // The small tolerance absorbs float rounding when the bar sits exactly at its maximum.
        ASSERT_LE(f.bar, f.max + 1e-6f) << "the bar never passes its maximum";
        if (f.t < 0.5) {
            ASSERT_EQ(f.bar, 0.0f) << "nothing before the home scene starts loading";
        }
        if (f.t < 5.5) {
            ASSERT_LE(f.bar, 0.6f) << "0.6 until the ad wait is over";
        }
    }
    // Finds the first full frame. Together with the 0.6 cap this shows the last stretch is not
    // filled early.
    const auto full = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.bar >= 1.0f; });
    ASSERT_NE(full, frames.end());
    EXPECT_GE(full->t, 5.5) << "full only after the load has reported it is ready";
    // Run stops on the frame where home appears, so the handler gets one more step to finish
    // before startupDone is read.
    eng.Step();
    EXPECT_TRUE(GameHandler::Instance()->startupDone());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), SceneNames::Home);
}

TEST_F(StartupSequenceTest, AReadyAdMediationEndsTheWaitAtOnce) {
    ads.initialized = true;
    const std::vector<Frame> frames = Run(3.0);
    ASSERT_TRUE(frames.back().home);
    EXPECT_LT(frames.back().t, 1.1) << "half a second, the load and the bar's run to full";
    // From the load's start the bar moves on every frame until it is full: it never waits at a
    // maximum while the steps catch up, nor jumps.
    const auto moving = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.bar > 0.0f; });
    ASSERT_NE(moving, frames.end());
    EXPECT_LT(moving->t, 0.55);
    // Starts one past the first moving frame so that f - 1 is valid, and stops at the first full
    // frame, after which the bar has no room to grow. Each step must be above 0 and below 0.05.
    for (auto f = moving + 1; f != frames.end() && f->bar < 1.0f; ++f) {
        SCOPED_TRACE(f->t);
        EXPECT_GT(f->bar, (f - 1)->bar) << "the bar stopped";
        EXPECT_LT(f->bar - (f - 1)->bar, 0.05f) << "the bar jumped";
    }
    EXPECT_GT(frames.back().t - moving->t, 0.4) << "a run a player can follow, not a flash";
}

}  // namespace
