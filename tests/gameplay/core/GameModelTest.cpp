#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "gameplay/core/GameModel.h"

using Game::GameModel;

class GameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Exception) exceptions.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        engine::PlayerPrefs::DeleteAll();
    }
    engine::Engine eng{engine::EngineOptions{}};
    std::vector<std::string> exceptions;
    std::uint64_t sink = 0;
};

TEST_F(GameModelTest, SavedModelComesBackWithTheTimeNotOut) {
    EXPECT_EQ(GameModel::Load().Level, 1);
    GameModel model;
    model.Level = 4;
    model.IsTimeOut = true;
    model.LevelBounds = {-9.5f, -7.5f, 9.5f, 7.5f};
    model.Save();
    const GameModel loaded = GameModel::Load();
    EXPECT_EQ(loaded.Level, 4);
    EXPECT_FALSE(loaded.IsTimeOut);
    EXPECT_EQ(loaded.LevelBounds, model.LevelBounds);
    GameModel::Remove();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("model"));
    EXPECT_EQ(GameModel::Load().Level, 1);
}

TEST_F(GameModelTest, UnreadableModelIsLoggedAndReplaced) {
    for (const char* text : {"{not json", "[1, 2]", R"({"Level": "three"})"}) {
        exceptions.clear();
        engine::PlayerPrefs::SetString("model", text);
        const GameModel model = GameModel::Load();
        EXPECT_EQ(model.Level, 1) << text;
        EXPECT_EQ(exceptions.size(), 1u) << text;
    }
}
