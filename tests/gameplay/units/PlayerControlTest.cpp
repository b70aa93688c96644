// The player's unit: the steering rule as a table, then the live state on the virtual clock
// with the real joystick driven by the arrow keys, the game manager and the vision areas.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ads/AdsManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Joystick.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/PlayerLiveState.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/SkinData.h"

using Game::Player::States::PlayerLiveState;
using Game::UnitView;

namespace {

// Length of one 60 Hz frame in seconds. The distance checks further down treat 60 frames as one
// second of walking.
constexpr float kDt = 1.0f / 60.0f;

// Steer turns towards the stick by a share of the angle between heading and stick, and advances by
// speed, deflection and how well the two line up. The angle is the one before the turn: at 45
// degrees off the advance is 1 - 45/90 = 0.5 of full, and from 90 degrees on it is zero.
TEST(Steering, OneFrameFromTheStick) {
    // AngleLerpFactor 10, one 1/60 s frame: the full-tilt turn factor is 10/60.
    const float full = 10.0f * kDt;
    // heading and newHeading are in degrees, with 0 along +v and 90 along +h. speed is in units
    // per second, advance in units for this one frame.
    struct Case {
        const char* name;
        float heading, h, v, speed;
        float newHeading, advance;
    };
    // Deflection weighs on the turn by its square but on the advance linearly. Full tilt at a
    // right angle turns 90 * 10/60 = 15 degrees, while half tilt turns 15 * 0.25 = 3.75. In the
    // row that passes 180, the stick at -170 is 20 degrees from heading 170, so the new heading is
    // 170 + 20/6 = 173.33 and not a turn of 340 degrees the other way.
    const Case cases[] = {
        {"straight on, full tilt", 0, 0, 1, 4.2f, 0, 4.2f * kDt},
        {"straight on, half deflection: half speed", 0, 0, 0.5f, 4.2f, 0, 0.5f * 4.2f * kDt},
        {"straight opposite: turns on the spot", 0, 0, -1, 4.2f, 180 * full, 0},
        {"a right angle: turns without advancing", 0, 1, 0, 4.2f, 90 * full, 0},
        {"a right angle at half deflection: a quarter of the turn", 0, 0.5f, 0, 4.2f, 90 * full * 0.25f, 0},
        {"45 degrees off: half speed", 0, std::sqrt(0.5f), std::sqrt(0.5f), 4.2f, 45 * full, 0.5f * 4.2f * kDt},
        {"the short way round past 180", 170, std::sin(-170 * 0.0174533f), std::cos(-170 * 0.0174533f), 4.2f,
         170 + 20 * full, (1 - 20 / 90.0f) * 4.2f * kDt},
        {"the short way round past 0", -10, std::sin(20 * 0.0174533f), std::cos(20 * 0.0174533f), 4.2f,
         -10 + 30 * full, (1 - 30 / 90.0f) * 4.2f * kDt},
        {"after a speed reward", 0, 0, 1, 6.0f, 0, 6.0f * kDt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerLiveState::Step step = PlayerLiveState::Steer(c.heading, c.h, c.v, 10.0f, c.speed, kDt);
        EXPECT_NEAR(step.heading, c.newHeading, 1e-3f);
        EXPECT_NEAR(step.advance, c.advance, 1e-5f);
    }
}

// The fixture puts together the few scene objects and injected services that a player needs, and
// leaves creating the player to each test, because the role, position and agent differ from test
// to test.
class PlayerControlTest : public ::testing::Test {
protected:
    // Order matters here: the audio device and the scene objects exist before the context is
    // applied, and the kill counters are attached after it, when the manager is wired and before a
    // test creates a unit.
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
        engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        engine::GameObject* boot = engine::GameObject::Create("GameStart");
        auto* view = boot->AddComponent<GameView>();
        // The joystick sits on the same object as the view and is reached through it, so a held
        // arrow key goes the same way as a touch on the real stick.
        view->Joystick = boot->AddComponent<engine::Joystick>();
        manager = std::make_shared<Game::GameManager>();
        timer = std::make_shared<Game::Core::Timer>();
        // The manager and the timer are also kept by the fixture: tests call the manager directly,
        // and Frames has to tick this very timer for the player's state to run.
        context.Install({manager, std::make_shared<Injection::Injector>(&context),
                         std::make_shared<Game::Config::GameConfig>(), std::make_shared<SkinData>(), view, timer});
        context.ApplyInstall();
        manager->PlayerKill += [this](UnitView*) { ++playerKills; };
        manager->UNIT_KILLED += [this](UnitView* u) { killed.push_back(u); };
    }
    void TearDown() override {
        // The walking test ends with Up still held, so the key is let go here. Down is released by
        // the test that presses it.
        engine::Input::Current().InjectKey(engine::Key::Up, false);
        engine::AudioDevice::SetDefault(nullptr);
    }

    // Builds a character standing at the given point. The capsule is 1.8 high and its centre is at
    // 0.9, so its lower end is exactly at the feet. The game object belongs to the engine, and the
    // returned pointer is good until that object is destroyed.
    UnitView* Unit(const std::string& name, glm::vec3 feet) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(feet);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        UnitView* unit = UnitView::Build(*go);
        unit->BubbleController = Game::BubbleController::Build(*go);
        return unit;
    }
    // Frames of the game: the engine's, then the gameplay timer's tick.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng.Step();
            timer->FrameStep();
        }
    }
    void Hold(engine::Key key, bool down) { engine::Input::Current().InjectKey(key, down); }
    // The cast is unchecked and Current() is null once the player has been killed, so call this
    // only while the player is alive. Fetch it again after a rescue, since that starts a new
    // state.
    PlayerLiveState* Live() const {
        return static_cast<PlayerLiveState*>(manager->Player()->StateMachine().Current());
    }

    // Declared first so that it is built before the other members and destroyed after them: the
    // context, manager and timer go while the engine still exists.
    engine::Engine eng{engine::EngineOptions{}};
    Injection::Context context;
    std::shared_ptr<Game::GameManager> manager;
    std::shared_ptr<Game::Core::Timer> timer;
    int playerKills = 0;
    // Units in the order in which UNIT_KILLED reported them. A repeated catch of the same unit
    // would show up as a second entry.
    std::vector<UnitView*> killed;
};

