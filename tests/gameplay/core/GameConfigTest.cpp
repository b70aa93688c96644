/*
 * Loading, reading and vector parsing of GameConfig are pinned down here. FromJson lays a document
 * over the built-in defaults, so a document names just the parameters it changes. Values stay as
 * loaded until a getter converts them, which is why a bad value surfaces at the read while broken
 * JSON or an unknown name fails in FromJson itself. A successful vector read writes the parsed
 * vector back into ParamsMap.
 */
#include <gtest/gtest.h>

#include "gameplay/core/GameConfig.h"

using Game::Config::GameConfig;
using Game::Config::GameParam;

TEST(GameConfig, DefaultsAndADocumentWithOneMember) {
    const GameConfig defaults;
    EXPECT_EQ(defaults.ParamsMap.size(), 14u);
    EXPECT_EQ(defaults.GetValue(GameParam::EnemySpeed), 5.0f);
    EXPECT_EQ(defaults.GetValue(GameParam::TotalLevel), 3.0f);
    EXPECT_EQ(defaults.GetValue(GameParam::CameraMenuZoom), 88.0f);

    // With the default of 3 replaced by 5, the loop below shows that the other thirteen parameters
    // keep their defaults.
    const GameConfig doc = GameConfig::FromJson(R"({"ParamsMap": {"TotalLevel": 5}})");
    EXPECT_EQ(doc.GetValue(GameParam::TotalLevel), 5.0f);
    for (const auto& [param, value] : defaults.ParamsMap) {
        if (param != GameParam::TotalLevel) {
            EXPECT_EQ(doc.GetValue(param), defaults.GetValue(param)) << ToString(param);
        }
    }

    const GameConfig text =
        GameConfig::FromJson(R"({"ParamsMap": {"CoinRadius": "1.5", "EnemySpeed": 7.25}})");
    EXPECT_EQ(text.GetValue(GameParam::CoinRadius), 1.5f);
    EXPECT_EQ(text.GetValue(GameParam::EnemySpeed), 7.25f);
}

TEST(GameConfig, ReadErrorsNameTheParameterOrTheResource) {
    // Both bad values load without an error: null counts as a missing key and "fast" as a format
    // error once GetValue asks for them.
    GameConfig config = GameConfig::FromJson(R"({"ParamsMap": {"Speed": null, "CoinRadius": "fast"}})");
    try {
        config.GetValue(GameParam::Speed);
        FAIL();
    } catch (const Game::Config::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Speed");
    }
    EXPECT_THROW(config.GetValue(GameParam::CoinRadius), Game::Config::FormatError);

    try {
        GameConfig::FromJson(R"({"ParamsMap": {"TotalLevel": 5,}})", "config");
        FAIL();
    } catch (const Game::Config::ConfigError& e) {
        // Counted from one, byte 32 is the brace right after the trailing comma.
        EXPECT_NE(std::string(e.what()).find("Resource \"config\" is not valid JSON at byte 32"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(GameConfig::FromJson(R"({"ParamsMap": {"TotalLevels": 5}})"), Game::Config::ConfigError);
}

TEST(GameConfig, VectorsParseOnceAndReplaceTheStoredText) {
    glm::vec3 v(9.0f);
    EXPECT_TRUE(GameConfig::TryParseVector3("(1.0, 2.0, 3.0)", v));
    EXPECT_EQ(v, glm::vec3(1, 2, 3));
    EXPECT_TRUE(GameConfig::TryParseVector3("{\"x\":4,\"y\":-5.5,\r\n\"z\":6}", v));
    EXPECT_EQ(v, glm::vec3(4, -5.5f, 6));
    // v still holds (4, -5.5, 6) here, so the zeros show that a failed parse overwrites its
    // output.
    EXPECT_FALSE(GameConfig::TryParseVector3("(a, 2, 3)", v));
    EXPECT_EQ(v, glm::vec3(0.0f)) << "y and z are not parsed after x failed";
    EXPECT_FALSE(GameConfig::TryParseVector3("(1, 2)", v));
    EXPECT_EQ(v, glm::vec3(1, 2, 0));
    EXPECT_FALSE(GameConfig::TryParseVector3("no vector", v))
        << "a text without pieces is rejected, not a crash";

    GameConfig config = GameConfig::FromJson(R"j({"ParamsMap": {"Speed": "(1, 2, 3)"}})j");
    // This read must come before the variant check, since it turns the stored text into a vec3.
    EXPECT_EQ(config.GetV3Value(GameParam::Speed), glm::vec3(1, 2, 3));
    EXPECT_TRUE(std::holds_alternative<glm::vec3>(config.ParamsMap[GameParam::Speed]));
    EXPECT_THROW(config.GetV3Value(GameParam::TotalLevel), Game::Config::FormatError);
}
