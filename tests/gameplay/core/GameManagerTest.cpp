/*
 * Runs a real GameManager against small unit objects and checks its bookkeeping as units are
 * created, caught, freed and disposed of. SetUp wires the manager into an injection context,
 * builds four units and subscribes to the manager's two unit signals, so a test can compare both
 * the manager's state and the recorded event strings. The tests then walk the manager through its
 * life: CreateEnemy or CreatePlayer registers a unit, Kill and Rescue move it out of play and
 * back, and Dispose resets everything for another game. Sounds go to a recording device, which
 * lets a test count clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/FxSoundTable.h"
#include "meta/SkinData.h"

using Game::GameManager;
using Game::UnitView;

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty. It is used later to count the clips played.
        audio = device.get();
        engine::AudioDevice::SetDefault(std::move(device));
        engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        view = engine::GameObject::Create("GameStart")->AddComponent<GameView>();
        manager = std::make_shared<GameManager>();
        context.Install({manager, std::make_shared<Injection::Injector>(&context),
                         std::make_shared<Game::Config::GameConfig>(), std::make_shared<SkinData>(), view,
                         std::make_shared<Game::Core::Timer>()});
        // Fills the injected fields of the installed objects, so it comes after the whole Install
        // list and before the first call on the manager.
        context.ApplyInstall();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Unit" + std::to_string(i));
            auto* unit = go->AddComponent<UnitView>();
            // The unit gets its bubble by hand because the catch and free test reads the bubble's
            // objects directly.
            unit->BubbleController = Game::BubbleController::Build(*go);
            units.push_back(unit);
        }
        // Both handlers write into one list, so a test sees the order of kills and rescues as well
        // as their number.
        manager->UNIT_KILLED +=
            [this](UnitView* u) { events.push_back("killed " + u->gameObject()->name()); };
        manager->UNIT_RESCUED +=
            [this](UnitView* u) { events.push_back("rescued " + u->gameObject()->name()); };
    }
    void TearDown() override { engine::AudioDevice::SetDefault(nullptr); }

    // Declared first, so it is built before the other members and destroyed after them. The view
    // and unit pointers below are not owned by the fixture.
    engine::Engine eng{engine::EngineOptions{}};
    engine::RecordingAudioDevice* audio = nullptr;
    Injection::Context context;
    GameView* view = nullptr;
    std::shared_ptr<GameManager> manager;
    std::vector<UnitView*> units;
    std::vector<std::string> events;
};

// Follows one hider through capture and release, with two others present so that a wrong count or
// a wrong list position would show.
TEST_F(GameManagerTest, CatchingAndFreeingAnAiHiderKeepsTheBooks) {
    manager->CreateEnemy(units[1], true, true);
    manager->CreateEnemy(units[2], true, true);
    manager->CreateEnemy(units[3], true, true);
    ASSERT_EQ(manager->EnemiesCount(), 3);
    // With true as the second argument the unit lands on the Victim layer, which the layer check
    // after Kill relies on as its starting point.
    EXPECT_EQ(units[2]->gameObject()->layer(), engine::LayerMask::Victim);
    int caughtSignals = 0;
    units[2]->OnGettingCaught += [&] { ++caughtSignals; };

    manager->Kill(units[2]);
    EXPECT_EQ(events, (std::vector<std::string>{"killed Unit2"}));
    EXPECT_TRUE(units[2]->IsCaught());
    EXPECT_EQ(caughtSignals, 1);
    EXPECT_TRUE(units[2]->IsDied());
    EXPECT_EQ(units[2]->gameObject()->layer(), engine::LayerMask::Default)
        << "a caught unit is no longer a hider";
    EXPECT_TRUE(units[2]->BubbleController->_sadBubble->activeInHierarchy());
    // Kill takes the unit out of the enemy list: 3 created, 1 caught, 2 left.
    EXPECT_EQ(manager->EnemiesCount(), 2);
    EXPECT_EQ(audio->CountOf(FxSoundTable::Name(FxSoundClip::Capture)), 1);

    units[2]->SetIsVissible(false);  // hidden hiders stay hidden once freed
    manager->Rescue(units[2]);
    EXPECT_EQ(events.back(), "rescued Unit2");
    EXPECT_FALSE(units[2]->IsCaught());
    EXPECT_FALSE(units[2]->IsVissible());
    EXPECT_FALSE(units[2]->BubbleController->_mainHolder->activeSelf());
    // An ASSERT, because back() on an empty list in the next line would be undefined.
    ASSERT_EQ(manager->EnemiesCount(), 3);
    // Unit2 was created second of three but is now last, so Rescue appends it and does not restore
    // its old position.
    EXPECT_EQ(manager->Enemies().back()->View(), units[2]) << "a new controller at the end of the list";
    EXPECT_EQ(caughtSignals, 1) << "being freed raises no caught signal";
}

// Separates two cases that both leave a unit uncaught: a shield makes Kill return quietly with no
// event and no change to the list, while a unit without a controller makes it throw.
TEST_F(GameManagerTest, ShieldedUnitsAndStrangersAreHandledApart) {
    manager->CreateEnemy(units[1], true, true);
    units[1]->isShielded = true;
    manager->Kill(units[1]);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(units[1]->IsCaught());
    EXPECT_EQ(manager->EnemiesCount(), 1);

    // A try block is used instead of EXPECT_THROW so that the message can be checked for the name
    // of the offending unit.
    try {
        manager->Kill(units[3]);
        FAIL() << "Unit3 has no controller";
    } catch (const Game::GameRuleError& e) {
        EXPECT_NE(std::string(e.what()).find("Unit3"), std::string::npos) << e.what();
    }
}

// The same Kill call is made twice on the player, first with no PlayerKill listener and then with
// one, to show that the listener decides whether it is allowed.
TEST_F(GameManagerTest, PlayerEventsNeedTheirHandler) {
    manager->CreatePlayer(units[1], true);
    EXPECT_EQ(units[1]->gameObject()->name(), "Player");
    EXPECT_THROW(manager->Kill(units[1]), Game::GameRuleError)
        << "only the hide game lets the player be caught";

    // Clears the caught flag so that the second Kill starts from an uncaught unit, whatever the
    // failed call left behind.
    units[1]->SetIsCaught(false);
    std::vector<UnitView*> kills, rescues;
    manager->PlayerKill += [&](UnitView* u) { kills.push_back(u); };
    manager->PlayerRescued += [&](UnitView* u) { rescues.push_back(u); };
    manager->Kill(units[1]);
    EXPECT_EQ(kills, std::vector<UnitView*>{units[1]});
    EXPECT_TRUE(units[1]->IsDied());
    // Read before Rescue, which replaces the controller that Player() returns.
    auto* caughtController = manager->Player();
    manager->Rescue(units[1]);
    EXPECT_EQ(rescues, std::vector<UnitView*>{units[1]});
    EXPECT_NE(manager->Player(), caughtController) << "a freed player gets a new controller";
    EXPECT_FALSE(units[1]->IsDied());
}

// Contrasts the two clean-up calls: DisposeEntity leaves the enemies, the player and the end flag
// as they were, while Dispose clears them all, including the seeker.
TEST_F(GameManagerTest, DisposeReadiesTheManagerForTheNextGame) {
    manager->CreateEnemy(units[0], false, true);
    manager->CreateEnemy(units[3], false, true);
    EXPECT_EQ(manager->Seeker->View(), units[0]) << "the first seeker stays the seeker";
    manager->CreatePlayer(units[1], true);
    manager->isGameEnd = true;

    manager->DisposeEntity();
    EXPECT_EQ(manager->EnemiesCount(), 2);
    EXPECT_NE(manager->Player(), nullptr);
    EXPECT_TRUE(manager->isGameEnd);

    manager->Dispose();
    EXPECT_EQ(manager->EnemiesCount(), 0);
    EXPECT_EQ(manager->Player(), nullptr);
    EXPECT_EQ(manager->Seeker, nullptr);
    EXPECT_FALSE(manager->isGameEnd);
    // Unit3 was the second seeker of the first game and was passed over. It can take the role now
    // only because Dispose set Seeker to null; a stale pointer would have kept Unit0.
    manager->CreateEnemy(units[3], false, true);
    EXPECT_EQ(manager->Seeker->View(), units[3]) << "the second game has its own seeker";
}