TEST_F(PlayerControlTest, ReleasedStickIdlesInPlaceAndKeepsTheHeading) {
    UnitView* unit = Unit("Character", {1, 0, 1});
    unit->SetRotation(30.0f);
    manager->CreatePlayer(unit, true);
    EXPECT_EQ(unit->gameObject()->name(), "Player");
    Frames(30);
    // Position() is the ground plane, x and world z. The comparison is exact because a released
    // stick must add nothing at all, not merely very little.
    EXPECT_EQ(unit->Position(), glm::vec2(1, 1));
    EXPECT_NEAR(unit->Rotation(), 30.0f, 1e-3f);
    EXPECT_EQ(unit->GetAnimationType(), Game::AnimationType::Idle);
}

// The player's and the AI's controllers share their base: both get the injected parameters and
// skins through it, and each puts its unit in play with its own agent values.
TEST_F(PlayerControlTest, BothControllersPutTheirUnitInPlayWithTheirOwnAgentValues) {
    // The fields are collected from the types, without creating a controller. The comparison
    // covers names, order and count, so a controller that declared an injected field of its own
    // would fail here.
    for (const auto& fields : {Injection::CollectFields<Game::Player::PlayerController>(),
                               Injection::CollectFields<Game::Enemy::EnemyController>()}) {
        std::vector<std::string> names;
        for (const Injection::InjectField& f : fields) names.push_back(f.name);
        EXPECT_EQ(names, (std::vector<std::string>{"_config", "_skinData"}));
    }
    UnitView* player = Unit("Character", {1, 0, 1});
    UnitView* enemy = Unit("Seeker", {-3, 0, 1});
    for (UnitView* u : {player, enemy}) {
        u->MeshAgent = u->gameObject()->AddComponent<engine::NavMeshAgent>();
        // 99 is neither the value in play (50) nor the one after a kill (60), so the checks below
        // pass only if the controllers really write the priority. The agent has to be assigned
        // before the unit is handed to the manager.
        u->MeshAgent->SetAvoidancePriority(99);
    }
    // The second argument is the hider role in both calls: the player becomes a victim and the
    // enemy a seeker. Of the two, only the player's object is renamed.
    manager->CreatePlayer(player, true);
    manager->CreateEnemy(enemy, false, true);
    EXPECT_EQ(player->gameObject()->name(), "Player");
    EXPECT_EQ(enemy->gameObject()->name(), "Seeker");
    EXPECT_EQ(player->MeshAgent->avoidancePriority(), 50);
    EXPECT_EQ(enemy->MeshAgent->avoidancePriority(), 50);
    EXPECT_FLOAT_EQ(enemy->MeshAgent->speed(), 5.5f);
    EXPECT_FLOAT_EQ(enemy->MeshAgent->acceleration(), 10000.0f);
    EXPECT_FLOAT_EQ(enemy->MeshAgent->angularSpeed(),
                    Game::Config::GameConfig().GetValue(Game::Config::GameParam::UnitRotateSpeed));
    EXPECT_TRUE(player->IsVictim());
    EXPECT_FALSE(enemy->IsVictim());
    manager->Seeker->Kill();
    manager->Player()->Kill();
    for (UnitView* u : {player, enemy}) {
        EXPECT_EQ(u->MeshAgent->avoidancePriority(), 60);
        EXPECT_TRUE(u->IsDied());
    }
    EXPECT_EQ(manager->Player()->StateMachine().Current(), nullptr) << "the live state ended";
}

