// The kit against the real local backend on loopback: wire texts as they arrive, retry and
// drop rules with the server down or failing, and a whole kit start with remote configuration.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "KitFixture.h"
#include "KnownCommonFields.h"
#include "engine/core/PlayerPrefs.h"
#include "support/BackendProcess.h"
#include "telemetry/abtesting/OrvaneAbConfig.h"
#include "telemetry/abtesting/OrvaneConfig.h"
#include "telemetry/abtesting/RealConfig.h"
#include "telemetry/abtesting/SendConfig.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/analytics/DwhMessage.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"

using namespace std::chrono_literals;

namespace {

// These fields follow a message's own fields and precede "apiId" in the level and session logs.
// The tests splice them in and compare whole strings, so the key order, the spacing and the
// trailing comma all count.
const std::string kCommon =
    R"("gameId":"com.hideandseek.game","gameName":"hide & seek","platform":"linux","appVersion":"1.0.0",)"
    R"("deviceId":"dev-1","abTestingVariable":"","abTestingValue":"","accountId":"dev-1","retentionDay":0,)"
    R"("sdkVersion":"2.0.6","installDay":"2024-01-05",)";


}  // namespace

// Delivery with the facade set up by hand (no start-up modules), on the shortened schedule.
class Delivery : public KitTest {
protected:
    // The backend member is built with the fixture, before SetUp runs, so its port is already
    // known when UseHost takes the URL.
    void SetUp() override {
        ShortenKitTimings();
        UseHost(backend.Url());
        StartDispatcher();
        OrvaneSceneObjectUtils::SceneObject()->AddComponent<OrvanePlayerPrefUtils>();
        SetKnownCommonFields();
        // Nothing in this fixture runs OrvaneMain::Init, so the flag that KitStart waits for is
        // raised by hand, last, once the component and the common fields are in place.
        OrvaneMain::InitComplete = true;
    }
    // GoogleTest makes a new fixture for each test, so each test gets its own server process, with
    // nothing received and no faults set.
    testsupport::BackendProcess backend;
};

TEST_F(Delivery, LevelAndSessionLogsArriveWithTheExactText) {
    DWHLog::Log()->LevelLog(3, 45, 0, std::string("Hide"), LevelStatus::Pass);
    DWHLog::Log()->SessionLog(3, 45, std::string("Hide"));
    // The level log was queued first, so waiting for the session log covers both; the size check
    // below still guards the index.
    ASSERT_TRUE(RunUntil([&] { return backend.Received("/session-log").size() == 1; }, 15s));
    const auto levels = backend.Received("/level-log");
    ASSERT_EQ(levels.size(), 1u);
    const std::string level = R"({"level":3,"duration":45,"wave":0,"difficulty":"Hide","status":"Pass",)" + kCommon +
                              R"("apiId":0})";
    EXPECT_EQ(levels[0]["data"], level);
    // The body is an envelope whose "data" is the message as a JSON string, not a nested object,
    // so its quotes are escaped. FailCount is 0 because the first try succeeded.
    EXPECT_EQ(levels[0]["body"], OrvaneDump(OrderedJson{{"data", level}, {"URL", backend.Url("/level-log")}, {"FailCount", 0}}));
    EXPECT_EQ(backend.ReceivedData("/session-log")[0],
              R"({"sessionTime":45,"gameMode":"Hide","level":3,"sessionId":1,)" + kCommon + R"("apiId":0})");
    EXPECT_TRUE(Logged("Message is sent to " + backend.Url("/level-log") + ":"));
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());
}

TEST_F(Delivery, WithTheServerDownALevelLogIsTriedTwiceWhileASessionLogStays) {
    // The real schedule: the counts below are read between two flushes, a second apart.
    OrvaneTimings::ShortenForTests(1);
    // Stop returns once the process has ended, so both logs below are queued with nothing
    // listening on the port.
    backend.Stop();
    DWHLog::Log()->LevelLog(2, 30, 0, std::string("Seek"), LevelStatus::Fail);
    DWHLog::Log()->SessionLog(2, 30, std::string("Seek"));
    ASSERT_TRUE(RunUntil([&] { return Logged("The connection to server is unstable"); }, 15s));
    EXPECT_EQ(CountLogged("Sending message to server fail count 1", engine::LogLevel::Error), 1);
    EXPECT_EQ(CountLogged("Sending message to server fail count 3", engine::LogLevel::Error), 1);
    const auto left = DWHLog::WaitingQueue.ToListInstance();
    // An assertion rather than an expectation, because the next lines index the first entry. The
    // level log has been dropped by now and only the session log is still waiting.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].URL.find("/session-log"), std::string::npos);
    EXPECT_GE(left[0].FailCount, 1);

    // Start reuses the old port, so the URL held in the queued session log still reaches the
    // server.
    backend.Start();
    ASSERT_TRUE(RunUntil([&] { return backend.Received("/session-log").size() == 1; }, 15s));
    // Both logs were queued while the server was down, the level log first. With the session log
    // delivered, an empty list here shows the level log was given up, not just late.
    EXPECT_TRUE(backend.Received("/level-log").empty());
}

