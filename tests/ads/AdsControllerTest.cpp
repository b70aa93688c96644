// The ad controller's own rules, over a scripted mediation service: back-off, the developer
// switches, the rewarded callbacks, the on-screen tail and the events it reports.

#include "AdsFixture.h"

#include <functional>

namespace {

// Drives the controller over a fake service that records calls and raises nothing unless the test
// does. Tests play the service's part by invoking its events, which makes the order of opened,
// rewarded and closed theirs to choose.
class AdsControllerTest : public AdsTest {
protected:
    void SetUp() override {
        ads = ControllerWithFake();
        // After this frame the start-up calls are on record, so each test begins with one
        // LoadInterstitial already counted.
        eng.Step();
    }
    AdsController* ads = nullptr;
    int success = 0;
    int failed = 0;
    // Both callbacks only count, so a test can tell which one ran and how often.
    void AskRewarded(const std::string& placement = "RewardSpeed") {
        ads->ShowRewardedAd([this] { ++success; }, [this] { ++failed; }, placement);
    }
};

TEST_F(AdsControllerTest, CreationInitialisesLoadsTheBottomBannerAndAnInterstitial) {
    EXPECT_EQ(AdsController::Instance(), ads);
    EXPECT_EQ(fake->Count("Init"), 1);
    EXPECT_EQ(fake->Count("LoadBanner"), 1);
    EXPECT_EQ(fake->Count("LoadInterstitial"), 1);
    // The loads above are requested without waiting for the service; the flag turns true only with
    // its completion event.
    EXPECT_FALSE(ads->IsInitialized);
    fake->raise().InitializationCompleted.Invoke();
    EXPECT_TRUE(ads->IsInitialized);
}

TEST_F(AdsControllerTest, InterstitialLoadFailuresBackOffAndALoadResetsTheSequence) {
    // The delay doubles with each failure in a row and stops growing at 64 s: failure 1 waits 2 s,
    // failure 6 waits 64 s, and failure 7 waits 64 s again.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (double delay : expected) {
        const int before = fake->Count("LoadInterstitial");
        const double failedAt = engine::Time::time();
        fake->raise().InterstitialLoadFailed.Invoke({509, "No fill"});
        // The limit has to exceed the longest delay of 64 s.
        ASSERT_TRUE(RunUntil([&] { return fake->Count("LoadInterstitial") > before; }, 70.0));
        // The newest recorded call is the retry just awaited, so its time stamp gives the delay
        // actually used.
        EXPECT_NEAR(fake->calls.back().at - failedAt, delay, 0.05) << "after failure " << ads->retryAttemptInter;
    }
    // The count goes on past the cap; only the delay is limited.
    EXPECT_EQ(ads->retryAttemptInter, 7);

    fake->raise().InterstitialReady.Invoke();
    EXPECT_EQ(ads->retryAttemptInter, 0);
    const double failedAt = engine::Time::time();
    fake->raise().InterstitialLoadFailed.Invoke({509, "No fill"});
    // Nine is one load at start-up, seven retries and this one. Its delay is 2 s again because the
    // ready event reset the count.
    ASSERT_TRUE(RunUntil([&] { return fake->Count("LoadInterstitial") == 9; }, 10.0));
    EXPECT_NEAR(fake->calls.back().at - failedAt, 2.0, 0.05);
}

