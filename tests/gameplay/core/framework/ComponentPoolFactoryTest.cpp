/*
 * Exercises a component pool that keeps idle instances under a storage transform and shows the
 * ones in use under a content transform. The fixture supplies a numbered factory as the prefab and
 * lets one engine frame create the first three instances. The tests then follow instances through
 * Get, Release and the bulk calls, comparing counts, parents and active flags. A last test uses
 * the pool as a coroutine host for a delayed action.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/core/framework/ActionHelper.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"

using Game::UI::Pool::ComponentPoolFactory;

namespace {
struct Cage : engine::Component {};
struct Other : engine::Component {};

struct PoolFixture : ::testing::Test {
    engine::Engine eng{engine::EngineOptions{}};
    ComponentPoolFactory* pool = nullptr;
    engine::Transform* content = nullptr;
    engine::Transform* storage = nullptr;
    int made = 0;
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("CagesPool");
        content = engine::GameObject::Create("Content")->transform();
        storage = engine::GameObject::Create("Storage")->transform();
        pool = go->AddComponent<ComponentPoolFactory>();
        // The number in each name records creation order, and made shows how often the pool had to
        // build something new.
        pool->_prefab = [this](engine::Transform* parent) {
            auto* cage = engine::GameObject::Create("Cage" + std::to_string(made++), parent);
            cage->AddComponent<Cage>();
            return cage;
        };
        // These settings have to be in place before the Step below, in which the pool starts and
        // reads them.
        pool->_count = 3;
        pool->_content = content;
        pool->_poolStorage = storage;
        eng.Step();  // the pool starts and parks its first instances
    }
};

TEST_F(PoolFixture, InstancesMoveBetweenStorageAndContent) {
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->CountInstances(), 0);
    EXPECT_EQ(storage->childCount(), 3u);

    Cage* a = pool->Get<Cage>();
    Cage* b = pool->Get<Cage>();
    EXPECT_EQ(a->gameObject()->name(), "Cage0") << "first in, first out";
    EXPECT_EQ(b->transform()->parent(), content);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool->CountInstances(), 2);

    pool->Release(a);
    pool->Release(a);  // released twice: nothing more happens
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), storage);
    EXPECT_EQ(pool->CountInstances(), 1);
    // Three instances less two taken plus one returned gives 2 free; a double release that counted
    // twice would give 3.
    EXPECT_EQ(pool->CountFree(), 2);

    // Two instances are free, so the first two calls empty the queue and the third raises made
    // from 3 to 4.
    pool->Get<Cage>();
    pool->Get<Cage>();
    pool->Get<Cage>();  // the queue is empty: a new instance
    EXPECT_EQ(made, 4);
    EXPECT_EQ(pool->Get<Other>(), nullptr) << "an instance without the component is not handed out";

    pool->ReleaseAllInstances();
    EXPECT_EQ(pool->CountInstances(), 0);
    pool->Dispose();
    EXPECT_EQ(pool->CountFree(), 0);
}

// PutInstancesToPool only changes the bookkeeping: the instance counts as free but stays active
// under content until HideUnusedInstances switches it off.
TEST_F(PoolFixture, PutInstancesToPoolKeepsThemWhereTheyAre) {
    Cage* a = pool->Get<Cage>();
    pool->PutInstancesToPool();
    EXPECT_EQ(pool->CountInstances(), 0);
    EXPECT_EQ(pool->CountFree(), 3);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), content);
    pool->HideUnusedInstances();
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PoolFixture, StartActionWaitsThenRuns) {
    int ran = 0;
    pool->StartCoroutine(Game::Core::ActionHelper::StartAction([&] { ++ran; }, 0.5f));
    // At 1/60 s a frame, 25 frames are about 0.42 s, short of the 0.5 s delay; ten more reach
    // about 0.58 s.
    for (int i = 0; i < 25; ++i) eng.Step();
    EXPECT_EQ(ran, 0);
    for (int i = 0; i < 10; ++i) eng.Step();
    EXPECT_EQ(ran, 1);
    pool->StartCoroutine(Game::Core::ActionHelper::StartAction(nullptr, 0.1f));  // nothing to run
    for (int i = 0; i < 10; ++i) eng.Step();
}

}  // namespace
