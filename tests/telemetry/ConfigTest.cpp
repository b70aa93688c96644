// Remote configuration without a server: applying entries by field name with the
// conversion rules, the stored answer, and the first run without network.

#include <httplib.h>

#include <thread>

#include "KitFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "telemetry/abtesting/OrvaneConfig.h"
#include "telemetry/abtesting/RealConfig.h"
#include "telemetry/abtesting/SendConfig.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"

using namespace std::chrono_literals;

namespace {
// Leaves `ab` false unless a case asks for it: only entries flagged true are expected in
// TestingConfigs() later.
ReceiveConfigObject Entry(std::string name, OrderedJson value, bool ab = false) {
    return ReceiveConfigObject{std::move(name), std::move(value), ab};
}
}  // namespace

class RemoteConfig : public KitTest {
protected:
    // The configuration itself is not started here. A case calls InitOnWorker when it wants it,
    // after storing whatever preferences the start-up should find.
    void SetUp() override {
        StartDispatcher();
        // StartDispatcher has to come first, because the component is attached to the object that
        // SceneObject() returns.
        OrvaneSceneObjectUtils::SceneObject()->AddComponent<OrvanePlayerPrefUtils>();
        OrvaneRegisterProgramModules();
    }
    // Runs the configuration's start-up on a worker, as start-up does, while frames run.
    void InitOnWorker() {
        RealConfig module;
        auto job = OrvaneThreadUtils::Execute([&module] { module.Init(); });
        // Frames must keep running while the job works, since what a worker hands to the main
        // thread is served in a frame. A failed ASSERT leaves only this helper and not the test
        // that called it, which is why cases that keep the instance pointer check it for null
        // again.
        ASSERT_TRUE(RunUntil([&] { return job->IsDone(); }, 15s));
    }
};

// Each entry's JSON type differs from its field's type or matches it on purpose: the text "1.5"
// lands in a double, the number 12 becomes the text "12", and 2.5 is rounded into an integer.
// `unknownName` matches no field and must not disturb the others.
TEST_F(RemoteConfig, EntriesApplyByNameWithConversions) {
    InitOnWorker();
    RealConfig* config = OrvaneConfig::Instance<RealConfig>();
    ASSERT_NE(config, nullptr);
    OrvaneConfig::UpdateFromReceivedConfigObjList({
        Entry("config1", 5, true),
        Entry("config2", "x"),
        Entry("configFloat", "1.5"),
        Entry("configTest2", 12),
        Entry("dayCalculationChange", 2.5),  // halves to even
        Entry("unknownName", 1),
    });
    EXPECT_EQ(config->config1, 5);
    EXPECT_EQ(config->config2, "x");
    EXPECT_DOUBLE_EQ(config->configFloat, 1.5);
    EXPECT_EQ(config->configTest2, "12");
    EXPECT_EQ(config->dayCalculationChange, 2);
    // Only `config1` was sent with the flag set, so the list holds that one entry although five
    // were applied.
    ASSERT_EQ(OrvaneConfig::TestingConfigs().size(), 1u);
    EXPECT_EQ(OrvaneConfig::TestingConfigs()[0].Name, "config1");
}

// An entry that cannot be converted leaves its field as it was, so 0 and 1.0 below are the values
// from before the update. Entries are applied in list order, and a later one with the same name
// overwrites the earlier.
TEST_F(RemoteConfig, ValuesThatDoNotConvertAreSkippedAndTheLastOfSeveralWins) {
    InitOnWorker();
    RealConfig* config = OrvaneConfig::Instance<RealConfig>();
    ASSERT_NE(config, nullptr);
    OrvaneConfig::UpdateFromReceivedConfigObjList({
        Entry("config1", "not a number"),
        Entry("configFloat", OrderedJson::array({1})),
        Entry("dayCalculationChange", 3.5),
        Entry("dayCalculationChange", true),
        Entry("config2", "first"),
        Entry("config2", "second"),
    });
    EXPECT_EQ(config->config1, 0);
    EXPECT_DOUBLE_EQ(config->configFloat, 1.0);
    // 3.5 alone would have given 4, so the 1 can only come from the later `true`, which converts
    // to one.
    EXPECT_EQ(config->dayCalculationChange, 1);
    EXPECT_EQ(config->config2, "second");
    EXPECT_TRUE(OrvaneConfig::TestingConfigs().empty());
}