TEST_F(AdsControllerTest, QuickRewardSwitchPaysAtOnceWithoutAnAdOrNetwork) {
    engine::PlayerPrefs::SetInt("BL_QuickRewardAds", 1);
    // With no network and no ad loaded, a payment can only come from the switch, which must
    // therefore be looked at before either of them.
    platform::OsServices::SetInternetReachability(platform::NetworkReachability::NotReachable);
    // Removes what start-up may have journalled, so the emptiness check below concerns the request
    // alone.
    platform::EventJournal::Shared().Clear();
    AskRewarded();
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(fake->Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(Journal("attribution").empty()) << "no event either";
    ads->ShowRewardedAd(nullptr, nullptr, "SpinDaily");  // no action given: nothing to run, no crash
}

TEST_F(AdsControllerTest, NoInterAdsSwitchStopsInterstitialsAndBannerButNotRewarded) {
    struct Case {
        int noInter;
        bool interShown, bannerShown;
    };
    for (const Case c : {Case{0, true, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.noInter);
        fake->calls.clear();
        engine::PlayerPrefs::SetInt("BL_NoInterAds", c.noInter);
        // Both kinds are made ready in each pass, so a show that does not happen is due to the
        // switch and not to a missing ad.
        fake->interReady = fake->rewardedAvailable = true;
        ads->ShowInterstitial("EndLevel");
        ads->ShowBanner();
        AskRewarded();
        // The bool compares as 1 or 0, so true demands exactly one call, not just at least one.
        EXPECT_EQ(fake->Count("ShowInterstitial EndLevel"), c.interShown);
        EXPECT_EQ(fake->Count("DisplayBanner"), c.bannerShown);
        EXPECT_EQ(fake->Count("ShowRewardedVideo RewardSpeed"), 1);
    }
}

TEST_F(AdsControllerTest, RewardedCloseRunsSuccessOnlyAfterTheRewardAndANewRequestReplacesTheCallbacks) {
    fake->rewardedAvailable = true;
    struct Case {
        bool rewardedBeforeClose;
        int success, failed;
    };
    // The service reports the reward and the close separately. The controller holds the outcome
    // until the close: a reward before it runs success, a close alone runs failed.
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.rewardedBeforeClose);
        success = failed = 0;
        AskRewarded();
        fake->raise().RewardedVideoOpened.Invoke();
        EXPECT_TRUE(ads->isShowingNormalAd);
        if (c.rewardedBeforeClose) fake->raise().RewardedVideoRewarded.Invoke("Reward");
        EXPECT_EQ(success + failed, 0) << "nothing is paid before the close";
        fake->raise().RewardedVideoClosed.Invoke();
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(failed, c.failed);
        // The callbacks must be dropped once used, or this event would pay a second time.
        fake->raise().RewardedVideoClosed.Invoke();  // a stray second close runs nothing more
        EXPECT_EQ(success + failed, 1);
    }

    int first = 0, second = 0;
    // Both callbacks of the first request add to the same counter, so either of them running after
    // being replaced would show.
    ads->ShowRewardedAd([&] { ++first; }, [&] { ++first; }, "SpinDaily");
    ads->ShowRewardedAd([&] { ++second; }, nullptr, "EndGameBonusMoney");
    fake->raise().RewardedVideoOpened.Invoke();
    fake->raise().RewardedVideoRewarded.Invoke("Reward");
    fake->raise().RewardedVideoClosed.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The placement is replaced along with the callbacks, so later events name the newest request.
    EXPECT_EQ(ads->currentAdRewardPlacement, "EndGameBonusMoney");
}