TEST_F(Delivery, AFailureStatusIsLoggedByNameAndBody) {
    // Without "failNext" the fault stays on, so every try of the ads log fails. "paths" limits it
    // to that log, which lets the level logs below get through.
    backend.SetFaults({{"status", 404}, {"failBody", R"({"e":1})"}, {"paths", {"/ads-log"}}});
    DWHLog::Log()->AdsLog(1, AdType::Interstitial, std::string("restart"));
    // Each failed try logs the status name directly followed by the answer's body, so two such
    // lines mean two tries.
    ASSERT_TRUE(RunUntil([&] { return CountLogged(R"(NotFound{"e":1})", engine::LogLevel::Error) == 2; }, 15s));
    // Two level logs, the second queued once the first arrived: the second comes after anything
    // still queued when the first was sent, so a third try of the ads log would come before it.
    for (std::size_t n = 1; n <= 2; ++n) {
        DWHLog::Log()->LevelLog(static_cast<int>(n), 20, 0, std::string("Hide"), LevelStatus::Fail);
        ASSERT_TRUE(RunUntil([&] { return backend.Received("/level-log").size() == n; }, 15s));
    }
    // Attempts also counts requests answered with a fault, which Received leaves out.
    EXPECT_EQ(backend.Attempts("/ads-log").size(), 2u);  // then dropped
    EXPECT_TRUE(DWHLog::WaitingQueue.IsEmpty());
}

TEST_F(Delivery, ResourceSumsGetOneAttempt) {
    // Only the first request to this path gets the 500; the fault then turns itself off and the
    // second one is accepted.
    backend.SetFaults({{"status", 500}, {"failNext", 1}, {"paths", {"/resource-log"}}});
    DWHLog::Log()->ResourceLog(2, FlowType::Source, std::string("WinGold"), std::string("win_gold"),
                               std::string("Gold"), 40);
    // Waits on Attempts because the failed request never shows in Received. The 60 is logged only
    // after this try, so that it cannot join the 40 in one sum.
    ASSERT_TRUE(RunUntil([&] { return backend.Attempts("/resource-log").size() == 1; }, 15s));
    DWHLog::Log()->ResourceLog(2, FlowType::Source, std::string("WinGold"), std::string("win_gold"),
                               std::string("Gold"), 60);
    ASSERT_TRUE(RunUntil([&] { return backend.Received("/resource-log").size() == 1; }, 15s));
    const auto data = OrderedJson::parse(backend.ReceivedData("/resource-log")[0]);
    // Had the 40 been put back, the amount would read 100.
    EXPECT_EQ(data["amount"], 60);  // the failed sum of 40 was not put back
    EXPECT_EQ(backend.Attempts("/resource-log").size(), 2u);
}

TEST_F(Delivery, ExceptionReportsArePostedAsAMessageObject) {
    DwhException("NullReference at Shop.Buy").Send();
    ASSERT_TRUE(RunUntil([&] { return backend.Received("/exception-log").size() == 1; }, 10s));
    // This body has no envelope, so the test compares "body"; "data" would be null here.
    EXPECT_EQ(backend.Received("/exception-log")[0]["body"], R"({"message":"NullReference at Shop.Buy"})");
}

