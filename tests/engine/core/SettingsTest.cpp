#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {
std::string Write(const std::string& name, const std::string& text) {
    const auto path = fs::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}
}  // namespace

TEST(SettingsFile, OverrideMergesKeyByKey) {
    const auto base = Write("base.json", R"({"app":{"version":"1.0.0","versionCode":1},"endpoints":{"probe":{"default":"http://127.0.0.1:1/p"}}})");
    const auto over = Write("over.json", R"({"app":{"versionCode":7}})");
    Settings::Load(base, over);
    EXPECT_EQ(Settings::GetString("app.version"), "1.0.0");
    EXPECT_EQ(Settings::GetInt("app.versionCode"), 7);
    EXPECT_EQ(Settings::GetString("endpoints.probe.default"), "http://127.0.0.1:1/p");
    EXPECT_EQ(Settings::GetString("endpoints.missing", "def"), "def");
    EXPECT_EQ(Settings::GetInt("app.version", 3), 3);  // wrong type reads the default
}

TEST(SettingsFile, MalformedFileNamesFileLineAndColumn) {
    const auto bad = Write("bad.json", "{\n  \"app\": {\n    \"version\": 1.0.0\n  }\n}\n");
    try {
        Settings::Load(bad);
        FAIL() << "expected a settings error";
    } catch (const engine::SettingsError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind(bad + ":3:", 0), 0u) << msg;
    }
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
    EXPECT_THROW(engine::Resources::LoadText("../settings"), std::invalid_argument);
    engine::Resources::SetRoot(fs::temp_directory_path().string());
    EXPECT_FALSE(engine::Resources::LoadText("no-such-resource-here").has_value());
    engine::Resources::SetRoot({});
}