// Convert reports success through its result and writes the value through its second argument. The
// same `i` is reused, so each value check belongs to the call right above it.
TEST_F(RemoteConfig, ConversionRules) {
    int i = 0;
    EXPECT_TRUE(OrvaneConfig::Convert(OrderedJson(2.5), i));
    EXPECT_EQ(i, 2);
    // The pair 2.5 to 2 and 3.5 to 4 pins down rounding to even: truncation would give 2 and 3,
    // and rounding halves up would give 3 and 4.
    EXPECT_TRUE(OrvaneConfig::Convert(OrderedJson(3.5), i));
    EXPECT_EQ(i, 4);
    // Spaces around a whole number in text are accepted, but a fraction in text is refused:
    // rounding applies to JSON numbers only.
    EXPECT_TRUE(OrvaneConfig::Convert(OrderedJson(" 42 "), i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(OrvaneConfig::Convert(OrderedJson("4.2"), i));
    // Five billion is beyond the 32-bit maximum of 2,147,483,647 and has to be refused, not
    // wrapped.
    EXPECT_FALSE(OrvaneConfig::Convert(OrderedJson(5'000'000'000LL), i));
    EXPECT_FALSE(OrvaneConfig::Convert(OrderedJson(nullptr), i));
    double d = 0;
    EXPECT_TRUE(OrvaneConfig::Convert(OrderedJson(7), d));
    EXPECT_DOUBLE_EQ(d, 7.0);
    // A comma is neither a decimal nor a grouping sign here, so "1,5" must become neither 1.5 nor
    // 15.
    EXPECT_FALSE(OrvaneConfig::Convert(OrderedJson("1,5"), d));
    std::string s;
    EXPECT_TRUE(OrvaneConfig::Convert(OrderedJson(true), s));
    // The text form of a boolean is capitalised, unlike the `true` of JSON.
    EXPECT_EQ(s, "True");
    EXPECT_EQ(OrvaneConfig::InvariantText(OrderedJson(1.5)), "1.5");
    EXPECT_EQ(OrvaneConfig::InvariantText(OrderedJson(5)), "5");
}

TEST_F(RemoteConfig, FirstRunWithoutNetworkKeepsTheDefaults) {
    InitOnWorker();
    // True although the request failed, so the flag means that the attempt is over, not that an
    // answer was applied.
    EXPECT_TRUE(OrvaneConfig::UpdatedFromNet());
    EXPECT_EQ(OrvaneConfig::RunningAbTesting(), "");
    EXPECT_TRUE(OrvaneConfig::TestingConfigs().empty());
    // A failed first run must store nothing, or the next start would take the defaults for an
    // answer.
    EXPECT_FALSE(OrvanePlayerPrefUtils::HasKey("ORVANE_CONFIG"));
    EXPECT_EQ(OrvaneConfig::Instance<RealConfig>()->config2, "ashdgauig");
    EXPECT_EQ(CountLogged("<color=#35adcf>", engine::LogLevel::Error), 1);  // the failed request
}

TEST_F(RemoteConfig, TheStoredAnswerAppliesWhenTheNetworkFails) {
    // The text has to be in place before InitOnWorker, which reads it during start-up. Only
    // `config1` is flagged true, so it alone is expected among the testing configurations.
    engine::PlayerPrefs::SetString(
        "Orvane_SDK_ORVANE_CONFIG",
        R"({"runningABTesting":"exp7","configs":[{"name":"config1","value":9,"AbTesting":true},)"
        R"({"name":"config2","value":"stored","abtesting":false}]})");
    InitOnWorker();
    EXPECT_EQ(OrvaneConfig::RunningAbTesting(), "exp7");
    EXPECT_EQ(OrvaneConfig::Instance<RealConfig>()->config1, 9);
    EXPECT_EQ(OrvaneConfig::Instance<RealConfig>()->config2, "stored");
    ASSERT_EQ(OrvaneConfig::TestingConfigs().size(), 1u);
}

TEST_F(RemoteConfig, AnUnreadableStoredAnswerIsDeletedAndTreatedAsAbsent) {
    engine::PlayerPrefs::SetString("Orvane_SDK_ORVANE_CONFIG", "{broken");
    InitOnWorker();
    EXPECT_EQ(OrvaneConfig::RunningAbTesting(), "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_ORVANE_CONFIG", "<none>"), "<none>");
}

// Without InitOnWorker there is no instance yet, so code that may run before start-up has to
// expect null.
TEST_F(RemoteConfig, InstanceIsEmptyBeforeStartUp) { EXPECT_EQ(OrvaneConfig::Instance<RealConfig>(), nullptr); }

TEST_F(RemoteConfig, RequestBodyInItsKeyOrder) {
    std::string body;
    // `body` is written by the worker and read only after IsDone, so the two threads never touch
    // it at once.
    auto job = OrvaneThreadUtils::Execute([&] { body = OrvaneDump(SendConfig().ToJson()); });
    ASSERT_TRUE(RunUntil([&] { return job->IsDone(); }, 5s));
    const auto j = OrderedJson::parse(body);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // This order is not alphabetical, so it survives only if both the dump and the parse keep the
    // order of insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"NumberOfVideo", "Level", "createdDate", "runningABTesting", "properties",
                                              "abTestingConfigs"}));
    EXPECT_EQ(j["NumberOfVideo"], -1);
    std::vector<std::string> names;
    for (auto& p : j["properties"]) names.push_back(p["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"deviceName", "numberOfVideos", "platform", "appversion", "level"}));
    EXPECT_EQ(j["properties"][2]["value"], "linux");
    // Property values are sent as text, hence "-1" here and the number -1 for the top-level
    // `NumberOfVideo`. The indexes follow the name order checked above.
    EXPECT_EQ(j["properties"][1]["value"], "-1");
    // The creation date is taken once and kept.
    const auto created = j["createdDate"].get<std::int64_t>();
    auto again = OrvaneThreadUtils::Execute([&] { body = OrvaneDump(SendConfig().ToJson()); });
    ASSERT_TRUE(RunUntil([&] { return again->IsDone(); }, 5s));
    EXPECT_EQ(OrderedJson::parse(body)["createdDate"], created);
}

// A gateway answer that is too deep, too large or no configuration takes the failure path: one
// short error, `UpdatedFromNet` true, and the configuration stored by the last run stays applied
// and stored.
struct HostileAnswer {
    const char* name;
    // A function instead of a finished string, so that the body of many megabytes is built only
    // when its own case runs.
    std::string (*body)();
    // A part of the message that the single logged error must contain. It shows that the answer
    // failed for the intended reason and not for some other one.
    const char* reason;
};

class HostileGatewayAnswer : public RemoteConfig, public ::testing::WithParamInterface<HostileAnswer> {};

TEST_P(HostileGatewayAnswer, KeepsTheStoredConfiguration) {
    const std::string stored = R"({"runningABTesting":"exp7","configs":[{"name":"config1","value":9,"AbTesting":true}]})";
    engine::PlayerPrefs::SetString("Orvane_SDK_ORVANE_CONFIG", stored);
    httplib::Server gateway;
    const std::string body = GetParam().body();
    // The handler refers to `body` without copying it. That holds because the server is stopped
    // and its thread joined before `body` goes out of scope.
    gateway.Post(SendConfig::Path, [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    // Binding comes before the thread starts, because the port the system picks is needed for
    // UseHost. The listening call blocks, so it gets a thread of its own.
    const int port = gateway.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { gateway.listen_after_bind(); });
    UseHost("http://127.0.0.1:" + std::to_string(port));
    InitOnWorker();
    // Stopping makes the listening call return, and only then can the join finish.
    gateway.stop();
    serving.join();

    EXPECT_TRUE(OrvaneConfig::UpdatedFromNet());
    EXPECT_EQ(OrvaneConfig::RunningAbTesting(), "exp7");
    EXPECT_EQ(OrvaneConfig::Instance<RealConfig>()->config1, 9);
    // Compared as whole text: the bad answer may neither replace the stored one nor cause it to be
    // rewritten in another form.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_ORVANE_CONFIG", ""), stored);
    std::size_t logged = 0, errors = 0;
    for (const Line& line : Lines()) {
        logged += line.text.size();
        if (line.level == engine::LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.text.find(GetParam().reason), std::string::npos) << line.text.substr(0, 300);
            // The smallest of the bodies has 5,006 characters, so an error below 1,000 cannot
            // contain a whole answer.
            EXPECT_LT(line.text.size(), 1000u) << "the error quotes the answer";
        }
    }
    EXPECT_EQ(errors, 1u);
    // An answer inside the cap is logged once as it arrives; a larger one not at all.
    const std::size_t once = body.size() <= SendConfig::MaxAnswerBytes ? body.size() : 0;
    // The 20,000 leave room for all other lines. The nested answer has over 200,000 characters, so
    // a second copy of it would break the limit.
    EXPECT_LT(logged, once + 20000u) << "the answer was logged more than once";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileGatewayAnswer,
    ::testing::Values(
        HostileAnswer{"Nested100kDeep",
                      [] {
                          // The brackets are balanced and the text is valid JSON, so nothing but
                          // the depth can make it fail.
                          return R"({"runningABTesting":"x","configs":[{"name":"config1","value":)" +
                                 std::string(100000, '[') + std::string(100000, ']') + "}]}";
                      },
                      "nested deeper than"},
        HostileAnswer{"ThirtyMegabytes",
                      [] {
                          // The value alone is 30 × 1,048,576 = 31,457,280 characters. The JSON
                          // around it is well formed, so size is the only ground for refusal.
                          return R"({"runningABTesting":"x","configs":[{"name":"config2","value":")" +
                                 std::string(30u << 20, 'x') + "\"}]}";
                      },
                      "The configuration answer is too large"},
        HostileAnswer{"NotJson", [] { return std::string("<html>") + std::string(5000, 'x'); }, "Unreadable JSON"}),
    [](const auto& info) { return std::string(info.param.name); });
