// The mediation stand-in as the controller drives it: later-frame events, the overlay with its
// countdown and close button, the stopped game time, the banner and scripted failures.

#include "AdsFixture.h"

#include "engine/ui/Button.h"
#include "meta/MetaAds.h"

namespace {

class AdStandInTest : public AdsTest {
protected:
    // ads is set before the wait, and a failed ASSERT_TRUE returns from Start only, so a timeout
    // is recorded while the calling test carries on with a controller that has no ads ready.
    void Start() {
        ads = AddController();
        ASSERT_TRUE(RunUntil([&] { return ads->IsInterAdsReady() && ads->IsRewardAdsReady(); }, 5.0));
    }
    // Null until Start or the test itself adds the controller; tests that need settings in place
    // first, or want to act before loading ends, add it themselves.
    AdsController* ads = nullptr;
};

TEST_F(AdStandInTest, EventsArriveInALaterFrameNeverInsideTheCall) {
    Start();
    EXPECT_TRUE(ads->IsInitialized);
    ads->ShowInterstitial("EndLevel");
    EXPECT_FALSE(ads->isShowingNormalAd) << "opened is reported later";
    EXPECT_FALSE(StandIn()->overlay().isOpen());
    // A single frame has to bring both effects: the overlay opens and the controller hears of it.
    eng.Step();
    EXPECT_TRUE(ads->isShowingNormalAd);
    EXPECT_TRUE(StandIn()->overlay().isOpen());
}

TEST_F(AdStandInTest, RewardedOverlayStopsGameTimeCountsDownAndPaysOnlyAfterCompletion) {
    Start();
    struct Case {
        double closeAt;  // seconds after the overlay opened (ads.rewardedSeconds is 3)
        int success, failed;
    };
    // 1.5 s lies after the first second without a close button but before the 3 s countdown ends,
    // so closing then counts as failed; 3.2 s lies just past the end and pays.
    for (const Case c : {Case{1.5, 0, 1}, Case{3.2, 1, 0}}) {
        SCOPED_TRACE(c.closeAt);
        // The first pass uses up its rewarded ad, so the second must wait for a fresh one and for
        // the showing flag to clear.
        ASSERT_TRUE(RunUntil([&] { return ads->IsRewardAdsReady() && !ads->isShowingNormalAd; }, 10.0));
        int success = 0, failed = 0;
        ads->ShowRewardedAd([&] { ++success; }, [&] { ++failed; }, "RewardSpeed");
        ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().isOpen(); }, 1.0));
        // The countdown below still completes while the scale is 0, so it must not depend on
        // scaled game time.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits under the ad";
        EXPECT_FALSE(ads->IsRewardAdsReady()) << "the shown ad is used up";
        EXPECT_FALSE(StandIn()->PressClose()) << "no close button in the first second";
        Seconds(c.closeAt);
        // Completion is checked before the button is pressed: it comes from the countdown, and the
        // close only ends the overlay.
        EXPECT_EQ(StandIn()->overlay().completed(), c.success == 1);
        ASSERT_TRUE(StandIn()->PressClose());
        EXPECT_FALSE(StandIn()->overlay().isOpen());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(success + failed, 0) << "the close is reported in the next frame";
        // Both counters are checked after the steps, so a pass fails if the wrong callback runs as
        // well as the right one.
        Steps(2);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(failed, c.failed);
    }
}

TEST_F(AdStandInTest, InterstitialCloseButtonAppearsWhenTheCountdownEnds) {
    Start();
    ads->ShowInterstitial("ReturnHome");
    ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().isOpen(); }, 1.0));
    // The two waits bracket a two-second countdown: no close at 1.9 s, close allowed at 2.1 s.
    Seconds(1.9);
    EXPECT_FALSE(StandIn()->overlay().closeAllowed());
    Seconds(0.2);
    EXPECT_TRUE(StandIn()->overlay().closeAllowed());
    StandIn()->PressClose();
    ASSERT_TRUE(RunUntil([&] { return ads->IsInterAdsReady(); }, 2.0)) << "a new one loads after the close";
}

TEST_F(AdStandInTest, BannerShowsOnceLoadedUnlessTheSwitchSaysNo) {
    ads = AddController();
    // The early request is remembered: no second ShowBanner follows, yet the banner appears once
    // its load finishes.
    ads->ShowBanner();  // before it has loaded
    EXPECT_FALSE(StandIn()->bannerVisible());
    ASSERT_TRUE(RunUntil([&] { return StandIn()->bannerVisible(); }, 2.0));
    ads->HideBanner();
    EXPECT_FALSE(StandIn()->bannerVisible());
    // The banner is hidden before the switch is set, so the last check can only be about the
    // refused ShowBanner and not about a banner left on screen.
    engine::PlayerPrefs::SetInt("BL_NoInterAds", 1);
    ads->ShowBanner();
    EXPECT_FALSE(StandIn()->bannerVisible());
}

TEST_F(AdStandInTest, ScriptedLoadFailuresFromTheSettingsDelayTheFirstInterstitial) {
    // Set before the controller is added so that its very first load already fails. Each entry
    // serves one load, which leaves the third to succeed.
    engine::Settings::Set("ads.failures.interstitialLoad",
                          nlohmann::json::array({{{"code", 509}, {"description", "No fill"}},
                                                 {{"code", 508}, {"description", "Timeout"}}}));
    ads = AddController();
    // init 0.1 + load 0.5, fail; +2 s, load 0.5, fail; +4 s, load 0.5: ready after about 7.6 s.
    ASSERT_TRUE(RunUntil([&] { return ads->retryAttemptInter == 2; }, 5.0));
    // The second failure falls at about 3.1 s, so this wait ends near 7.1 s, when the third load
    // has only begun; it needs another 0.5 s, well inside the next limit.
    Seconds(4.0);
    EXPECT_FALSE(ads->IsInterAdsReady());
    ASSERT_TRUE(RunUntil([&] { return ads->IsInterAdsReady(); }, 2.0));
    // A successful load clears the count, so a later failure starts again from the shortest delay.
    EXPECT_EQ(ads->retryAttemptInter, 0);
    EXPECT_TRUE(Logged("LogEventAdsInterFail : ReachableInternet 508 Timeout"));
}

