/*
 * GameModel is saved to and loaded from the "model" key of PlayerPrefs. Load falls back to a model
 * at level 1 when the key is absent or its text is unusable, and logs the latter as one exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "gameplay/core/GameModel.h"
#include "support/LogCapture.h"

using Game::GameModel;

class GameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are wiped before and after, so no test sees another's saved model.
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
    }
    testsupport::LogCapture log;
    engine::Engine eng{engine::EngineOptions{}};
};

TEST_F(GameModelTest, SavedModelComesBackWithTheTimeNotOut) {
    EXPECT_EQ(GameModel::Load().Level, 1);
    GameModel model;
    model.Level = 4;
    // Saved as true yet expected as false, since a loaded game starts with time left.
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
    // Broken syntax, a valid document that is no object, and a member of the wrong type.
    for (const char* text : {"{not json", "[1, 2]", R"({"Level": "three"})"}) {
        log.Clear();
        engine::PlayerPrefs::SetString("model", text);
        const GameModel model = GameModel::Load();
        EXPECT_EQ(model.Level, 1) << text;
        EXPECT_EQ(log.AtLeast(engine::LogLevel::Exception).size(), 1u) << text;
    }
}
