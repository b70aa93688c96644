// Coins credited through the game manager, and swinging doors that report their pushes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LivingWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/CoinView.h"
#include "gameplay/level/CoinsManager.h"
#include "gameplay/level/DoorView.h"
#include "gameplay/level/HearStepsManager.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace {

using Game::CoinView;
using Game::DoorView;

// Checks coin pick-ups and swinging doors on top of the shared test world. The coin tests place
// units and coins, call Start to hand the coins to the level and bind the coins manager, then
// compare the credits recorded from two manager events. The door tests hinge one door at the
// world's centre line, let characters or a box meet it, and compare the door's own collision
// reports with the sounds the manager sends out. In both, the level's lists are filled before the
// manager that works on them is bound.
class Coins : public LivingWorld {
protected:
    // The coin is unknown to the level until it is put into the coins list and Start copies that
    // list, so tests fill coins first.
    CoinView* AddCoin(glm::vec3 at, int value) {
        engine::GameObject* go = engine::GameObject::Create("Coin");
        go->transform()->SetPosition(at);
        auto* coin = go->AddComponent<CoinView>();
        coin->Value = value;
        return coin;
    }
    void Start() {
        MakeLevel();
        level->Coins = coins;
        coinsManager = Bind(std::make_shared<Game::CoinsManager>(), level);
        // This event reports each character's credit, while the item event below reports the
        // pick-ups meant for the floating label. Keeping two lists lets a test tell them apart.
        manager->COINS_COLLECTED +=
            [this](Game::UnitView* u, int v) { credited.push_back(Credit{u->gameObject()->name(), v, Time()}); };
        manager->COINS_ITEM_COLLECTED +=
            [this](Game::UnitView* u, int v) { items.push_back(Credit{u->gameObject()->name(), v, Time()}); };
    }
    // Returns the frame count, not seconds, so two credits with equal values happened in the same
    // frame.
    static std::uint64_t Time() { return engine::Time::frameCount(); }
    struct Credit {
        std::string who;
        int value;
        std::uint64_t frame;
    };
    std::vector<CoinView*> coins;
    std::vector<Credit> credited, items;
    Game::CoinsManager* coinsManager = nullptr;
};

TEST_F(Coins, EveryCharacterReachingACoinInTheSameFrameIsCreditedOnceAndNeverAgain) {
    AddUnit("Player", {0.5f, 0.0f, 0.0f});
    AddUnit("Hider", {-0.5f, 0.0f, 0.0f});
    AddUnit("FarAway", {8.0f, 0.0f, 0.0f});
    // The first coin lies midway between Player and Hider, 0.5 from each across the floor. The
    // second is 4 units beyond FarAway, so nobody reaches it at the start.
    coins = {AddCoin({0.0f, 0.6f, 0.0f}, 3), AddCoin({12.0f, 0.6f, 0.0f}, 1)};
    Start();
    Frames(1);
    // Both characters are credited with the coin's full value of 3; it is neither split nor given
    // to the first one alone.
    ASSERT_EQ(credited.size(), 2u);
    EXPECT_EQ(credited[0].who, "Player");
    EXPECT_EQ(credited[1].who, "Hider");
    EXPECT_EQ(credited[0].value, 3);
    EXPECT_EQ(credited[0].frame, credited[1].frame);
    // Only the player's pick-up is an item for the floating label.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].who, "Player");
    EXPECT_FALSE(coins[0]->enabled());
    EXPECT_TRUE(coins[1]->enabled());
    ASSERT_EQ(coinsManager->Effects().size(), 1u) << "one burst of sparks per coin";

    // Standing on it for a second more credits nothing; walking to the other coin does.
    units[2]->MeshAgent->SetDestination({12.0f, 0.0f, 0.0f});
    Seconds(2.0);
    ASSERT_EQ(credited.size(), 3u);
    EXPECT_EQ(credited[2].who, "FarAway");
    // FarAway's credit raises the first list to three but adds no item, since that character is
    // not the player.
    EXPECT_EQ(items.size(), 1u);
    // The pick-up shrinks the coin away; the sparks go back to their pool once dead.
    EXPECT_NEAR(coins[0]->transform()->localScale().x, 0.0f, 1e-4f);
    // The second coin's sparks started late in the previous wait, so they need more time to die
    // before the pool can be empty.
    Seconds(2.0);
    EXPECT_TRUE(coinsManager->Effects().empty());
    EXPECT_EQ(view->SparksEffectPool->CountInstances(), 0);
}

class Doors : public LivingWorld {
protected:
    // A door of width 2 hinged at (-1, 0, 0) along +x, so its line crosses x = -1..1 at z = 0.
    void SetUp() override {
        LivingWorld::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Door");
        go->transform()->SetPosition({-1.0f, 0.0f, 0.0f});
        auto* box = go->AddComponent<engine::BoxCollider>();
        // A centre shifted by half the width puts the transform's origin at the box's edge, so
        // turning the door swings it about the hinge. Height 2.2 centred at 1.1 makes it start at
        // the floor.
        box->SetCenter({1.0f, 1.1f, 0.0f});
        box->SetSize({2.0f, 2.2f, 0.12f});
        door = go->AddComponent<DoorView>();
        door->_angleOffset = 60.0f;
        door->_lerpFactor = 6.0f;
        door->_speedFading = 0.97f;
        // Door reports and manager sounds are recorded separately, so a test can find pushes that
        // made no noise.
        door->COLLISION += [this](engine::Collider* c) { pushes.push_back(c->gameObject()->name()); };
        manager->UNIT_SOUND += [this](glm::vec3) { ++noises; };
    }
    float Deflection() const {
        // Wraps the difference of two angles into -180 to 180. With a yaw of 350 and a start of 0,
        // 350 + 540 = 890, the remainder by 360 is 170, and less 180 that gives -10. The added 540
        // also keeps fmod's input positive, as fmod takes the sign of its first argument.
        float d = std::fmod(door->Yaw() - door->StartAngle() + 540.0f, 360.0f) - 180.0f;
        return d;
    }
    DoorView* door = nullptr;
    std::vector<std::string> pushes;
    int noises = 0;
};