TEST_F(AdStandInTest, AShowFailureUsesUpTheInterstitialAndNothingReloadsIt) {
    Start();
    StandIn()->ScriptFailure(platform::AdMediationStandIn::Failure::InterstitialShow, {520, "Expired"});
    ads->ShowInterstitial("EndLevel");
    Steps(2);
    EXPECT_FALSE(StandIn()->overlay().isOpen());
    EXPECT_FALSE(ads->IsInterAdsReady());
    // Ten seconds would cover the first back-off of 2 s plus a 0.5 s load, so a reload started by
    // the failure would show up here.
    Seconds(10.0);
    EXPECT_FALSE(ads->IsInterAdsReady());
    // The double space marks an empty network status: with the network reachable a show failure
    // writes none, whereas the load failure in the test above writes ReachableInternet.
    EXPECT_TRUE(Logged("LogEventAdsInterFail :  520 Expired"));
}

TEST_F(AdStandInTest, AMissingAppKeyLeavesAdsOffWithAWarning) {
    engine::Settings::Set("ads.appKey", "");
    ads = AddController();
    // Far longer than the 0.1 s start and 0.5 s load of a working setup, so the checks below do
    // not merely come too early.
    Seconds(3.0);
    EXPECT_FALSE(ads->IsInitialized);
    EXPECT_FALSE(ads->IsInterAdsReady());
    EXPECT_TRUE(Logged("warning: Ads stand-in: no valid app key"));
}

}  // namespace

namespace {

// The start-up object and the meta screens reach the controller through their own seam.
TEST_F(AdStandInTest, MetaScreensReachTheControllerThroughTheirSeam) {
    EXPECT_FALSE(MetaAds::IsInitialized());
    Start();
    EXPECT_TRUE(MetaAds::IsInitialized());
    int paid = 0;
    MetaAds::ShowRewardedAd([&] { ++paid; }, nullptr, "SpinDaily");
    // Waits for completion and not just for the overlay to open, because a close before the
    // countdown ends would pay nothing.
    ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().completed(); }, 5.0));
    StandIn()->PressClose();
    Steps(2);
    EXPECT_EQ(paid, 1);
    MetaAds::ShowBanner();
    EXPECT_TRUE(RunUntil([&] { return StandIn()->bannerVisible(); }, 1.0));
}

}  // namespace

namespace {

TEST_F(AdStandInTest, TapsOnTheAdAndOnTheBannerAreReportedAsClicks) {
    Start();
    ads->ShowBanner();
    ads->ShowRewardedAd(nullptr, nullptr, "RewardSeeAll");
    // Both must be on screen first, since the presses below look their buttons up by object name.
    ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().isOpen() && StandIn()->bannerVisible(); }, 2.0));
    engine::GameObject::Find("Card")->GetComponent<engine::Button>()->Press();
    engine::GameObject::Find("Strip")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Logged("clicked")) << "reported in a later frame";
    Steps(2);
    // The message carries the reward's name, not the placement RewardSeeAll that was passed to the
    // call.
    EXPECT_TRUE(Logged("Rewarded ad clicked: Reward"));
    EXPECT_TRUE(Logged("Banner: clicked"));
}

}  // namespace

namespace {

// Every call of the stand-in reports in a later frame: nothing is raised inside the call.
TEST_F(AdStandInTest, NoCallRaisesAnEventInsideIt) {
    platform::AdMediationStandIn sdk;
    int raised = 0;
    auto& e = sdk.events();
    engine::Event<>::Handler any = [&] { ++raised; };
    engine::Event<const platform::AdError&>::Handler anyError = [&](const platform::AdError&) { ++raised; };
    for (auto* ev : {&e.InitializationCompleted, &e.InterstitialReady, &e.InterstitialOpened, &e.RewardedVideoAvailable,
                     &e.RewardedVideoUnavailable, &e.RewardedVideoOpened, &e.BannerLoaded})
        *ev += any;
    // Failure events pass an AdError and need a handler of another type; both handlers add to the
    // same counter, so success and failure count alike.
    for (auto* ev : {&e.InterstitialLoadFailed, &e.InterstitialShowFailed, &e.RewardedVideoShowFailed})
        *ev += anyError;

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Init", [&] { sdk.Init("a1b2c3d4e"); }},
        {"LoadInterstitial", [&] { sdk.LoadInterstitial(); }},
        {"LoadBanner", [&] { sdk.LoadBanner(platform::BannerPosition::Bottom); }},
        {"ShowInterstitial", [&] { sdk.ShowInterstitial("EndLevel"); }},
        {"ShowRewardedVideo", [&] { sdk.ShowRewardedVideo("RewardSpeed"); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Seconds(1.0);  // let what the previous call started finish
        const int before = raised;
        call();
        // Equality here proves that nothing was raised during the call; the later check keeps the
        // test from passing when no event comes at all.
        EXPECT_EQ(raised, before);
        Seconds(1.0);
        EXPECT_GT(raised, before) << "reported in a later frame";
    }
}

}  // namespace
