// The analytics bridge: the dependency check on a worker thread, ad events dropped until it has
// completed, ad revenue to analytics and attribution, push token and messages.

#include "AdsFixture.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/sdk/analytics/AnalyticsStandIn.h"

namespace {

// Joins the scene's bridge to the service behind it, so a test can drive either end: call the
// bridge as the game would, or make the service act as the platform would.
class AnalyticsManagerTest : public AdsTest {
protected:
    AnalyticsManager* Bridge() { return Add<AnalyticsManager>("AnalyticsManager"); }
    platform::AnalyticsStandIn* StandIn(AnalyticsManager* bridge) {
        return dynamic_cast<platform::AnalyticsStandIn*>(bridge->service());
    }
    // The check answers from a worker thread, so this polls the atomic flag instead of counting a
    // fixed number of frames.
    bool WaitInitialized(AnalyticsManager* bridge) {
        return RunUntilReal([&] { return bridge->isInitialized.load(); });
    }
    // Reads the journal as raw text. A file that cannot be opened gives an empty string.
    std::string FileText() const {
        std::ifstream in(dataDir / platform::EventJournal::FileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AnalyticsManagerTest, AdEventsBeforeTheDependencyCheckAreDroppedNotQueued) {
    auto* bridge = Bridge();
    bridge->Initialize();
    // No frame is stepped between Initialize and these two calls.
    bridge->OnAdsInterShow();
    bridge->OnAdsRewardShow("SpinDaily");
    ASSERT_TRUE(WaitInitialized(bridge));
    // Two more frames after the flag goes up would let a held-back event through, so an empty
    // journal means dropped, not late.
    Steps(2);
    EXPECT_TRUE(Journal("analytics").empty());

    bridge->OnAdsInterShow();
    bridge->OnAdsRewardFail("RewardSeeAll", "ReachableInternet 509 No fill");
    auto entries = platform::EventJournal::Shared().Entries("analytics");
    // Four events were sent in all; only the two sent after initialisation count.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "ad_inter_show");
    EXPECT_EQ(entries[0].Param("placement"), "");
    EXPECT_EQ(entries[1].name, "ads_reward_fail");
    // Parameters are checked by position, so adding or reordering one in the bridge breaks this.
    ASSERT_EQ(entries[1].params.size(), 2u);
    EXPECT_EQ(entries[1].params[0].name, "placement");
    EXPECT_EQ(entries[1].params[1].name, "errormsg");
}

TEST_F(AnalyticsManagerTest, RevenueGoesOutBeforeInitialisationOnBothPathsWithTheirUnitsAndCurrencies) {
    // The bridge exists but its flag stays down, so the entries below show that revenue does not
    // wait for it as ad events do.
    Bridge();  // never initialised
    platform::ImpressionData withRevenue{"net_a", "interstitial", "net_a_inter", "EndLevel", 0.02};
    platform::ImpressionData without{"net_b", "banner", "net_b_banner", "", std::nullopt};
    AnalyticsManager::SendImpressionSuccessEvent(&withRevenue);
    AnalyticsManager::SendImpressionSuccessEvent(&without);
    AnalyticsManager::SendImpressionSuccessEvent(nullptr);  // ignored
    AnalyticsManager::OnAOAPaidEvent({12345, "EUR"});

    auto analytics = platform::EventJournal::Shared().Entries("analytics");
    // Four calls give three entries, since the null impression adds none.
    ASSERT_EQ(analytics.size(), 3u);
    auto names = [](const platform::JournalEntry& e) {
        std::vector<std::string> out;
        for (const auto& p : e.params) out.push_back(p.name);
        return out;
    };
    EXPECT_EQ(names(analytics[0]), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                             "currency", "value"}));
    EXPECT_EQ(analytics[0].Param("ad_platform"), "test_mediation");
    EXPECT_EQ(analytics[0].Param("ad_source"), "net_a");
    // The impression's second field goes out as the unit name and its third as the format.
    EXPECT_EQ(analytics[0].Param("ad_unit_name"), "interstitial");
    EXPECT_EQ(analytics[0].Param("ad_format"), "net_a_inter");
    EXPECT_EQ(analytics[0].Param("value"), 0.02);
    // An impression without revenue is still sent, with a value of zero.
    EXPECT_EQ(analytics[1].Param("value"), 0.0);
    EXPECT_EQ(names(analytics[2]), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                             "value", "country_code", "currency"}));
    EXPECT_EQ(analytics[2].Param("ad_source"), "test_appopen");
    EXPECT_EQ(analytics[2].Param("ad_format"), "AOA");
    // The paid amount is in millionths of the currency: 12345 / 1000000 = 0.012345.
    EXPECT_DOUBLE_EQ(analytics[2].Param("value").get<double>(), 0.012345);
    EXPECT_EQ(analytics[2].Param("currency"), "EUR");

    auto attribution = platform::EventJournal::Shared().Entries("attribution");
    ASSERT_EQ(attribution.size(), 3u);
    for (const auto& e : attribution) {
        EXPECT_EQ(e.name, "ad_revenue");
        EXPECT_EQ(e.Param("mediationNetworkType"), 3);
        EXPECT_EQ(e.Param("currency"), "USD");
    }
    EXPECT_EQ(attribution[0].Param("network"), "net_a");
    EXPECT_EQ(attribution[1].Param("revenue"), 0.0);
    EXPECT_EQ(attribution[2].Param("network"), "test_appopen");
    EXPECT_DOUBLE_EQ(attribution[2].Param("revenue").get<double>(), 0.012345);
}