TEST_F(PlayerControlTest, StickWalksAtTheSpeedOfThisLife) {
    UnitView* unit = Unit("Character", {0, 0, 0});
    manager->CreatePlayer(unit, true);
    Hold(engine::Key::Up, true);
    // The distance is measured from after the first frame with the key down, so a late start of
    // the stick does not count. The tolerance of 0.1 is a little more than one frame of walking,
    // 4.2 / 60 = 0.07.
    Frames(1);
    const glm::vec2 start = unit->Position();
    Frames(60);
    EXPECT_EQ(unit->GetAnimationType(), Game::AnimationType::Walk);
    EXPECT_NEAR(glm::distance(unit->Position(), start), 4.2f, 0.1f);
    // Up points along heading 0, which the unit already has, so there is no turn and no sideways
    // drift.
    EXPECT_NEAR(unit->Position().x, 0.0f, 1e-4f);

    // A speed reward: 6 per second for the rest of this life.
    AdsManager::Instance()->OnRewardSpeed.Invoke();
    // The reward writes the speed into the running live state, which is why it lasts exactly as
    // long as this life.
    EXPECT_FLOAT_EQ(Live()->playerSpeed, 6.0f);
    glm::vec2 before = unit->Position();
    Frames(60);
    EXPECT_NEAR(glm::distance(unit->Position(), before), 6.0f, 0.1f);

    // Caught and freed: a new life at 4.2.
    manager->Kill(unit);
    EXPECT_EQ(playerKills, 1);
    EXPECT_EQ(manager->Player()->StateMachine().Current(), nullptr);
    manager->PlayerRescued += [](UnitView*) {};
    manager->Rescue(unit);
    // Rescue has put a fresh live state in place, with the starting speed again. Up has been held
    // all along, so the unit walks at once and the next 60 frames cover the full 4.2.
    EXPECT_FLOAT_EQ(Live()->playerSpeed, 4.2f);
    before = unit->Position();
    Frames(60);
    EXPECT_NEAR(glm::distance(unit->Position(), before), 4.2f, 0.1f);
    // A reward reaches the new life (the old one stopped listening when it ended).
    AdsManager::Instance()->OnRewardSpeed.Invoke();
    EXPECT_FLOAT_EQ(Live()->playerSpeed, 6.0f);
}

// Each frame removes a sixth of the remaining angle: 180, 150, 125, 104.2, 86.8. The first four
// frames start at 90 degrees or more and turn without moving, and the fifth is the first that
// advances.
TEST_F(PlayerControlTest, StickPulledBackTurnsOnTheSpotFirst) {
    UnitView* unit = Unit("Character", {0, 0, 0});
    manager->CreatePlayer(unit, true);
    Hold(engine::Key::Down, true);
    int framesInPlace = 0;
    for (int i = 0; i < 60; ++i) {
        const glm::vec2 before = unit->Position();
        // The heading is read before the frame because the advance depends on the angle before the
        // turn. Read afterwards, the last frame on the spot would appear to be below 90 degrees.
        const float heading = unit->Rotation();
        Frames(1);
        if (glm::distance(unit->Position(), before) < 1e-6f) {
            ++framesInPlace;
            // Not moving is only allowed while 90 degrees or more off the stick.
            EXPECT_GE(std::fabs(std::remainder(180.0f - heading, 360.0f)), 90.0f - 1e-3f) << "frame " << i;
        }
    }
    EXPECT_GE(framesInPlace, 3);
    EXPECT_LT(unit->Position().y, -1.0f);  // then it walks the other way
    Hold(engine::Key::Down, false);
}

