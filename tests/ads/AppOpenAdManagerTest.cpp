// The app-open component over its stand-in: when it loads, when it may show, its own 3 s flag,
// its displayed event and revenue, test devices.

#include "AdsFixture.h"

#include "meta/GameHandler.h"

namespace {

class AppOpenAdManagerTest : public AdsTest {
protected:
    // Passing false leaves the start-up object out, for the test that goes through the conditions
    // one at a time. The analytics bridge is added but not initialised, which is enough for
    // revenue.
    void Start(bool handlerReady = true) {
        if (handlerReady) Add<GameHandler>("GameHandler")->firstShowAOA = true;
        ads = AddController();
        Add<AnalyticsManager>("AnalyticsManager");
        appOpen = Add<AppOpenAdManager>("AppOpenAdManager");
        eng.Step();
    }
    platform::AppOpenStandIn* Sdk() { return dynamic_cast<platform::AppOpenStandIn*>(appOpen->sdk()); }
    AdsController* ads = nullptr;
    AppOpenAdManager* appOpen = nullptr;
};

TEST_F(AppOpenAdManagerTest, TheFirstAdIsAskedForOnceTheServiceHasInitialised) {
    Start();
    // One frame has passed, while initialisation takes 0.1 s, or 6 frames. The load that follows
    // takes another 0.3 s, or 18 frames, well inside the limits below.
    EXPECT_EQ(Sdk()->loadRequests(), 0);
    ASSERT_TRUE(RunUntil([&] { return Sdk()->loadRequests() == 1; }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return appOpen->IsAdAvailable(); }, 1.0));
    EXPECT_TRUE(ads->IsOOAReady());
}

TEST_F(AppOpenAdManagerTest, AFailedLoadWaitsForTheNextCloseOrFailureToPresent) {
    // Must be set before Start creates the service. The list has one entry, so one load fails.
    engine::Settings::Set("ads.appOpen.failures.load", nlohmann::json::array({{{"code", 3}, {"description", "No fill"}}}));
    Start();
    // 3600 frames without a second request: no timer retries an app-open load.
    Seconds(60.0);
    EXPECT_EQ(Sdk()->loadRequests(), 1);
    EXPECT_FALSE(appOpen->IsAdAvailable());
    EXPECT_TRUE(Logged("App open ad failed to load: 3 No fill"));
}

// Removes one obstacle at a time. The log capture keeps earlier lines, so each check looks for a
// reason that has not been logged before in this test.
TEST_F(AppOpenAdManagerTest, ShowsWhenEveryConditionHoldsAndNamesTheOneThatFailed) {
    Start(false);
    ASSERT_TRUE(RunUntil([&] { return appOpen->IsAdAvailable(); }, 2.0));
    ads->ShowOAAIfReady();
    EXPECT_TRUE(Logged("App open ad not shown: no start-up object"));
    auto* handler = Add<GameHandler>("GameHandler");
    // The start-up object exists now, but its firstShowAOA flag has not been raised.
    ads->ShowOAAIfReady();
    EXPECT_TRUE(Logged("App open ad not shown: the first app open routine has not started"));
    handler->firstShowAOA = true;
    ads->isShowingNormalAd = true;
    ads->ShowOAAIfReady();
    EXPECT_TRUE(Logged("App open ad not shown: a full-screen ad is showing"));
    ads->isShowingNormalAd = false;
    // Two frames, so an ad opened late by one of the refused requests would be seen.
    Steps(2);
    EXPECT_FALSE(Sdk()->overlay().isOpen());

    ads->ShowOAAIfReady();
    Steps(2);
    ASSERT_TRUE(Sdk()->overlay().isOpen());
    EXPECT_TRUE(appOpen->isShowingAd);
    EXPECT_EQ(Journal("attribution").front(), "af_aoa_ad_displayed");
    auto analytics = platform::EventJournal::Shared().Entries("analytics");
    // Only the revenue entry is there, since that path works without an initialised bridge.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].Param("ad_format"), "AOA");
    EXPECT_DOUBLE_EQ(analytics[0].Param("value").get<double>(), 0.012345);

    ASSERT_TRUE(RunUntil([&] { return Sdk()->PressClose(); }, 3.0));
    Steps(2);
    EXPECT_EQ(Sdk()->loadRequests(), 2) << "a new ad at once after the close";
    // With the two frames above this makes 170 frames since the close, under the 180 of 3 s. The
    // later 0.3 s adds 18 more, 188 in all, which is past it.
    Seconds(2.8);
    EXPECT_TRUE(appOpen->isShowingAd) << "its own flag stays up 3 s";
    ads->ShowOAAIfReady();
    EXPECT_TRUE(Logged("App open ad not shown: an app open ad is already showing"));
    Seconds(0.3);
    EXPECT_FALSE(appOpen->isShowingAd);
}

TEST_F(AppOpenAdManagerTest, NoAppOpenAdWithinThreeSecondsOfAnInterstitialClose) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return appOpen->IsAdAvailable() && ads->IsInterAdsReady(); }, 3.0));
    ads->ShowInterstitial("ReturnHome");
    ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().isOpen(); }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return StandIn()->PressClose(); }, 3.0));
    // 174 frames after the close the request is still refused. Two more frames and the 0.2 s below
    // bring the count to 188, past the 180 of 3 s, and the same request succeeds.
    Seconds(2.9);
    ads->ShowOAAIfReady();
    Steps(2);
    EXPECT_FALSE(Sdk()->overlay().isOpen());
    Seconds(0.2);
    ads->ShowOAAIfReady();
    Steps(2);
    EXPECT_TRUE(Sdk()->overlay().isOpen());
}

TEST_F(AppOpenAdManagerTest, AFailureToPresentAsksForANewAd) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return appOpen->IsAdAvailable(); }, 2.0));
    // Makes the presentation fail, not the load, so an ad is available right up to the request.
    Sdk()->ScriptFailure(platform::AppOpenStandIn::Failure::Show, {18, "Expired"});
    ads->ShowOAAIfReady();
    Steps(2);
    EXPECT_FALSE(Sdk()->overlay().isOpen());
    // The first load at start-up plus the one asked for after the failure.
    EXPECT_EQ(Sdk()->loadRequests(), 2);
    EXPECT_TRUE(Logged("App open ad failed to present: 18 Expired"));
}

TEST_F(AppOpenAdManagerTest, TestAdsSwitchNamesTheStoredTestDevice) {
    // Stored before Start, because the device list is handed over while the component starts up.
    engine::PlayerPrefs::SetInt("BL_IsTestAds", 1);
    engine::PlayerPrefs::SetString("BL_TestDeviceID", "device-42");
    Start();
    EXPECT_EQ(Sdk()->testDevices(), (std::vector<std::string>{"EMULATOR", "device-42"}));
}

}  // namespace