TEST_F(AnalyticsManagerTest, AFailedCheckIsLoggedByStatusAndLeavesTheBridgeUninitialised) {
    // Set before Initialize, which starts the check that reports this status.
    engine::Settings::Set("analytics.dependencyStatus", "UnavailableUpdateRequired");
    auto* bridge = Bridge();
    bridge->Initialize();
    // The wait is on the log because the flag never goes up in this case.
    ASSERT_TRUE(RunUntilReal([&] { return Logged("UnavailableUpdateRequired"); }));
    EXPECT_TRUE(Logged("error: Could not resolve all analytics dependencies: UnavailableUpdateRequired"));
    Seconds(0.5);
    EXPECT_FALSE(bridge->isInitialized);
    bridge->OnAdsInterFail("x");
    EXPECT_TRUE(Journal("analytics").empty());
}

TEST_F(AnalyticsManagerTest, PushTokenReachesTheBridgeButNeverTheLogOrTheJournal) {
    auto* bridge = Bridge();
    std::string token;
    // Kept in a named variable because the same handler is handed back for removal at the end. It
    // writes to a local by reference, so it must not outlive the test.
    platform::IAnalyticsService::TokenHandler capture = [&](const std::string& t) { token = t; };
    // Subscribed before Initialize, so a token that arrives early is not missed.
    bridge->service()->AddTokenReceived(capture);
    bridge->Initialize();
    // Waiting for a non-empty token also gives the searches below something to look for; an empty
    // string is found in any text.
    ASSERT_TRUE(RunUntilReal([&] { return !token.empty(); }));
    EXPECT_TRUE(Logged("push token received"));
    EXPECT_FALSE(Logged(token));
    bridge->OnAdsInterShow();
    // Searching the whole file catches the token under any event or parameter name.
    EXPECT_EQ(FileText().find(token), std::string::npos);

    StandIn(bridge)->SimulateMessage({"reminders", {{"k", "v"}}});
    Steps(2);
    EXPECT_TRUE(Logged("Received a new message from: reminders"));
    bridge->service()->RemoveTokenReceived(capture);
}

TEST_F(AnalyticsManagerTest, DestroyedWhileTheCheckRunsNothingCallsBack) {
    // Long enough for the check to be still running when the bridge is destroyed.
    engine::Settings::Set("analytics.dependencyCheckSeconds", 0.3);
    auto* bridge = Bridge();
    bridge->Initialize();
    engine::Object::Destroy(bridge->gameObject());
    eng.Step();
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
    // A check as long, started after the bridge's, has answered: the bridge's would have by now.
    platform::AnalyticsStandIn later;
    // Atomic because the answer may be set from the check's thread while the test polls it.
    std::atomic<bool> answered{false};
    later.CheckAndFixDependenciesAsync([&](platform::DependencyStatus) { answered = true; });
    ASSERT_TRUE(RunUntilReal([&] { return answered.load(); }));
    // Lets anything the answers passed on to the frame loop run before the journal is read.
    Steps(2);
    EXPECT_TRUE(Journal("analytics").empty());
}

}  // namespace