TEST_F(Doors, APushedDoorFollowsThePusherThenSwingsBackAndSettles) {
    Game::UnitView* hider = AddUnit("Hider", {0.3f, 0.0f, -3.0f});
    MakeLevel();
    level->Doors = {door};
    Bind(std::make_shared<Game::HearStepsManager>(false), level);
    hider->SetIsVictim(true);
    hider->MeshAgent->SetDestination({0.3f, 0.0f, 8.0f});
    float largest = 0.0f;
    bool swungBack = false;
    float lastSign = 0.0f;
    int signChanges = 0;
    // Eight seconds at 60 frames a second: time for the hider to walk through and for the door to
    // come to rest.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Frames(1);
        largest = std::max(largest, std::abs(Deflection()));
        // The door reaches 2 units from its hinge, so a hider beyond z = 4 can no longer touch it
        // and what is measured is the free swing.
        if (!pushes.empty() && hider->transform()->position().z > 4.0f) {
            swungBack = true;
            // Angles within half a degree count as no side, so small movements near rest add no
            // changes. For +5, 0.2, -3 the middle value leaves lastSign at 1, and the third counts
            // as one change.
            const float s = Deflection() > 0.5f ? 1.0f : Deflection() < -0.5f ? -1.0f : 0.0f;
            if (s != 0.0f && lastSign != 0.0f && s != lastSign) ++signChanges;
            if (s != 0.0f) lastSign = s;
        }
    }
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(pushes.front(), "Hider");
    EXPECT_EQ(noises, static_cast<int>(pushes.size())) << "a free hider's push is heard once per physics step";
    EXPECT_GT(largest, 20.0f);
    EXPECT_LE(largest, DoorView::kMaxSwing + 1e-3f);
    EXPECT_TRUE(swungBack);
    EXPECT_GE(signChanges, 1) << "the swing back overshoots the rest angle";
    EXPECT_NEAR(Deflection(), 0.0f, 0.5f) << "and settles";
}

// One row of the pusher test. capsule chooses a full character or a plain box, hider applies to
// characters, and moves and heard are the expected results.
struct Pusher {
    const char* name;
    bool capsule;
    bool hider;
    bool moves;
    bool heard;
};

class DoorPushers : public Doors, public testing::WithParamInterface<Pusher> {};

TEST_P(DoorPushers, OnlyCharactersPushAndOnlyFreeHidersAreHeard) {
    const Pusher c = GetParam();
    MakeLevel();
    level->Doors = {door};
    Bind(std::make_shared<Game::HearStepsManager>(true), level);
    engine::GameObject* body = nullptr;
    if (c.capsule) {
        // The character is placed right in the door's line, so the push comes from the overlap and
        // needs no walking.
        Game::UnitView* unit = AddUnit(c.name, {0.3f, 0.0f, 0.0f});
        unit->SetIsVictim(c.hider);
        body = unit->gameObject();
    } else {
        body = engine::GameObject::Create(c.name);
        // The box spans heights 0.75 to 1.25 and crosses the door's plane, so it does overlap the
        // door; a still door then shows that plain bodies are ignored.
        body->transform()->SetPosition({0.3f, 1.0f, 0.0f});
        body->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    }
    Seconds(0.2);
    EXPECT_EQ(!pushes.empty(), c.moves);
    EXPECT_EQ(std::abs(Deflection()) > 1.0f, c.moves);
    EXPECT_EQ(noises > 0, c.heard);
    (void)body;
}

// Hider and Seeker differ in the hider flag alone, which ties the sound to the role while both
// move the door.
INSTANTIATE_TEST_SUITE_P(Bodies, DoorPushers,
                         testing::Values(Pusher{"Hider", true, true, true, true},
                                         Pusher{"Seeker", true, false, true, false},
                                         Pusher{"Crate", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line runs along +x: a point at z = -1 gives 1 and one at z = 1 gives -1. A point on the line
// also gives 1, so these cases never yield a zero that a caller would have to handle.
TEST(DoorLine, SidesOfTheLineWithTheLineItselfOnThePlusSide) {
    const glm::vec3 a{0, 0, 0}, b{2, 0, 0};
    EXPECT_EQ(DoorView::DirectionPointByTheLine({1, 0, -1}, a, b), 1);
    EXPECT_EQ(DoorView::DirectionPointByTheLine({1, 0, 1}, a, b), -1);
    EXPECT_EQ(DoorView::DirectionPointByTheLine({1, 0, 0}, a, b), 1);
}

}  // namespace