// A stick held head-on into a wall: beside a doorway the unit slips sideways into it and walks
// through; far from any doorway it stays against the wall.
TEST_F(PlayerControlTest, AStickIntoAWallBesideADoorwayFindsTheDoorway) {
    // A 14 x 10 floor cut across at z = 0 by a wall with a doorway from x = 1 to x = 4.2.
    engine::NavMeshSource source;
    // The floor covers x from -7 to 7 and z from -5 to 5. Boxes are given by centre and half size:
    // -3 ± 4 is the wall from -7 to 1, and 5.6 ± 1.4 the wall from 4.2 to 7.
    source.AddFloor({0, 0, 0}, 14, 10);
    source.AddObstacleBox({-3, 1.25f, 0}, {4, 1.25f, 0.15f});
    source.AddObstacleBox({5.6f, 1.25f, 0}, {1.4f, 1.25f, 0.15f});
    source.AddObstacleBox({-3, 0.5f, -2.5f}, {0.8f, 0.5f, 0.6f});  // a chest in the open
    std::string error;
    // Build returns 0 on failure and puts the reason into error. The mesh is global, so it is
    // cleared at the end of the test.
    ASSERT_NE(engine::NavMesh::Build(source, engine::NavMeshBuildSettings{}, &error), 0) << error;
    struct Case {
        const char* name;
        float x, z;
        bool through;
    };
    // From x = 0.4 the unit must shift by about 1.0 to get its 0.4 radius past the doorway's edge
    // at x = 1. From -5.5 the edge is 6.5 away, too far to be drawn to it. In the last case the
    // chest, x from -3.8 to -2.2, stands in the straight path.
    for (const Case c : {Case{"a metre beside the doorway", 0.4f, -2, true}, Case{"five metres from it", -5.5f, -2, false},
                         Case{"a chest on the way to the wall", -3.2f, -4.5f, false}}) {
        SCOPED_TRACE(c.name);
        UnitView* unit = Unit("Character", {c.x, 0, c.z});
        unit->MeshAgent = unit->gameObject()->AddComponent<engine::NavMeshAgent>();
        manager->CreatePlayer(unit, true);
        Frames(1);
        // One frame has passed for the agent to get onto the mesh. Without that, the walk below
        // would say nothing about walls.
        ASSERT_TRUE(unit->MeshAgent->isOnNavMesh());
        Hold(engine::Key::Up, true);
        // Two seconds at 4.2 are 8.4 units, more than the longest walk here, so a unit that is
        // still at the wall has been stopped by it.
        Frames(120);
        Hold(engine::Key::Up, false);
        if (c.through) {
            EXPECT_GT(unit->Position().y, 1.0f) << "through the doorway";
            EXPECT_GT(unit->Position().x, 1.3f);
        } else {
            // The wall's face is at z = -0.15, and the unit's radius of 0.4 keeps its centre at
            // -0.55.
            EXPECT_NEAR(unit->Position().y, -0.55f, 0.1f) << "against the wall (past the chest)";
            // The case with the chest is left out because going round the chest changes x.
            if (c.z == -2) {
                EXPECT_NEAR(unit->Position().x, c.x, 0.05f) << "not sliding along it";
            }
        }
        // The manager gives up the unit before its object is destroyed, and a frame passes before
        // the next case creates another player.
        manager->Dispose();
        engine::Object::Destroy(unit->gameObject());
        Frames(1);
    }
    engine::NavMesh::Clear();
}

TEST_F(PlayerControlTest, OnlyASeekerCatches) {
    // Hide mode: another hider right in front is left alone.
    UnitView* hider = Unit("Hider", {0, 0, 0});
    // 2.5 straight ahead along heading 0. Nothing but the role keeps this unit from being caught.
    UnitView* other = Unit("Other", {0, 0, 2.5f});
    manager->CreatePlayer(hider, true);
    manager->CreateEnemy(other, true, true);
    Frames(30);
    EXPECT_TRUE(killed.empty());

    // Seek mode: the hider in the cone is caught on the player's tick.
    manager->Dispose();
    // The first pair's objects still exist, so the second pair stands 10 units away from them. The
    // fixture's subscriptions to the manager stay in force after Dispose, so killed goes on
    // filling.
    UnitView* seeker = Unit("Seeker", {10, 0, 0});
    UnitView* prey = Unit("Prey", {10, 0, 3});
    manager->CreatePlayer(seeker, false);
    manager->CreateEnemy(prey, true, true);
    Frames(4);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], prey);
    EXPECT_TRUE(prey->IsCaught());
    Frames(10);
    EXPECT_EQ(killed.size(), 1u) << "a caught hider is not caught again";
}

}  // namespace