// The whole kit started as the app starts it.
class KitStart : public KitTest {
protected:
    // Runs while the backend member is being initialised. The process id in the name keeps test
    // programs running in parallel from overwriting each other's file.
    static std::string ConfigFile() {
        const auto path = std::filesystem::temp_directory_path() /
                          ("orvane_config_" + std::to_string(::getpid()) + ".json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the backend is given its path.
        std::ofstream(path) << R"({"runningABTesting":"exp1","configs":[)"
                               R"({"name":"config1","value":5,"AbTesting":true},)"
                               R"({"name":"config2","value":"x","AbTesting":false}]})";
        return path.string();
    }
    // Called by each test rather than from SetUp, so that a test can store preferences before the
    // kit reads them. The timings and host must be set before Init.
    void StartKit() {
        ShortenKitTimings();
        UseHost(backend.Url());
        OrvaneMain::Init();
        ASSERT_TRUE(RunUntil([] { return OrvaneMain::InitComplete.load(); }, 20s));
    }
    testsupport::BackendProcess backend{{"--config", ConfigFile()}};
};

TEST_F(KitStart, ModulesInitialiseInPriorityOrderAndTheFirstRetentionLogArrives) {
    StartKit();
    EXPECT_EQ(OrvaneMain::InitOrder(), (std::vector<std::string>{"OrvanePlayerPrefUtils", "RetentionCounter",
                                                                 "RealConfig", "PlayTimeCounter",
                                                                 "DwhMessage::OrvaneMessageInit"}));
    EXPECT_TRUE(Logged("<color=#ecbd77> Sdk Initialize Started </color>"));
    EXPECT_TRUE(Logged("RealConfig init complete"));
    EXPECT_TRUE(Logged("Initialize complete"));
    OrvaneMain::Init();  // a second call does nothing
    EXPECT_EQ(CountLogged("Sdk Initialize Started", engine::LogLevel::Info), 1);

    ASSERT_TRUE(RunUntil([&] { return backend.Received("/retention-log").size() == 1; }, 15s));
    const auto retention = OrderedJson::parse(backend.ReceivedData("/retention-log")[0]);
    EXPECT_EQ(retention["day"], 0);
    EXPECT_EQ(retention["localDate"], OrvaneTimeUtils::DateToString(OrvaneDateTime::Today()));
    EXPECT_EQ(retention["gameId"], "com.hideandseek.game");
    EXPECT_EQ(retention["sdkVersion"], "2.0.6");
    // On a first start the install day is today, which agrees with the retention day of 0 above.
    EXPECT_EQ(retention["installDay"], retention["localDate"]);
    EXPECT_EQ(retention["deviceId"].get<std::string>().size(), 36u);
}

TEST_F(KitStart, RemoteConfigurationReachesTheConfigAndEveryMessage) {
    StartKit();
    const RealConfig* config = OrvaneConfig::Instance<RealConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->config1, 5);
    EXPECT_EQ(config->config2, "x");
    EXPECT_EQ(OrvaneConfig::RunningAbTesting(), "exp1");
    // The answer is also stored for the next start. The key here is without the "Orvane_SDK_"
    // prefix that the raw preference carries in the stored-answer test below.
    EXPECT_EQ(OrvanePlayerPrefUtils::GetOrDefault<ReceiveConfig>("ORVANE_CONFIG", {}).RunningAbTesting, "exp1");

    const auto requests = backend.Received(SendConfig::Path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["gameId"], "com.hideandseek.game");

    DWHLog::Log()->LevelLog(1, 33, 0, std::string("Hide"), LevelStatus::Fail);
    ASSERT_TRUE(RunUntil([&] { return backend.Received("/level-log").size() == 1; }, 15s));
    const auto level = OrderedJson::parse(backend.ReceivedData("/level-log")[0]);
    EXPECT_EQ(level["abTestingVariable"], "exp1");
    // Written as name:value. Only config1 has "AbTesting" true in the file, so config2 does not
    // appear.
    EXPECT_EQ(level["abTestingValue"], "config1:5");

    // The sample component logs the configuration and sends its level log.
    engine::GameObject::Create("AbSample")->AddComponent<OrvaneAbConfig>();
    ASSERT_TRUE(RunUntil([&] { return backend.Received("/level-log").size() == 2; }, 15s));
    // The file sets only config1 and config2; the other three fields show the values they have
    // without a remote answer.
    EXPECT_TRUE(Logged(R"({"config1":5,"config2":"x","configFloat":1.0,"configTest2":"","dayCalculationChange":0})"));
    const auto sample = OrderedJson::parse(backend.ReceivedData("/level-log")[1]);
    EXPECT_EQ(sample["level"], 4);
    EXPECT_EQ(sample["duration"], 20);
    EXPECT_EQ(sample["wave"], 3);
    EXPECT_EQ(sample["difficulty"], "HARD");
    EXPECT_EQ(sample["status"], "Fail");
}

TEST_F(KitStart, TheStoredAnswerIsAppliedAndSentBackBeforeTheNewOneArrives) {
    // Stands in for an earlier run's answer. It must be written before StartKit, with value 3
    // where the server's file has 5, so the two can be told apart.
    engine::PlayerPrefs::SetString("Orvane_SDK_ORVANE_CONFIG",
                                   R"({"runningABTesting":"exp0","configs":[{"name":"config1","value":3,"AbTesting":true}]})");
    engine::PlayerPrefs::SetString("Orvane_SDK_CREATE_DATE", "1700000000");
    StartKit();
    const auto requests = backend.Received(SendConfig::Path);
    ASSERT_EQ(requests.size(), 1u);
    const auto body = OrderedJson::parse(requests[0]["body"].get<std::string>());
    // The request carries the stored exp0, not the server's exp1, which shows the old answer was
    // applied before the request went out.
    EXPECT_EQ(body["runningABTesting"], "exp0");
    // The configurations are sent back with name and value only, without the "AbTesting" flag.
    EXPECT_EQ(body["abTestingConfigs"], OrderedJson::parse(R"([{"name":"config1","value":3}])"));
    EXPECT_EQ(body["createdDate"], 1700000000);
    EXPECT_EQ(OrvaneConfig::Instance<RealConfig>()->config1, 5);  // the fresh answer
}
