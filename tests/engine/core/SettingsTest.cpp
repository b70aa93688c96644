/*
 * Checks how settings are read from JSON: a base file with an optional override merged over it,
 * the errors and warnings for bad input, typed reads with defaults, and number ranges. It also
 * checks which resource names are accepted. Small files are written to the temp folder and loaded
 * from there, while some tests load the shipped settings from the source tree. Settings are
 * reached through static calls and stay in place after a load, so each test that reads them first
 * loads or sets its own document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {
// The process id in the name keeps test programs running side by side apart. Within one process,
// the same name overwrites the earlier file.
std::string Write(const std::string& name, const std::string& text) {
    const auto path = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" + name);
    // The unnamed stream closes at the end of this statement, so the text is fully written before
    // a caller loads the path.
    std::ofstream(path) << text;
    return path.string();
}
}  // namespace

TEST(SettingsFile, OverrideMergesKeyByKey) {
    const auto base = Write("base.json", R"({"app":{"version":"1.0.0","versionCode":1},"endpoints":{"probe":{"default":"http://127.0.0.1:1/p"}}})");
    const auto over = Write("over.json", R"({"app":{"versionCode":7}})");
    Settings::Load(base, over);
    EXPECT_EQ(Settings::GetString("app.version"), "1.0.0");
    // The override holds versionCode alone, so this reads 7 while its sibling version keeps the
    // base's value.
    EXPECT_EQ(Settings::GetInt("app.versionCode"), 7);
    EXPECT_EQ(Settings::GetString("endpoints.probe.default"), "http://127.0.0.1:1/p");
    EXPECT_EQ(Settings::GetString("endpoints.missing", "def"), "def");
    EXPECT_EQ(Settings::GetInt("app.version", 3), 3);  // wrong type reads the default
}

TEST(SettingsFile, MalformedFileNamesFileLineAndColumn) {
    // The fault is on the third line: 1.0 is a complete number, and the second dot cannot follow
    // it.
    const auto bad = Write("bad.json", "{\n  \"app\": {\n    \"version\": 1.0.0\n  }\n}\n");
    try {
        Settings::Load(bad);
        FAIL() << "expected a settings error";
    } catch (const engine::SettingsError& e) {
        const std::string msg = e.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The column after ":3:" is left open.
        EXPECT_EQ(msg.rfind(bad + ":3:", 0), 0u) << msg;
    }
    // An array is valid JSON but not a settings document. It must raise the same error type as a
    // missing file, so callers need one handler.
    EXPECT_THROW(Settings::Load(Write("array.json", "[1,2]")), engine::SettingsError);
    EXPECT_THROW(Settings::Load("/nonexistent/settings.json"), engine::SettingsError);
}

TEST(SettingsFile, TheShippedSettingsPointAtLoopback) {
    Settings::Load(std::string(HS_SOURCE_DIR) + "/assets/settings.json");
    for (const char* key : {"endpoints.dataWarehouse", "endpoints.configGateway", "endpoints.developerServer",
                            "endpoints.probe.default"})
        EXPECT_EQ(Settings::GetString(key).rfind("http://127.0.0.1:", 0), 0u) << key;
}

TEST(ResourceNames, OnlyPlainNamesInsideTheFolder) {
    for (const char* ok : {"config", "SkinData", "UIs/UICanvas", "level-1_a"}) EXPECT_TRUE(engine::Resources::IsValidName(ok)) << ok;
    for (const char* bad : {"", "../secret", "a/../../b", "/etc/passwd", "a\\b", "a b", "a//b", "x/"})
        EXPECT_FALSE(engine::Resources::IsValidName(bad)) << bad;
    // An invalid name throws, whereas a valid name with no file behind it gives an empty result,
    // as the check below shows.
    EXPECT_THROW(engine::Resources::LoadText("../settings"), std::invalid_argument);
    engine::Resources::SetRoot(fs::temp_directory_path().string());
    EXPECT_FALSE(engine::Resources::LoadText("no-such-resource-here").has_value());
    // The root is static state, so the temp folder must not stay set for later tests.
    engine::Resources::SetRoot({});
}

// An override file is checked against the shipped settings: each fault is one line naming the
// key; a wrong kind keeps the shipped value, except for a host, where it stops the load.
TEST(SettingsFile, OverrideFaultsNameTheKey) {
    const auto base = Write("schema-base.json", R"({"app":{"version":"1.0.0","versionCode":1},
        "endpoints":{"dataWarehouse":"http://127.0.0.1:1","probe":{"default":"http://127.0.0.1:1/p"}},
        "window":{"width":540},"ads":{}})");
    // With both texts null, the override must load silently. In the last case, column 20 is where
    // 1e400 begins, a value beyond the range of a double.
    struct Case {
        const char* override;
        const char* warning;  // expected warning, or nullptr
        const char* error;    // expected SettingsError, or nullptr
    } cases[] = {
        {R"({"window":{"width":"wide"}})", "\"window.width\" must be a number, not a string", nullptr},
        {R"({"app":{"versionCode":[7]}})", "\"app.versionCode\" must be a number, not an array", nullptr},
        {R"({"app":{"verson":"2"}})", "unknown key \"app.verson\"", nullptr},
        {R"({"ads":{"appKey":"k"}})", nullptr, nullptr},  // a section shipped empty takes any key
        {R"({"window":{"width":720.0}})", nullptr, nullptr},
        {R"({"endpoints":{"dataWarehouse":8787}})", nullptr, "\"endpoints.dataWarehouse\" must be a string, not a number"},
        {R"({"endpoints":{"probe":{"default":null}}})", nullptr, "\"endpoints.probe.default\" must be a string"},
        {R"({"window":{"width":1e400}})", nullptr, ":1:20: number out of range (1e400)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        const auto over = Write("schema-over.json", c.override);
        // A new capture each round keeps warnings of earlier cases out of the count. It starts
        // before the base load, so a warning about the base would be counted too.
        testsupport::LogCapture log;
        // Loading the base alone undoes the previous round's override, so each case starts from
        // the same values.
        Settings::Load(base);
        try {
            Settings::Load(base, over);
            EXPECT_EQ(c.error, nullptr) << "expected an error";
        } catch (const engine::SettingsError& e) {
            // ASSERT leaves the test here on an unexpected error, so the search below never gets a
            // null pointer.
            ASSERT_NE(c.error, nullptr) << e.what();
            // The message must begin with the override's path, which shows that the fault is
            // blamed on that file and not on the base.
            EXPECT_EQ(std::string(e.what()).rfind(over, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        const std::vector<std::string> warnings = log.Of(engine::LogLevel::Warning);
        if (c.warning) {
            // Must be an ASSERT, since the lines below index the first warning.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(over), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            // The streamed text is evaluated only when the check fails, so the index is not used
            // on an empty list.
            EXPECT_TRUE(warnings.empty()) << warnings[0];
        }
        // Whatever happened, the settings are whole: the shipped values still read.
        EXPECT_EQ(Settings::GetString("endpoints.dataWarehouse"), "http://127.0.0.1:1");
        EXPECT_EQ(Settings::GetString("app.version"), "1.0.0");
    }
    // The fifth case set the width to 720. Reading 540 here shows that later base loads replaced
    // it and that the refused 1e400 left no trace.
    EXPECT_EQ(Settings::GetInt("window.width"), 540);
}

TEST(SettingsFile, NumbersOutsideTheAskedTypeReadTheDefault) {
    // With a 32-bit int, 1e10 is above the maximum of 2147483647 and -3000000000 is below the
    // minimum of -2147483648. 2.5 fits the range but is not whole.
    Settings::SetDocument({{"big", 1e10}, {"neg", -3000000000LL}, {"half", 2.5}, {"ok", 12}});
    EXPECT_EQ(Settings::GetInt("big", 7), 7);
    EXPECT_EQ(Settings::GetInt("neg", 7), 7);
    EXPECT_EQ(Settings::GetInt("half", 7), 7);
    EXPECT_EQ(Settings::GetInt("ok", 7), 12);
    // The stored number itself is untouched; the same key reads in full as a double.
    EXPECT_DOUBLE_EQ(Settings::GetDouble("big"), 1e10);
}

TEST(SettingsFile, ADirectoryOrEmptyPathIsRefusedByName) {
    const auto dir = fs::temp_directory_path().string();
    try {
        Settings::Load(std::string(HS_SOURCE_DIR) + "/assets/settings.json", dir);
        FAIL() << "a directory was read as settings";
    } catch (const engine::SettingsError& e) {
        EXPECT_EQ(std::string(e.what()), dir + ": is a directory, not a file");
    }
}

// Every number of the shipped settings has its range, and the shipped values are inside it.
TEST(SettingsFile, EveryShippedNumberHasARangeThatHoldsIt) {
    const auto doc = Settings::ParseFile(std::string(HS_SOURCE_DIR) + "/assets/settings.json");
    std::vector<std::string> numbers;
    // The lambda calls itself, so it needs a named std::function type instead of auto. Paths grow
    // with dots, "window" and "width" giving "window.width", the form HasRange is asked for.
    // Arrays are not descended into.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                              const std::string& path) {
        if (node.is_object())
            for (auto it = node.begin(); it != node.end(); ++it) walk(it.value(), path.empty() ? it.key() : path + "." + it.key());
        else if (node.is_number())
            numbers.push_back(path);
    };
    // at() throws if a section is absent, so a renamed section fails the test instead of being
    // skipped.
    for (const char* section : {"app", "backend", "window", "nav", "ads", "analytics"}) walk(doc.at(section), section);
    // Guards against a walk that finds next to nothing, which would let the loop below pass
    // without checking much.
    EXPECT_GE(numbers.size(), 20u);
    for (const std::string& key : numbers) EXPECT_TRUE(Settings::HasRange(key)) << key << " has no range";
    // HasRange tells only that a range exists; this call tests the shipped values against them.
    EXPECT_NO_THROW(Settings::CheckRanges(doc, "settings.json"));
}
