/*
 * Scenes are built by registered callbacks, loaded and unloaded through SceneManager, and checked
 * by looking up the objects that the builders create. The fixture starts each test in a loaded
 * "Startup" scene and keeps a journal of load and unload events. Requests take effect while the
 * engine steps, so the tests step before they look at the result.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/SceneManager.h"

using namespace engine;

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        SceneManager::SetBuildList({"Startup", "Home", "Level1"});
        for (const char* name : {"Startup", "Home", "Level1"}) {
            // The captured pointer refers to a string literal, so it stays valid when the builder
            // runs after the loop has ended.
            SceneManager::RegisterBuilder(name, [name](Scene&) { GameObject::Create(std::string(name) + "Root"); });
        }
        SceneManager::sceneLoaded() += [this](Scene& s, LoadSceneMode) { journal.push_back("loaded " + s.name()); };
        SceneManager::sceneUnloaded() += [this](Scene& s) { journal.push_back("unloaded " + s.name()); };
        SceneManager::LoadScene("Startup");
        eng.Step();
        // Drops "loaded Startup", so a test's journal holds just its own events.
        journal.clear();
    }
};

TEST_F(Scenes, SingleLoadReplacesEverythingButThePersistentScene) {
    auto* keeper = GameObject::Create("Keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("Home");
    eng.Step();
    // The persistent scene that now holds the keeper is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(GameObject::Find("StartupRoot"), nullptr);
    EXPECT_NE(GameObject::Find("HomeRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(journal, (std::vector<std::string>{"unloaded Startup", "loaded Home"}));
}

TEST_F(Scenes, AsyncAdditiveLoadWaitsForActivation) {
    auto op = SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    // Without activation the load parks at 0.9 and the scene cannot be found by name, however many
    // frames pass.
    op->SetAllowSceneActivation(false);
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        eng.Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Level1"), nullptr);

    op->SetAllowSceneActivation(true);
    eng.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Startup");  // additive keeps the active scene
    EXPECT_EQ(GameObject::Find("Level1Root")->scene()->name(), "Level1");
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded Level1"}));
}

TEST_F(Scenes, UnloadRemovesTheScenesObjects) {
    SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    Steps(4);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> root(GameObject::Find("Level1Root"));
    ASSERT_TRUE(root);
    auto op = SceneManager::UnloadSceneAsync("Level1");
    ASSERT_TRUE(op);
    eng.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(root);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(journal.back(), "unloaded Level1");
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(Logged("Nowhere"));
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Scenes, ObjectsCreatedWhileBuildingGoIntoTheNewScene) {
    // Registering "Home" again makes the load below use this builder. The check inside it runs
    // during Steps, while "Startup" is still the active scene.
    SceneManager::RegisterBuilder("Home", [](Scene& s) {
        auto* go = GameObject::Create("Built");
        EXPECT_EQ(go->scene(), &s);
    });
    SceneManager::LoadSceneAsync("Home", LoadSceneMode::Additive);
    Steps(4);
    EXPECT_EQ(GameObject::Find("Built")->scene()->name(), "Home");
    // New objects after the load still go to the active scene.
    EXPECT_EQ(GameObject::Create("After")->scene()->name(), "Startup");
}
