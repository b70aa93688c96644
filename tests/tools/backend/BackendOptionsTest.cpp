/*
 * Checks how command-line arguments and a JSON settings file are turned into one options object
 * for the backend. The tests write small files into a directory of their own and hand ParseOptions
 * an argument list together with the path of a settings file. A value given as an argument wins
 * over the settings file, which wins over the built-in default. Bad input of either kind must end
 * in std::invalid_argument, and several tests also look for the cause in its message. No server is
 * started here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BackendOptions.h"

namespace backend {
namespace {

class BackendOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the directory name, so tests of one run do not see each
        // other's files.
        _dir = std::filesystem::temp_directory_path() /
               ("hs-backend-options-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto path = _dir / name;
        // The stream is a temporary that closes at the end of this statement, so the text is
        // complete on disk before the path is returned. Writing the same name again replaces the
        // earlier file.
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path _dir;
};

TEST_F(BackendOptionsTest, DefaultsComeFromTheSettingsFile) {
    const auto settings = Write("settings.json", R"({"app":{"versionCode":12},"backend":{"port":9911}})");
    const auto o = ParseOptions({}, settings);
    EXPECT_EQ(o.port, 9911);
    EXPECT_EQ(o.versionCode, 12);
    EXPECT_EQ(o.db, "");
    EXPECT_EQ(o.config, EmptyReceiveConfig());
    EXPECT_FALSE(o.faults.FaultOn());
}

TEST_F(BackendOptionsTest, WithoutSettingsThePortIs8787) {
    // A missing file, a file without a backend section and an empty path all lead to the default
    // port. Lacking settings are no error, whereas a --config file that does not exist is refused.
    EXPECT_EQ(ParseOptions({}, (_dir / "missing.json").string()).port, 8787);
    EXPECT_EQ(ParseOptions({}, Write("s.json", R"({"app":{}})")).port, 8787);
    EXPECT_EQ(ParseOptions({}, "").port, 8787);
}

TEST_F(BackendOptionsTest, CommandLineWinsOverSettings) {
    const auto settings = Write("settings.json", R"({"backend":{"port":9911}})");
    const auto other = Write("other.json", R"({"backend":{"port":9922}})");
    // Zero counts as a given value, not as "unset", so it wins over 9911.
    EXPECT_EQ(ParseOptions({"--port", "0"}, settings).port, 0);
    // The argument replaces the settings path passed as the second parameter, so the port comes
    // from the other file: 9922, not 9911.
    EXPECT_EQ(ParseOptions({"--settings", other}, settings).port, 9922);
    const auto o = ParseOptions(
        {"--version-code", "7", "--game-ads-code", "500", "--db", "x.sqlite", "--quiet", "--idle-timeout", "1"}, "");
    EXPECT_EQ(ParseOptions({}, "").idleTimeoutSeconds, 5);
    EXPECT_EQ(o.idleTimeoutSeconds, 1);
    EXPECT_EQ(o.versionCode, 7);
    EXPECT_EQ(o.gameAdsCode, 500);
    EXPECT_EQ(o.db, "x.sqlite");
    EXPECT_TRUE(o.quiet);
}

TEST_F(BackendOptionsTest, FaultFlags) {
    auto o = ParseOptions({"--fail-rate", "0.5"}, "");
    // A fail rate given without a status brings status 500 with it.
    EXPECT_EQ(o.faults.status, 500);
    EXPECT_DOUBLE_EQ(o.faults.failRate, 0.5);
    o = ParseOptions(
        {"--drop-connections", "--delay-ms", "250", "--fault-path", "/level-log", "--fault-path", "/ads-log"},
        "");
    EXPECT_TRUE(o.faults.dropConnections);
    // Dropping a connection sends no answer, so no status is filled in, unlike with a fail rate.
    EXPECT_EQ(o.faults.status, 0);
    EXPECT_EQ(o.faults.delayMs, 250);
    // A repeated --fault-path adds to the set instead of replacing the first path. The set sorts
    // its entries, so the order of the arguments does not matter.
    EXPECT_EQ(o.faults.paths, (std::set<std::string>{"/ads-log", "/level-log"}));
    o = ParseOptions({"--status", "404", "--fail-body", "{\"e\":1}", "--fail-next", "3"}, "");
    EXPECT_EQ(o.faults.status, 404);
    EXPECT_EQ(o.faults.failBody, "{\"e\":1}");
    EXPECT_EQ(o.faults.failNext, 3);
}

TEST_F(BackendOptionsTest, BadArgumentsAreRefusedWithAReason) {
    // The rows cover a missing value, numbers outside their range, text that is only partly a
    // number, empty values, an unknown option and a missing file. For example, 65536 is one above
    // the highest port, and 80x shows that the whole text must be a number.
    const std::vector<std::vector<std::string>> bad = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "80x"},
        {"--fail-rate", "2"},
        {"--fail-rate", "x"},
        {"--status", "42"},
        {"--delay-ms", "-1"},
        {"--idle-timeout", "0"},
        {"--idle-timeout", "1.5"},
        {"--version-code", ""},
        {"--game-id", ""},
        {"--frobnicate"},
        {"--config", "/nonexistent/config.json"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(ParseOptions(args, ""), std::invalid_argument) << args[0];
    }
    // A port of the wrong type is refused and does not quietly fall back to 8787.
    EXPECT_THROW(ParseOptions({}, Write("port.json", R"({"backend":{"port":"x"}})")), std::invalid_argument);
    // Files that are not JSON a double can hold name the file and the fault, as the game does.
    struct FileCase {
        bool config;  // --config FILE, else the settings file
        const char* text;
        const char* words;
    } files[] = {
        {false, "{", "settings file"},
        {false, R"({"backend":{"port":1e400}})", "number out of range (1e400)"},
        {true, R"({"runningABTesting":"","configs":[{"name":"a","value":-1e999}]})", "number out of range (-1e999)"},
    };
    // A double ends near 1.8e308, so 1e400 and -1e999 are well-formed JSON numbers that it cannot
    // hold.
    for (const auto& f : files) {
        const auto file = Write("file.json", f.text);
        try {
            f.config ? ParseOptions({"--config", file}, "") : ParseOptions({}, file);
            // Reached only if ParseOptions did not throw. ADD_FAILURE records that and lets the
            // loop go on to the remaining cases, where FAIL would leave the test.
            ADD_FAILURE() << f.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(f.words), std::string::npos) << e.what();
        }
    }
}

TEST_F(BackendOptionsTest, ConfigFileIsCheckedAndKeptInOrder) {
    const auto good = Write("config.json", R"({"runningABTesting":"test1","configs":[
      {"name":"config1","value":5,"AbTesting":true},{"name":"config2","value":"x","AbTesting":false}]})");
    const auto o = ParseOptions({"--config", good}, "");
    // Comparing the dumped text makes key order count: an object with sorted keys would put
    // "configs" ahead of "runningABTesting".
    EXPECT_EQ(o.config.dump(),
              R"({"runningABTesting":"test1","configs":[{"name":"config1","value":5,"AbTesting":true},)"
              R"({"name":"config2","value":"x","AbTesting":false}]})");
    try {
        // The running test's name is the number 1 here, and only text is accepted. The message has
        // to name the offending key.
        ParseOptions({"--config", Write("bad.json", R"({"runningABTesting":1,"configs":[]})")}, "");
        FAIL() << "a configuration without a running test name was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("runningABTesting"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace backend