TEST_F(AdsControllerTest, RewardedRequestWithNothingLoadedRaisesNotReadyThenReloadAndRunsNoCallback) {
    std::vector<std::string> order;
    engine::Event<>::Handler notReady = [&] { order.push_back("AdsRewardNotReady"); };
    engine::Event<>::Handler reload = [&] { order.push_back("OnRewardAdReload"); };
    AdsController::AdsRewardNotReady += notReady;
    AdsController::OnRewardAdReload += reload;
    AskRewarded();
    // These events belong to the class and outlive this test, while the handlers write to the
    // local vector, so they must be removed before it goes out of scope.
    AdsController::AdsRewardNotReady -= notReady;
    AdsController::OnRewardAdReload -= reload;
    EXPECT_EQ(order, (std::vector<std::string>{"AdsRewardNotReady", "OnRewardAdReload"}));
    // Not even the failure callback runs: a caller learns that no ad was ready from the two events
    // only.
    EXPECT_EQ(success + failed, 0);
    EXPECT_EQ(fake->Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(Logged("Show Reward Ads Failed : ads no ready"));
}

TEST_F(AdsControllerTest, NoInterstitialWithinThreeSecondsOfAFullScreenClose) {
    fake->interReady = fake->rewardedAvailable = true;
    using Close = std::function<void()>;
    // The rewarded case closes without a reward, which shows that the pause follows from the close
    // and not from a payment.
    const std::pair<const char*, Close> closes[] = {
        {"interstitial closed", [&] { fake->raise().InterstitialOpened.Invoke(); fake->raise().InterstitialClosed.Invoke(); }},
        {"rewarded closed", [&] { AskRewarded(); fake->raise().RewardedVideoOpened.Invoke(); fake->raise().RewardedVideoClosed.Invoke(); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        // Lets the three-second pause left by the previous pass run out, so that each pass
        // measures only its own close.
        Seconds(3.5);
        fake->calls.clear();
        close();
        // 2.9 s is still inside the pause; the further 0.2 s makes 3.1 s and the same request goes
        // through.
        Seconds(2.9);
        ads->ShowInterstitial("LevelRestart");
        // Counting without a placement matches a call for any placement, unlike the fuller names
        // used in the switch test.
        EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
        Seconds(0.2);
        ads->ShowInterstitial("LevelRestart");
        EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
    }
}

TEST_F(AdsControllerTest, InterstitialCloseReloadsAtOnceAShowFailureDoesNot) {
    fake->raise().InterstitialClosed.Invoke();
    // The start-up load plus one made inside the close event itself; no time passes in between.
    EXPECT_EQ(fake->Count("LoadInterstitial"), 2);
    fake->raise().InterstitialShowFailed.Invoke({520, "busy"});
    // Longer than the 64 s cap on the back-off, so even the slowest retry would have been counted.
    Seconds(70.0);
    EXPECT_EQ(fake->Count("LoadInterstitial"), 2);
}

TEST_F(AdsControllerTest, AttributionEventsCarryTheFixedAndTheBuiltNames) {
    fake->interReady = fake->rewardedAvailable = true;
    ads->ShowInterstitial("ReturnHome");
    fake->raise().InterstitialOpened.Invoke();
    fake->raise().InterstitialClosed.Invoke();
    fake->raise().InterstitialReady.Invoke();
    // Moves past the three-second pause after the interstitial's close before the rewarded part
    // begins.
    Seconds(3.1);
    ads->ShowRewardedAd(nullptr, nullptr, "SpinDaily");
    fake->raise().RewardedVideoOpened.Invoke();
    fake->raise().RewardedVideoRewarded.Invoke("Reward");
    fake->raise().RewardedVideoClosed.Invoke();
    fake->raise().RewardedVideoAvailable.Invoke();
    // The whole list is compared, so order matters and an extra event fails the test. Two names
    // are built from the placement: InterAds plus ReturnHome, and RewardAds plus SpinDaily.
    EXPECT_EQ(Journal("attribution"),
              (std::vector<std::string>{"af_inters_ad_eligible", "InterAdsReturnHome", "af_inters_displayed",
                                        "af_inters_api_called", "af_rewarded_ad_eligible", "RewardAdsSpinDaily",
                                        "af_rewarded_displayed", "af_rewarded_ad_completed", "af_rewarded_api_called"}));
    EXPECT_TRUE(Logged("---------SHOW INTER ADS ------------"));
    EXPECT_TRUE(Logged("INTER ADS IS ALREADY: True"));
}

TEST_F(AdsControllerTest, InterstitialEligibilityIsSentEvenWhenNoneIsLoaded) {
    ads->ShowInterstitial("EndLevel");
    // Eligibility is recorded before readiness is considered; the name built from the placement is
    // absent because no ad is shown.
    EXPECT_EQ(Journal("attribution"), std::vector<std::string>{"af_inters_ad_eligible"});
    EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
}

TEST_F(AdsControllerTest, FailuresReachAnalyticsWithTheNetworkStatusCodeAndDescription) {
    auto* analytics = Add<AnalyticsManager>("AnalyticsManager");
    // Set by hand so that the test does not depend on analytics starting up.
    analytics->isInitialized = true;
    platform::OsServices::SetInternetReachability(platform::NetworkReachability::NotReachable);
    // No rewarded ad is requested here, so the placement that the failure reports read has to be
    // set directly.
    ads->currentAdRewardPlacement = "RewardShield";
    fake->raise().InterstitialLoadFailed.Invoke({509, "No fill"});
    fake->raise().InterstitialShowFailed.Invoke({520, "busy"});
    fake->raise().RewardedVideoShowFailed.Invoke({521, "expired"});
    fake->raise().RewardedVideoLoadFailed.Invoke({509, "No fill"});

    auto entries = platform::EventJournal::Shared().Entries("analytics");
    // One entry for each failure raised, in the same order, which the indexes below rely on.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "ads_inter_loaded_fail");
    EXPECT_EQ(entries[0].Param("errormsg"), "NoInternet 509 No fill");
    EXPECT_EQ(entries[1].name, "ad_inter_fail");
    EXPECT_EQ(entries[1].Param("errormsg"), "NoInternet 520 busy");
    EXPECT_EQ(entries[2].name, "ads_reward_fail");
    // Checks the position as well as the value: the placement comes before the error text.
    EXPECT_EQ(entries[2].params[0].name, "placement");
    EXPECT_EQ(entries[2].Param("placement"), "RewardShield");
    EXPECT_EQ(entries[2].Param("errormsg"), "NoInternet 521 expired");
    EXPECT_EQ(entries[3].name, "ads_reward_loaded_fail");
    // Unlike the other three messages, this one leaves out the code 509.
    EXPECT_EQ(entries[3].Param("errormsg"), "NoInternet No fill");
    EXPECT_TRUE(Logged("LogEventAdsInterFail : NoInternet 509 No fill"));
    EXPECT_TRUE(Logged("LogEventAdsRewardFail : RewardShield---NoInternet 521 expired"));
    // The log line for the same failure differs from the analytics text: it has no network status
    // and puts the code after the description.
    EXPECT_TRUE(Logged("LogEventAdsRewardFail : RewardShield---No fill 509"));
}

TEST_F(AdsControllerTest, PauseIsForwardedToTheService) {
    // Both directions must be passed on, once each; a service told only of the pause would never
    // learn that the app is back.
    eng.NotifyPause(true);
    eng.NotifyPause(false);
    EXPECT_EQ(fake->Count("Pause true"), 1);
    EXPECT_EQ(fake->Count("Pause false"), 1);
}

}  // namespace
