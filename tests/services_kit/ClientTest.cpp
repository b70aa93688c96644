// The version check: the rule that says whether the installed version is current, and the
// whole start against the real local backend (answers, a 500, no network, a silent server).

#include <filesystem>
#include <fstream>
#include <optional>

#include "ServicesKitFixture.h"
#include "engine/core/GameObject.h"
#include "services_kit/GameUtils.h"
#include "services_kit/PopupController.h"
#include "services_kit/QuorrixManager.h"
#include "support/BackendProcess.h"
#include "support/SilentServer.h"

namespace {

// Only the two fields that the version rule depends on are set; the rest keep their defaults.
GameAdResponse Answer(int code, int versionCode) {
    GameAdResponse r;
    r.code = code;
    r.data.version_code = versionCode;
    return r;
}

// One row of the version rule. An empty stored value stands for a start where no answer has
// arrived yet.
struct UpToDateCase {
    const char* name;
    std::optional<GameAdResponse> stored;
    bool upToDate;
};

class IsUpToDateTest : public ServicesKitTest, public ::testing::WithParamInterface<UpToDateCase> {};

// The installed version is fixed at 7 and the rows vary the stored answer around it. Versions 8
// and 6 both count as not current, so the rule is equality rather than "at least as new". Code 500
// with version 9 counts as current, because the version is compared only when the answer's own
// code is a success.
TEST_P(IsUpToDateTest, ComparesTheStoredAnswerWithTheInstalledVersion) {
    engine::Settings::Set("app.versionCode", 7);
    // The stored answer is static state, so each row assigns it, the empty one included, instead
    // of relying on what was there before.
    QuorrixClient::currentResponse = GetParam().stored;
    EXPECT_EQ(QuorrixClient::IsUpToDate(), GetParam().upToDate);
}

INSTANTIATE_TEST_SUITE_P(Answers, IsUpToDateTest,
                         ::testing::Values(UpToDateCase{"NoAnswer", std::nullopt, true},
                                           UpToDateCase{"Code500", Answer(500, 9), true},
                                           UpToDateCase{"SameVersion", Answer(200, 7), true},
                                           UpToDateCase{"NewerOnStore", Answer(200, 8), false},
                                           UpToDateCase{"OlderOnStore", Answer(200, 6), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The kit's start against the real backend, as the app runs it: the manager's start tests the
// network, then asks the server; the answer is taken up on the main thread.
struct ServerCase {
    // The name becomes the last part of the test's name, so it has to be unique within the table
    // and made of letters, digits or underscores.
    const char* name;
    std::vector<std::string> args;  // backend command line
    // A null value leaves the backend without faults; the test checks for it before calling
    // SetFaults.
    nlohmann::ordered_json faults;  // null: none
    const char* logTitle;           // "Success" or "Error"
    std::optional<int> storedCode;  // what currentResponse holds afterwards
    bool upToDate;
};

class VersionRequestTest : public ServicesKitTest, public ::testing::WithParamInterface<ServerCase> {};

// Runs one whole start and then checks each trace it leaves: one announcement, one log line of the
// right level, the stored answer, one request at the server and one planned reminder.
TEST_P(VersionRequestTest, StoresTheAnswerAndLogsIt) {
    const ServerCase& c = GetParam();
    // The backend has to be up before the hosts are set, because its URL contains the port that it
    // reports while starting.
    testsupport::BackendProcess backend(c.args);
    if (!c.faults.is_null()) backend.SetFaults(c.faults);
    // Both roles go to the same backend, so the connectivity check succeeds and the server query
    // follows it.
    UseHosts(backend.Url(), backend.Url());
    engine::Settings::Set("app.versionCode", 3);
    int announced = 0;
    // The delegate is kept in a variable so that the same one can be handed to the removal below.
    // It is added before the start, so no announcement can be missed.
    auto onLoaded = engine::Delegate<void()>([&announced] { ++announced; });
    QuorrixClient::OnAdLoaded += onLoaded;

    QuorrixManager::CreateAppWide();
    // Frames must be stepped here, since the answer is taken up on the main thread. The
    // announcement comes after a failed request too: the HttpStatus500 row waits for it like the
    // others.
    ASSERT_TRUE(RunUntil([&] { return announced > 0; }));
    QuorrixClient::OnAdLoaded -= onLoaded;

    EXPECT_EQ(announced, 1);
    // Exactly one line must exist before its level is checked, because LevelOf returns Info when
    // nothing matches and a missing "Success" line would pass.
    ASSERT_EQ(Logged(std::string(c.logTitle) + ": ").size(), 1u);
    EXPECT_EQ(LevelOf(std::string(c.logTitle) + ": "),
              std::string(c.logTitle) == "Error" ? engine::LogLevel::Warning : engine::LogLevel::Info);
    // This assertion is fatal because the next block dereferences the stored answer.
    ASSERT_EQ(QuorrixClient::currentResponse.has_value(), c.storedCode.has_value());
    if (c.storedCode) {
        EXPECT_EQ(QuorrixClient::currentResponse->code, *c.storedCode);
    }
    EXPECT_EQ(QuorrixClient::IsUpToDate(), c.upToDate);

    // The request named the app and its store platform; the reminder was planned afterwards.
    const auto attempts = backend.Attempts("/game-ads");
    // One attempt is expected even in the HttpStatus500 row, so a failed query is not repeated.
    // The request body is looked up only in rows where an answer was stored.
    ASSERT_EQ(attempts.size(), 1u);
    if (c.storedCode) {
        EXPECT_EQ(backend.Received("/game-ads")[0]["body"],
                  R"({"package_name":"com.hideandseek.game","platform_name":"Android"})");
    }
    EXPECT_EQ(platform::LocalNotifications::scheduled().size(), 1u);
}

// The installed version is 3 in all rows. The two 500 rows differ in where the number sits:
// AnswerCode500 is a readable answer whose own code is 500, so it is logged as a success and
// stored, while HttpStatus500 fails as a request and stores nothing. Both leave the version
// counted as current.
INSTANTIATE_TEST_SUITE_P(
    Backend, VersionRequestTest,
    ::testing::Values(
        ServerCase{"SameVersion", {"--version-code", "3"}, nullptr, "Success", 200, true},
        ServerCase{"NewerOnStore", {"--version-code", "4"}, nullptr, "Success", 200, false},
        ServerCase{"OlderOnStore", {"--version-code", "2"}, nullptr, "Success", 200, false},
        ServerCase{"AnswerCode500", {"--version-code", "4", "--game-ads-code", "500"}, nullptr, "Success", 500, true},
        ServerCase{"HttpStatus500", {}, {{"status", 500}, {"paths", nlohmann::ordered_json::array({"/game-ads", "/x"})}},
                   "Error", std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesKitTest, ASuccessLogShowsTheAnswerIndented) {
    testsupport::BackendProcess backend({"--version-code", "12"});
    UseHosts(backend.Url(), backend.Url());
    QuorrixManager::CreateAppWide();
    ASSERT_TRUE(RunUntil([] { return QuorrixClient::currentResponse.has_value(); }));
    const auto lines = Logged("Success: ");
    ASSERT_EQ(lines.size(), 1u);
    // The field lies inside "data", two levels down, so an indent of four spaces per level puts
    // eight spaces before it.
    EXPECT_NE(lines[0].find("\n        \"version_code\": 12"), std::string::npos) << lines[0];
}

TEST_F(ServicesKitTest, AnUnreadableAnswerIsAnErrorAndKeepsTheStoredOne) {
    testsupport::BackendProcess backend;
    // The status is 200, so the error can come only from reading the body, not from the HTTP
    // status.
    backend.SetFaults({{"status", 200}, {"failBody", "not json"}, {"paths", nlohmann::ordered_json::array({"/game-ads", "/x"})}});
    UseHosts(backend.Url(), backend.Url());
    // An earlier answer with version 1 is put in place first, so that a stored answer left alone
    // can be told from one that was cleared or replaced.
    QuorrixClient::currentResponse = Answer(200, 1);
    QuorrixManager::CreateAppWide();
    // The wait is on the log line, because the stored answer already has a value before the start.
    ASSERT_TRUE(RunUntil([this] { return !Logged("Error: ").empty(); }));
    ASSERT_TRUE(QuorrixClient::currentResponse.has_value());
    EXPECT_EQ(QuorrixClient::currentResponse->data.version_code, 1);
}

// Without an answer from the connectivity check there is no server query; the internet
// prompt appears only when the kit's settings require the internet; the reminder is planned.
struct OfflineCase {
    const char* name;
    bool required;
    bool prompt;
};

class OfflineStartTest : public ServicesKitTest, public ::testing::WithParamInterface<OfflineCase> {};

// The backend for the query is up and reachable, so an empty attempt list shows that the kit never
// asked, not that its request got lost.
TEST_P(OfflineStartTest, AsksNothingAndPromptsOnlyWhenRequired) {
    testsupport::BackendProcess backend;
    UseHosts(backend.Url(), "http://127.0.0.1:9");  // the check site is unreachable
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the manager starts.
    std::ofstream(dataDir / "settings.quorrix")
        << R"({"isInternetConnectionRequired": )" << (GetParam().required ? "true" : "false") << "}";

    QuorrixManager::CreateAppWide();
    // With no answer to wait for, the planned reminder is the sign that the start has got past the
    // check. The two extra frames give a prompt time to appear.
    ASSERT_TRUE(RunUntil([] { return !platform::LocalNotifications::scheduled().empty(); }));
    Steps(2);
    auto* popup = engine::GameObject::Find("QuorrixPopup");
    // Finding no popup is the expected result in the NotRequired row, so its type is read only
    // when one exists.
    EXPECT_EQ(popup != nullptr, GetParam().prompt);
    if (popup) {
        EXPECT_EQ(popup->GetComponent<PopupController>()->m_Type, PopupController::PopupType::CONNECTION_REQUIRED);
    }
    EXPECT_TRUE(backend.Attempts("/game-ads").empty());
    EXPECT_TRUE(QuorrixClient::IsUpToDate());
}

INSTANTIATE_TEST_SUITE_P(Settings, OfflineStartTest,
                         ::testing::Values(OfflineCase{"Required", true, true}, OfflineCase{"NotRequired", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesKitTest, ASilentServerNeverHoldsAFrame) {
    testsupport::BackendProcess backend;
    testsupport::SilentServer silent;
    // The check goes to the working backend and only the query meets the silent server; otherwise
    // the start would end at the check and no request would be left hanging.
    UseHosts(silent.Url(), backend.Url());
    // Short enough to expire well within the eight-second wait below, yet long enough for the
    // thirty frames to run while the request is still open.
    QuorrixClient::requestTimeout = std::chrono::milliseconds(1500);
    QuorrixManager::CreateAppWide();
    ASSERT_TRUE(RunUntil([] { return !platform::LocalNotifications::scheduled().empty(); }));

    // The request is out and unanswered; frames keep coming meanwhile.
    Steps(30);
    // Still being busy with no error logged shows that the frames ran during the request and not
    // after it had ended.
    EXPECT_TRUE(QuorrixClient::IsBusy());
    EXPECT_TRUE(Logged("Error: ").empty());

    // The time-out ends it as an error; nothing is stored, so the version counts as current.
    ASSERT_TRUE(RunUntil([this] { return !Logged("Error: ").empty(); }, std::chrono::seconds(8)));
    EXPECT_FALSE(QuorrixClient::currentResponse.has_value());
    EXPECT_TRUE(QuorrixClient::IsUpToDate());
}

TEST_F(ServicesKitTest, QuittingDuringASilentRequestDoesNotWaitForItsTimeOut) {
    testsupport::BackendProcess backend;
    testsupport::SilentServer silent;
    UseHosts(silent.Url(), backend.Url());
    // The time-out is twice the thirty-second bound below. A shutdown that waited for it would
    // take about a minute and fail, while a slow machine still has plenty of room.
    QuorrixClient::requestTimeout = std::chrono::minutes(1);
    QuorrixManager::CreateAppWide();
    ASSERT_TRUE(RunUntil([] { return !platform::LocalNotifications::scheduled().empty(); }));
    // Without a request in flight the shutdown would have nothing to cancel and the timing would
    // prove nothing.
    ASSERT_TRUE(QuorrixClient::IsBusy());
    const auto start = std::chrono::steady_clock::now();
    QuorrixClient::Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));  // cancelled, not timed out
    EXPECT_FALSE(QuorrixClient::IsBusy());
}

// The settings file in the data folder overrides the asset's values field by field; one that
// cannot be read is ignored with a warning.
struct SettingsCase {
    const char* name;
    std::string file;  // empty: no file; "<folder>": a folder in its place
    const char* title;
    bool required;
    bool warned;
};

class KitSettingsTest : public ServicesKitTest, public ::testing::WithParamInterface<SettingsCase> {};

// Loads the settings directly, without starting the manager, after putting a file, a folder or
// nothing at the saved path.
TEST_P(KitSettingsTest, SavedFileOverridesTheAsset) {
    const auto file = dataDir / "settings.quorrix";
    if (GetParam().file == "<folder>") std::filesystem::create_directories(file);
    else if (!GetParam().file.empty()) std::ofstream(file) << GetParam().file;
    const NimbraGameConfig config = GameUtils::LoadSDKSettings();
    EXPECT_EQ(config.notificationTitle, GetParam().title);
    // No row's file sets the description, so it must keep the asset's value even when the other
    // two fields are overridden.
    EXPECT_EQ(config.notificationDesc, "Come back! Come back! Come back!");
    EXPECT_EQ(config.isInternetConnectionRequired, GetParam().required);
    const auto warnings = Logged("settings.quorrix ignored");
    EXPECT_EQ(!warnings.empty(), GetParam().warned);
    // The NestedDeep and TooLarge files hold 100000 characters and over a mebibyte, so a warning
    // that quoted them whole would break this limit.
    for (const std::string& w : warnings) EXPECT_LT(w.size(), 600u) << "the warning quotes the file";
}

// A bad file is refused as a whole: TooLarge carries a valid title "Hey!", yet the asset's title
// is expected.
INSTANTIATE_TEST_SUITE_P(
    Files, KitSettingsTest,
    ::testing::Values(SettingsCase{"NoFile", "", "We miss you!", false, false},
                      SettingsCase{"Override", R"({"notificationTitle":"Hey!","isInternetConnectionRequired":true})", "Hey!",
                                   true, false},
                      SettingsCase{"Malformed", "{\"notificationTitle\":", "We miss you!", false, true},
                      SettingsCase{"WrongType", R"({"isInternetConnectionRequired":"yes"})", "We miss you!", false, true},
                      SettingsCase{"NestedDeep", std::string(100000, '['), "We miss you!", false, true},
                      SettingsCase{"TooLarge", R"({"notificationTitle":"Hey!","pad":")" + std::string(1u << 20, 'x') + "\"}",
                                   "We miss you!", false, true},
                      SettingsCase{"AFolder", "<folder>", "We miss you!", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The developer server's answer is read with limits: nesting, size and numbers past an int
// are refused (the caller keeps the stored answer, as for any unreadable one).
TEST(GameAdAnswer, HostileAnswersAreRefused) {
    // A well-formed answer is read first, so the refusals below can be put down to what each case
    // changes.
    const GameAdResponse good = GameAdResponse::FromJson(R"({"code":200,"data":{"version_code":7}})");
    EXPECT_EQ(good.data.version_code, 7);
    // The brackets are balanced, so this is valid JSON and only its depth can be the reason for
    // refusing it.
    const std::string deep = R"({"code":200,"data":)" + std::string(1000, '[') + std::string(1000, ']') + "}";
    const std::string large = R"({"code":200,"pad":")" + std::string(100000, 'x') + "\"}";
    // The numbers are chosen to look right if converted carelessly: 4294967303 is 2^32 + 7, which
    // cut to 32 bits gives 7, and 200.5 truncates to 200.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"nested deep", deep, "nested deeper than"},
        {"too large", large, "document too large"},
        {"version past an int", R"({"code":200,"data":{"version_code":4294967303}})", "\"version_code\" is not a whole number"},
        {"code a fraction", R"({"code":200.5})", "\"code\" is not a whole number"},
    };
    for (const auto& c : cases) {
        try {
            GameAdResponse::FromJson(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::exception& e) {
            // Matching the reason as well as the throw makes sure each text is refused for its own
            // fault and not for another one.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
