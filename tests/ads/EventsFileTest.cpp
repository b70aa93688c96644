// What one interstitial and one rewarded ad leave in <data dir>/events.jsonl, in order, with
// every stand-in real; and the ads log reaching the real local backend.

#include "AdsFixture.h"

#include <fstream>

#include "engine/core/Settings.h"
#include "meta/UserData.h"
#include "support/BackendProcess.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"

namespace {

class EventsFileTest : public AdsTest {
protected:
    // The lines written since `from` (a line count).
    std::vector<std::string> FileEvents(std::size_t from = 0) const {
        std::ifstream in(dataDir / platform::EventJournal::FileName);
        std::vector<std::string> out;
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) {
            if (n++ < from) continue;
            auto j = nlohmann::json::parse(line);
            out.push_back(j["service"].get<std::string>() + " " + j["event"].get<std::string>());
        }
        return out;
    }
    // A failed ASSERT here leaves this helper and not the calling test, which then goes on to its
    // own checks.
    void WatchOne(bool rewarded) {
        AdsController* ads = AdsController::Instance();
        ASSERT_TRUE(RunUntil([&] { return rewarded ? ads->IsRewardAdsReady() : ads->IsInterAdsReady(); }, 5.0));
        if (rewarded)
            ads->ShowRewardedAd([this] { ++paid; }, nullptr, "EndGameBonusMoney");
        else
            AdsManager::Instance()->ShowInterAds("EndLevel");
        ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().isOpen(); }, 1.0));
        // Waits for the ad to run to its end and not just until it may be closed: the rewarded one
        // can be closed after 1 s but lasts 3 s, and the test expects its reward.
        ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().completed(); }, 10.0));
        ASSERT_TRUE(StandIn()->PressClose());
        // Besides letting the next ad be shown, this wait gives the replacement ad time to load,
        // 0.5 s here, so its load event falls inside the compared list.
        Seconds(AdsController::ShowingTail + 0.1);
    }
    int paid = 0;
};

TEST_F(EventsFileTest, OneInterstitialThenOneRewardedAdInOrder) {
    engine::Settings::Set("ads.revenue.banner", nullptr);  // keep the banner out of the picture
    auto* bridge = Add<AnalyticsManager>("AnalyticsManager");
    bridge->Initialize();
    // Needed before any ad is shown, since the bridge drops ad_inter_show and ads_reward_show
    // until then.
    ASSERT_TRUE(RunUntilReal([&] { return bridge->isInitialized.load(); }));
    AddController();
    Add<AdsManager>("AdsManager");
    ASSERT_TRUE(RunUntil([] { return AdsController::Instance()->IsRewardAdsReady(); }, 5.0));
    // Taken after the first ads have loaded, so their load events stay out of the comparison.
    const std::size_t before = FileEvents().size();

    WatchOne(false);
    WatchOne(true);
    // The interstitial passes no reward callback, so the single payment comes from the rewarded
    // ad.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(FileEvents(before), (std::vector<std::string>{
                                "attribution af_inters_ad_eligible",
                                "attribution InterAdsEndLevel",
                                "attribution af_inters_displayed",
                                "analytics ad_inter_show",
                                "analytics ad_impression",
                                "attribution ad_revenue",
                                "attribution af_inters_api_called",  // the next one has loaded
                                "attribution af_rewarded_ad_eligible",
                                "attribution RewardAdsEndGameBonusMoney",
                                "attribution af_rewarded_displayed",
                                "analytics ads_reward_show",
                                "analytics ad_impression",
                                "attribution ad_revenue",
                                "attribution af_rewarded_ad_completed",
                                "attribution af_rewarded_api_called",  // and the next rewarded one
                            }));
}

// The telemetry kit's ads log, with the kit pointed at a real backend on a free loopback port.
TEST_F(EventsFileTest, AdsLogsReachTheLocalBackend) {
    testsupport::BackendProcess backend;
    // Points the kit at the backend's own address before any ad object exists to send a log.
    engine::Settings::Set("endpoints.dataWarehouse", backend.Url());
    OrvaneSceneObjectUtils::MainThread = std::this_thread::get_id();
    OrvaneSceneObjectUtils::Instance();
    OrvaneSceneObjectUtils::SceneObject()->AddComponent<OrvanePlayerPrefUtils>();
    // Raised by hand in place of the kit's own start-up. It is static, so the end of the test
    // lowers it again.
    OrvaneMain::InitComplete = true;
    UserData::SetCurrentLevel(4);

    ControllerWithFake();
    eng.Step();
    fake->interReady = fake->rewardedAvailable = true;
    // The fake plays no ad and raises no event, so the logs come from the requests themselves. The
    // callbacks can be null because nothing is paid out.
    AdsManager::ShowRewardAds(nullptr, nullptr, "UnlockSkinInShop");
    AdsController::Instance()->ShowInterstitial("ReturnHome");

    // Sending takes real time, so this waits on the wall clock while frames keep running.
    ASSERT_TRUE(RunUntilReal([&] { return backend.Received("/ads-log").size() == 2; }, 20.0));
    const auto logs = backend.ReceivedData("/ads-log");
    // Read by position: the rewarded request was made first and is expected to arrive first.
    auto first = nlohmann::json::parse(logs[0]);
    auto second = nlohmann::json::parse(logs[1]);
    EXPECT_EQ(first["adWhere"], "UnlockSkinInShop");
    EXPECT_EQ(second["adWhere"], "ReturnHome");
    EXPECT_EQ(first["level"], 4);
    EXPECT_EQ(first["type"], "Reward");
    EXPECT_EQ(second["type"], "Interstitial");
    OrvaneMain::InitComplete = false;
    // Called while the backend is still in scope, so the kit's thread helper is shut down before
    // the server it sends to goes away.
    OrvaneThreadUtils::Shutdown();
}

}  // namespace
