// The AI's tasks on real units in a small living level: hearing, fleeing and hiding, answering
// calls for help, following footprint trails, and stopping when caught or when the game ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "../level/LivingWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/ai/AITasks.h"
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/CallForHelp.h"
#include "gameplay/ai/ChaseFootStep.h"
#include "gameplay/ai/CheckAlive.h"
#include "gameplay/ai/CheckGameEnd.h"
#include "gameplay/ai/CheckSafeToRescue.h"
#include "gameplay/ai/GoToNoise.h"
#include "gameplay/ai/GoToRandomPosition.h"
#include "gameplay/ai/GoToSafePosition.h"
#include "gameplay/ai/GoToSavePlayer.h"
#include "gameplay/ai/LookAround.h"
#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/BehaviourTreeLoader.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/ai/bt/NodeRegistry.h"
#include "gameplay/ai/bt/RepeatNode.h"
#include "gameplay/ai/bt/RootNode.h"
#include "gameplay/ai/bt/SelectorNode.h"
#include "gameplay/ai/bt/SequencerNode.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/level/HearStepsManager.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/level/RescueUnitsManager.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/UnitView.h"

namespace {

using BehaviourTreeAI::BehaviourTree;
using BehaviourTreeAI::Node;
using Game::UnitView;
using NodeState = Node::NodeState;

// Root -> Repeat -> Selector over the given tasks, in order.
template <class... Tasks>
std::unique_ptr<BehaviourTree> Tree() {
    // An empty pack is allowed: the fold then adds nothing and leaves a bare Selector, which
    // RescueTree() fills by hand.
    auto tree = std::make_unique<BehaviourTree>();
    tree->RootNode = std::make_unique<BehaviourTreeAI::RootNode>();
    auto repeat = std::make_unique<BehaviourTreeAI::RepeatNode>();
    auto selector = std::make_unique<BehaviourTreeAI::SelectorNode>();
    (selector->Add(std::make_unique<Tasks>()), ...);
    repeat->Child = std::move(selector);
    tree->RootNode->Child = std::move(repeat);
    return tree;
}

// Looks in the tree held by the unit's own runner, not in the one handed to Agent(), so the State
// read belongs to that unit. Returns null when the tree has no such task; the callers dereference
// without checking, so ask only for tasks that were put in.
template <class T>
T* TaskOf(UnitView* unit) {
    T* found = nullptr;
    auto* runner = unit->gameObject()->GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    BehaviourTree::Traverse(runner->GetTree()->RootNode.get(), [&](Node& node) {
        // Traverse goes on after a match, so this guard is what keeps the first one.
        if (!found) found = dynamic_cast<T*>(&node);
    });
    return found;
}

// Tests on this fixture add their units first, then call MakeLevel(), and only then create enemies
// or agents, since both are built on the level's manager. Time passes only through Frames() and
// Seconds().
class Tasks : public LivingWorld {
protected:
    // The new controller is fetched from where the manager keeps it: a hider is the last entry of
    // Enemies(), the seeker has a field of its own. Read it right after creation, because the next
    // hider becomes the new back().
    std::shared_ptr<Game::Enemy::EnemyController> Enemy(UnitView* unit, bool isVictim) {
        manager->CreateEnemy(unit, isVictim, true);
        return isVictim ? manager->Enemies().back() : manager->Seeker;
    }
    // Creates the enemy as well, so a unit given an agent here must not also go through Enemy().
    // One tree may serve several units, as the tests with many hiders do.
    std::shared_ptr<AgentBaseAI> Agent(UnitView* unit, bool isVictim, const BehaviourTree& tree) {
        auto agent = AgentBaseAI::SetUpUnit(Enemy(unit, isVictim), tree, level, config.get(), model.get(),
                                            manager.get());
        // Kept in order of creation: the call-for-help test pairs agents[i] with hiders[i].
        agents.push_back(agent);
        return agent;
    }
    std::vector<std::shared_ptr<AgentBaseAI>> agents;
};

// --- Hearing ---------------------------------------------------------------------------------

struct Hearing {
    const char* name;
    bool seeker;
    // Fired in this order, with no frame between them.
    std::vector<glm::vec3> noises;
    // The x and z of the expected noise. (0, 0) doubles as "nothing heard", so a noise exactly at
    // the origin cannot be told from silence.
    glm::vec2 remembered;
};

class NearestNoise : public Tasks, public testing::WithParamInterface<Hearing> {};

// The unit stands at x = 5, z = 5 and no frame runs, so every distance is measured from that one
// spot. A noise at x = 8, z = 5 is 3 away, one at x = 12 is 7 away, and one at x = 6 is 1 away.
TEST_P(NearestNoise, TheNoiseNearestTheSeekerWhenHeardIsRemembered) {
    const Hearing c = GetParam();
    UnitView* unit = AddUnit("Unit", {5.0f, 0.0f, 5.0f});
    MakeLevel();
    // The flag is turned round because Enemy() asks whether the unit is a victim, while the case
    // says whether it is the seeker.
    auto controller = Enemy(unit, !c.seeker);
    for (const glm::vec3& noise : c.noises) manager->FireSound(noise);
    EXPECT_FLOAT_EQ(controller->LastHearVictim.x, c.remembered.x);
    // The y of the remembered point is the world's z; height is dropped, so {8, 1, 5} is
    // remembered as (8, 5).
    EXPECT_FLOAT_EQ(controller->LastHearVictim.y, c.remembered.y);
}

// The tie has both noises 3 units off, at x = 8 and x = 2, so only a strictly nearer one may
// replace the first. In the sixth case the origin is about 7.1 away and the next noise about 14.1,
// yet the farther one is taken, because a remembered (0, 0) counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Noises, NearestNoise,
    testing::Values(Hearing{"First", true, {{8, 1, 5}}, {8, 5}},
                    Hearing{"FartherLaterIgnored", true, {{8, 0, 5}, {12, 0, 5}}, {8, 5}},
                    Hearing{"NearerLaterTaken", true, {{12, 0, 5}, {6, 0, 5}}, {6, 5}},
                    Hearing{"TieKeepsTheFirst", true, {{8, 0, 5}, {2, 0, 5}}, {8, 5}},
                    Hearing{"AtTheOriginIsNothing", true, {{0, 0, 0}}, {0, 0}},
                    Hearing{"AfterTheOriginAnyNoise", true, {{0, 0, 0}, {15, 0, 15}}, {15, 15}},
                    Hearing{"HidersKeepNone", false, {{8, 0, 5}}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tasks, TheSeekerWalksToTheNoiseAndForgetsIt) {
    UnitView* seeker = AddUnit("Seeker", {-8.0f, 0.0f, 0.0f});
    MakeLevel();
    auto tree = Tree<GoToNoise>();
    auto agent = Agent(seeker, false, *tree);
    Frames(5);
    EXPECT_EQ(TaskOf<GoToNoise>(seeker)->State, NodeState::Failure) << "nothing heard";
    manager->FireSound({6.0f, 0.0f, 3.0f});
    int frames = 0;
    // The remembered noise going back to zero is the sign that the seeker got there. The limit of
    // 600 frames, ten seconds, turns a seeker that never arrives into a failure instead of an
    // endless loop.
    while (agent->EnemyController->LastHearVictim != glm::vec2(0.0f) && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 600);
    EXPECT_NEAR(seeker->transform()->position().x, 6.0f, 0.25f);
    EXPECT_NEAR(seeker->transform()->position().z, 3.0f, 0.25f);
    EXPECT_EQ(TaskOf<GoToNoise>(seeker)->State, NodeState::Success);
    // Repeat starts the task again on the next frame, and with no noise left it fails as it did
    // before the first sound. In a larger Selector that failure lets the later tasks have their
    // turn.
    Frames(1);
    EXPECT_EQ(TaskOf<GoToNoise>(seeker)->State, NodeState::Failure) << "forgotten once reached";
}

// --- Fleeing and hiding ----------------------------------------------------------------------

TEST_F(Tasks, AHiderDrawsANewSpotWithinATenthOfASecondWhenTheSeekerComesNear) {
    UnitView* seeker = AddUnit("Seeker", {0.0f, 0.0f, 60.0f});  // off the floor: far from everything
    // With its agent off the seeker stays wherever SetPosition puts it, so the distance to the
    // spot is under the test's control.
    seeker->MeshAgent->SetEnabled(false);
    UnitView* hider = AddUnit("Hider", {0.0f, 0.0f, 0.0f});
    MakeLevel();
    auto tree = Tree<GoToSafePosition>();
    auto agent = Agent(hider, true, *tree);
    Frames(2);
    for (int round = 0; round < 4; ++round) {
        const glm::vec3 spot = agent->safePos;
        // A zero safePos means that no spot has been drawn, so the round would have nothing to
        // threaten.
        ASSERT_NE(spot, glm::vec3(0.0f));
        seeker->transform()->SetPosition(spot + glm::vec3(3.0f, 0.0f, 0.0f));
        int frames = 0;
        // Stops at 30 frames, so a hider that does not react fails the limit of 7 below rather
        // than hanging the test.
        while (agent->safePos == spot && frames < 30) {
            Frames(1);
            ++frames;
        }
        EXPECT_LE(frames, 7) << "round " << round;  // 0.1 s of timer and the frame that sees it
        // Half a second more lets the choice settle. What is checked is the spot the hider ends up
        // with, and the next round starts from it.
        Frames(30);
        EXPECT_GT(glm::distance(agent->safePos, seeker->transform()->position()), GoToSafePosition::kSeekerTooClose);
        EXPECT_NE(agent->safePos, spot);
    }
}

TEST_F(Tasks, AHiderThatReachesItsSpotHidesTwoSecondsBeforeTheTaskSucceeds) {
    UnitView* seeker = AddUnit("Seeker", {0.0f, 0.0f, 60.0f});
    seeker->MeshAgent->SetEnabled(false);
    UnitView* hider = AddUnit("Hider", {0.0f, 0.0f, 0.0f});
    MakeLevel();
    auto tree = Tree<GoToSafePosition>();
    auto agent = Agent(hider, true, *tree);
    Frames(1);
    auto* task = TaskOf<GoToSafePosition>(hider);
    // -1 means "not yet"; the two assertions after the loop turn an event that never came into a
    // failure.
    int arrivedAt = -1, succeededAt = -1;
    // Remembered now, because the task draws another spot after it succeeds and safePos would no
    // longer tell where the hider hid.
    glm::vec3 spot = agent->safePos;
    for (int frame = 0; frame < 60 * 20 && succeededAt < 0; ++frame) {
        Frames(1);
        if (arrivedAt < 0 && agent->Arrived(GoToSafePosition::kArrived)) arrivedAt = frame;
        if (task->State == NodeState::Success) succeededAt = frame;
        // The arrival frame itself is let off; the idle pose is required from the frame after it.
        if (arrivedAt >= 0 && frame > arrivedAt) {
            EXPECT_EQ(hider->GetAnimationType(), Game::AnimationType::Idle) << "hiding, not walking";
        }
    }
    ASSERT_GE(arrivedAt, 0);
    ASSERT_GE(succeededAt, 0);
    // Two seconds at 60 frames a second are 120 frames, with two frames of slack for where in a
    // frame the timer starts and ends.
    EXPECT_NEAR(succeededAt - arrivedAt, 120, 2);
    EXPECT_LT(glm::distance(hider->transform()->position(), spot), 0.5f);
    Frames(2);
    EXPECT_NE(agent->safePos, spot) << "the next spot";
}

TEST_F(Tasks, AnAIUnitLivesWithTheAgentsValuesAndGivesWayOnceCaught) {
    UnitView* hider = AddUnit("Hider", {0.0f, 0.0f, 0.0f});
    MakeLevel();
    Enemy(hider, true);
    engine::NavMeshAgent* agent = hider->MeshAgent;
    EXPECT_FLOAT_EQ(agent->speed(), 5.5f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), config->GetValue(Game::Config::GameParam::UnitRotateSpeed));
    EXPECT_FLOAT_EQ(agent->acceleration(), 10000.0f);
    EXPECT_EQ(agent->avoidancePriority(), 50);
    EXPECT_TRUE(hider->IsVissible());
    // Kill() is the capture: the unit stays in the level, caged, and can be brought back with
    // Rescue().
    manager->Kill(hider);
    EXPECT_EQ(agent->avoidancePriority(), 60) << "a caged unit gives way to the free";
}

// --- Calls for help --------------------------------------------------------------------------

TEST_F(Tasks, ACallForHelpIsAnsweredByAtMostOneHiderAndTheSameSeedGivesTheSameAnswer) {
    // Only AcceptRescue() is under test. No frame is run, so the trees given to the agents are
    // never ticked and the hiders stay where they were placed.
    UnitView* caged = AddUnit("Caged", {0.0f, 0.0f, 0.0f});
    std::vector<UnitView*> hiders;
    for (int i = 0; i < 5; ++i) hiders.push_back(AddUnit("Hider" + std::to_string(i), {2.0f * i - 4.0f, 0.0f, 3.0f}));
    MakeLevel();
    auto tree = Tree<GoToRandomPosition>();
    for (UnitView* h : hiders) Agent(h, true, *tree);
    // Offers the call to the hiders in turn and stops at the first that accepts, giving its index,
    // or -1 when all five refuse. Stopping there matters for the seed check too: a further
    // question could draw more random numbers.
    auto ask = [&]() {
        int accepted = -1;
        for (int i = 0; i < 5 && accepted < 0; ++i)
            if (agents[i]->AcceptRescue(caged)) accepted = i;
        return accepted;
    };
    std::vector<int> first, second;
    engine::Random::InitState(11);
    for (int call = 0; call < 40; ++call) {
        first.push_back(ask());
        // Every call must start with all hiders free, or a promise from the call before would
        // carry over into the next answer.
        for (auto& a : agents) a->rescueTarget = nullptr;
    }
    // Same seed, same starting state: the 40 answers must come out the same, one by one.
    engine::Random::InitState(11);
    for (int call = 0; call < 40; ++call) {
        second.push_back(ask());
        for (auto& a : agents) a->rescueTarget = nullptr;
    }
    EXPECT_EQ(first, second);
    // Each hider accepts about half the time, so all five refuse in 1/2^5 = 1/32 of the calls, or
    // 1.25 of 40, and the first one takes about 20. The limits of 8 and 10 are wide, so they check
    // the odds without resting on one lucky sequence.
    const int refusedByAll = static_cast<int>(std::count(first.begin(), first.end(), -1));
    const int byFirst = static_cast<int>(std::count(first.begin(), first.end(), 0));
    EXPECT_LT(refusedByAll, 8) << "1/32 of the calls";
    EXPECT_GT(byFirst, 10) << "half of the calls";

    // One answer: the bubble over that hider, the target remembered; its capture gives it up.
    engine::Random::InitState(3);
    const int who = ask();
    ASSERT_GE(who, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(agents[i]->rescueTarget, i == who ? caged : nullptr);
    EXPECT_TRUE(hiders[who]->BubbleController->_acceptRescueBubble->activeInHierarchy());
    // Raised by the test itself, so that the helper's capture has a promise to take back.
    caged->isBeingRescue = true;
    manager->Kill(hiders[who]);
    EXPECT_EQ(agents[who]->rescueTarget, nullptr);
    EXPECT_FALSE(caged->isBeingRescue) << "the caged unit may ask again";
}

// CheckAlive stands first in the Selector. While the hider is free it succeeds and the pass ends
// there; once the hider is caught it fails, and the Selector goes on to CallForHelp.
TEST_F(Tasks, ACagedHiderCallsOneSecondAfterEachCapture) {
    UnitView* seeker = AddUnit("Seeker", {0.0f, 0.0f, 60.0f});
    seeker->MeshAgent->SetEnabled(false);
    UnitView* hider = AddUnit("Hider", {0.0f, 0.0f, 0.0f});
    MakeLevel();
    // As in the shipped tree: the call is ticked only while the hider is not free.
    auto tree = Tree<CheckAlive, CallForHelp>();
    Agent(hider, true, *tree);
    engine::GameObject* call = hider->BubbleController->_rescueBubble;
    // Captures the hider and counts the frames until the help bubble shows. -1 means it did not
    // show within two seconds, which fails the comparison with 60 as well.
    auto firstCallAfterCapture = [&] {
        manager->Kill(hider);
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            if (call->activeSelf()) return frame;
        }
        return -1;
    };
    EXPECT_NEAR(firstCallAfterCapture(), 60, 2);
    // By the next capture the bubble must be hidden again, or the count would stop at frame 0 on
    // the old bubble. The long free spell then gives a stale timer every chance to show itself.
    Seconds(0.5);
    manager->Rescue(hider);
    Seconds(10.0);  // free: the tree does not reach the call
    EXPECT_NEAR(firstCallAfterCapture(), 60, 2) << "not at once on a timer left from the last capture";
}

TEST_F(Tasks, AHelperWalksToItsCagedTargetAndGivesUpOnceItIsFree) {
    UnitView* seeker = AddUnit("Seeker", {0.0f, 0.0f, 60.0f});
    seeker->MeshAgent->SetEnabled(false);
    UnitView* caged = AddUnit("Caged", {6.0f, 0.0f, 0.0f});
    UnitView* helper = AddUnit("Helper", {-6.0f, 0.0f, 0.0f});
    MakeLevel();
    // The caged unit needs a controller so that the manager can capture it, but no agent of its
    // own.
    Enemy(caged, true);
    auto tree = Tree<GoToSavePlayer>();
    auto agent = Agent(helper, true, *tree);
    Frames(2);
    EXPECT_EQ(TaskOf<GoToSavePlayer>(helper)->State, NodeState::Failure) << "nobody to save";
    manager->Kill(caged);
    // Set directly, because AcceptRescue() may refuse by chance.
    agent->rescueTarget = caged;
    // About 12 units, from x = -6 to x = 6. After a second of walking at least 2 of them must be
    // gone.
    const float before = glm::distance(helper->transform()->position(), caged->transform()->position());
    Seconds(1.0);
    EXPECT_EQ(TaskOf<GoToSavePlayer>(helper)->State, NodeState::Running);
    EXPECT_LT(glm::distance(helper->transform()->position(), caged->transform()->position()), before - 2.0f)
        << "on its way to the cage";
    // Freed by the manager and not by the helper, who is still on its way and has to notice by
    // itself that the target is free.
    manager->Rescue(caged);
    Frames(2);
    EXPECT_EQ(agent->rescueTarget, nullptr) << "a free target needs no help";
}

// --- Weighing a rescue ------------------------------------------------------------------------

// Root -> Repeat -> Selector -> Sequencer [CheckSafeToRescue, GoToSavePlayer]: the hider
// tree's way to a cage, without the hiding that follows a refusal.
std::unique_ptr<BehaviourTree> RescueTree() {
    auto tree = Tree<>();
    auto sequence = std::make_unique<BehaviourTreeAI::SequencerNode>();
    // The order is the rule: a Sequencer goes on to its next child only after the one before
    // succeeds, so a refusal here keeps the helper from setting off.
    sequence->Add(std::make_unique<CheckSafeToRescue>());
    sequence->Add(std::make_unique<GoToSavePlayer>());
    // These casts are unchecked and rely on Tree() building exactly Repeat over Selector. If that
    // shape changes, this still compiles and goes wrong when it runs.
    auto* repeat = static_cast<BehaviourTreeAI::RepeatNode*>(tree->RootNode->Child.get());
    static_cast<BehaviourTreeAI::SelectorNode*>(repeat->Child.get())->Add(std::move(sequence));
    return tree;
}

struct Guard {
    const char* name;
    glm::vec3 seeker;  // the cage stands at the origin
    // In degrees: 0 looks along +z, 90 along +x, 180 along -z. From z = 10 the cage at the origin
    // is therefore seen at 180.
    float seekerYaw;
    bool wall;         // a wall across the way between them, at z = 5
    // Whether the helper is expected to set off and free the caged hider.
    bool goes;
};

class RescueWeighing : public Tasks, public testing::WithParamInterface<Guard> {
protected:
    // A caged hider at the origin, a helper that has promised to free it 6 units west, the
    // seeker standing as the case says (still: its agent is off).
    void SetUpCase(const Guard& g) {
        seeker = AddUnit("Seeker", g.seeker);
        seeker->MeshAgent->SetEnabled(false);
        seeker->SetRotation(g.seekerYaw);
        caged = AddUnit("Caged", {0.0f, 0.0f, 0.0f});
        helper = AddUnit("Helper", {-6.0f, 0.0f, 0.0f});
        MakeLevel();
        if (g.wall) {
            engine::GameObject* wall = engine::GameObject::Create("Wall");
            // The wall covers x from -6 to 6, heights 0 to 2.5 and z from 4.85 to 5.15. It cuts
            // the seeker's line to the cage but leaves the helper's way along z = 0 open.
            wall->transform()->SetPosition({0.0f, 1.25f, 5.0f});
            wall->AddComponent<engine::BoxCollider>()->SetSize({12.0f, 2.5f, 0.3f});
        }
        // The cases that expect a rescue never call Rescue() themselves; this manager is bound so
        // that the helper's coming can open the cage.
        Bind(std::make_shared<Game::RescueUnitsManager>(), level);
        Enemy(caged, true);
        tree = RescueTree();
        agent = Agent(helper, true, *tree);
        // Only after Enemy() above, since the capture works on a unit the manager already knows.
        manager->Kill(caged);
        // The promise is made by hand, both target and flag, to leave out the chance in
        // AcceptRescue().
        agent->rescueTarget = caged;
        caged->isBeingRescue = true;
    }
    UnitView* seeker = nullptr;
    UnitView* caged = nullptr;
    UnitView* helper = nullptr;
    // A member and not a local of SetUpCase(), so the tree is still there while the test runs its
    // frames.
    std::unique_ptr<BehaviourTree> tree;
    std::shared_ptr<AgentBaseAI> agent;
};

TEST_P(RescueWeighing, AHiderGoesToTheCageOnlyWhileTheSeekerIsFarAndDoesNotLookAtIt) {
    const Guard& g = GetParam();
    SetUpCase(g);
    // A hider walks 5.5 units a second, so the 6 units to the cage take little more than one; four
    // seconds leave room for the rescue itself.
    Seconds(4.0);
    if (g.goes) {
        EXPECT_FALSE(caged->IsCaught()) << "freed";
        EXPECT_EQ(agent->rescueTarget, nullptr);
    } else {
        EXPECT_TRUE(caged->IsCaught()) << "nobody walks into the seeker's hands";
        // It started 6 units away; half a unit is allowed for small shifts.
        EXPECT_GT(glm::distance(helper->transform()->position(), caged->transform()->position()), 5.5f)
            << "the helper has not set off";
        EXPECT_EQ(agent->rescueTarget, caged) << "it keeps its promise";
    }
}

// Each row changes one thing. At 3 units the helper stays even though the seeker looks away, so
// nearness alone is enough to refuse. At 10 units the look decides: 180 refuses, 0 and 90 do not,
// and a wall between them cancels it. At 16 units even a look straight at the cage no longer
// counts.
INSTANTIATE_TEST_SUITE_P(
    Table, RescueWeighing,
    testing::Values(Guard{"SeekerBesideTheCageLookingAway", {3.0f, 0.0f, 0.0f}, 90.0f, false, false},
                    Guard{"SeekerFarLookingAtTheCage", {0.0f, 0.0f, 10.0f}, 180.0f, false, false},
                    Guard{"SeekerFarLookingAway", {0.0f, 0.0f, 10.0f}, 0.0f, false, true},
                    Guard{"SeekerFarLookingAtAWallBeforeTheCage", {0.0f, 0.0f, 10.0f}, 180.0f, true, true},
                    Guard{"SeekerFarLookingAcrossTheRoom", {0.0f, 0.0f, 10.0f}, 90.0f, false, true},
                    Guard{"SeekerBeyondSightLookingAtTheCage", {0.0f, 0.0f, 16.0f}, 180.0f, false, true}),
    [](const testing::TestParamInfo<Guard>& info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture: the case is handed over directly, and GetParam()
// must not be called here.
TEST_F(RescueWeighing, AHelperThatWaitedSetsOffWhenTheSeekerLeavesAndSaysSoAgain) {
    SetUpCase({"", {3.0f, 0.0f, 0.0f}, 90.0f, false, false});
    Seconds(2.0);
    ASSERT_TRUE(caged->IsCaught());
    // Waiting is silent: the bubble belongs to setting off, not to having promised.
    EXPECT_FALSE(helper->BubbleController->RoutineAcceptRescue.IsActive());
    seeker->transform()->SetPosition({14.0f, 0.0f, 0.0f});  // far, and still looking away
    // Nothing tells the helper that the seeker has left; its tree has to weigh the rescue again
    // within these frames.
    Frames(3);
    EXPECT_TRUE(helper->BubbleController->RoutineAcceptRescue.IsActive()) << "\"Coming!\" as it sets off";
    Seconds(3.0);
    EXPECT_FALSE(caged->IsCaught());
}

// --- The seeker opens its eyes ----------------------------------------------------------------

TEST_F(Tasks, TheSeekerLooksRoundOnceAtTheStartAndCatchesAStillHiderBehindIt) {
    UnitView* seeker = AddUnit("Seeker", {0.0f, 0.0f, 0.0f});
    // At rotation 0 the seeker looks along +z, so z = -3.5 is straight behind it.
    UnitView* hider = AddUnit("Hider", {0.0f, 0.0f, -3.5f});
    Game::UnitView::Build(*seeker->gameObject());  // its vision areas
    MakeLevel();
    // No agent for the hider: it has to stand still, so that only the seeker's turn can bring it
    // into view.
    Enemy(hider, true);
    auto tree = Tree<LookAround, GoToRandomPosition>();
    Agent(seeker, false, *tree);
    auto* look = TaskOf<LookAround>(seeker);
    Frames(2);
    EXPECT_FALSE(hider->IsCaught()) << "behind the seeker, out of its sight";
    EXPECT_EQ(look->State, NodeState::Running);
    EXPECT_TRUE(seeker->MeshAgent->isStopped()) << "it turns on the spot";
    // Starts at 2 because the two frames run above already belong to the turn.
    int frames = 2;
    while (!look->done && frames < 600) Frames(1), ++frames;
    // Turn divided by Speed is the length of the turn in seconds; 0.1 s of slack is six frames.
    EXPECT_NEAR(frames / 60.0, look->Turn / look->Speed, 0.1) << "a turn at its speed";
    EXPECT_TRUE(hider->IsCaught()) << "seen on the way round";
    // A whole turn; in the frame it ends the walk that follows may have turned it one step.
    EXPECT_NEAR(std::remainder(seeker->Rotation(), 360.0f), 0.0f, look->Speed / 60.0f + 1.0f) << "a whole turn";
    Frames(2);
    EXPECT_EQ(TaskOf<GoToRandomPosition>(seeker)->State, NodeState::Running) << "then it hunts";
    // The finished LookAround must keep failing, or as the Selector's first child it would hold
    // the seeker back from hunting.
    Seconds(1.0);
    EXPECT_EQ(look->State, NodeState::Failure) << "once a game";
}

// --- Trails ----------------------------------------------------------------------------------

class Trails : public Tasks {
protected:
    // The hiders get controllers but no agents: each test sends them along a path of its own. The
    // seeker gets its tree later, in the test, once there are prints on the floor.
    void SetUp() override {
        Tasks::SetUp();
        seeker = AddUnit("Seeker", {0.0f, 0.0f, -4.0f});
        runner = AddUnit("Runner", {-8.0f, 0.0f, 0.0f});
        caught = AddUnit("Caught", {8.0f, 0.0f, -2.0f});
        MakeLevel();
        Bind(std::make_shared<Game::HearStepsManager>(false), level);
        for (UnitView* hider : {runner, caught}) {
            Enemy(hider, true);
            // After Enemy(), which gives the unit a speed of 5.5; set earlier, this value would be
            // overwritten.
            hider->MeshAgent->SetSpeed(3.0f);
        }
    }
    UnitView* seeker = nullptr;
    UnitView* runner = nullptr;
    UnitView* caught = nullptr;
};

TEST_F(Trails, TheSeekerFollowsAFreshTrailMarkByMarkAndSkipsCaughtHiders) {
    // The caught hider's prints lie nearest the seeker but are never chosen.
    caught->GetComponent<Game::FootstepView>()->OnEternalWet();
    // At 3 units a second it gets to about x = 5 in the second before its capture, some 5.4 units
    // from the seeker.
    caught->MeshAgent->SetDestination({2.0f, 0.0f, -2.0f});
    Seconds(1.0);
    manager->Kill(caught);
    runner->GetComponent<Game::FootstepView>()->OnEternalWet();
    // The way is 20 units long, nearly seven seconds, so the runner is still walking when the five
    // seconds of chase are over.
    runner->MeshAgent->SetDestination({12.0f, 0.0f, 0.0f});
    // The runner is now near x = -6.2, about 7.4 units from the seeker. The caught hider's prints
    // are closer, so a choice by distance alone would take the wrong trail.
    Seconds(0.6);

    auto tree = Tree<ChaseFootStep>();
    Agent(seeker, false, *tree);
    auto* chase = TaskOf<ChaseFootStep>(seeker);
    std::vector<Game::StepView*> visited;
    Game::StepView* following = nullptr;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        Game::StepView* now = chase->currentChaseStep.get();
        if (now && now != following) {
            ASSERT_EQ(now->GetFootstepView()->GetUnitView(), runner) << "a caught hider's print was chosen";
            // The link is compared only while the old mark still lies on the floor; one that has
            // been taken up says nothing reliable about what follows it.
            if (following && following->IsLaid()) {
                EXPECT_EQ(following->NextStep.get(), now) << "not the next mark";
            }
            visited.push_back(now);
        }
        // Stored even when null, so after a gap the next mark counts as a new start and is not
        // compared with the one before the gap.
        following = now;
    }
    EXPECT_GE(visited.size(), 4u) << "followed the trail mark by mark";
    EXPECT_LT(glm::distance(seeker->transform()->position(), runner->transform()->position()), 3.0f);
}

TEST_F(Trails, ATrailOfACaughtHiderAloneGivesNothingToFollow) {
    caught->GetComponent<Game::FootstepView>()->OnEternalWet();
    caught->MeshAgent->SetDestination({2.0f, 0.0f, -2.0f});
    Seconds(1.0);
    manager->Kill(caught);
    auto tree = Tree<ChaseFootStep>();
    Agent(seeker, false, *tree);
    // Checked on every frame, since a single look at the end could miss a trail picked up for a
    // moment.
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        EXPECT_EQ(TaskOf<ChaseFootStep>(seeker)->State, NodeState::Failure);
    }
}

// --- Stopping --------------------------------------------------------------------------------

TEST_F(Tasks, WhenTheGameEndsEveryUnitStopsAtOnce) {
    UnitView* seeker = AddUnit("Seeker", {0.0f, 0.0f, -6.0f});
    for (int i = 0; i < 3; ++i) AddUnit("Hider" + std::to_string(i), {4.0f * i - 4.0f, 0.0f, 4.0f});
    MakeLevel();
    auto tree = Tree<CheckGameEnd, GoToRandomPosition>();
    // Index 0 is the seeker, which was added first; it gets its agent below with the other role.
    for (std::size_t i = 1; i < units.size(); ++i) Agent(units[i], true, *tree);
    Agent(seeker, false, *tree);
    Seconds(0.5);
    // All must be walking before the end, or standing still afterwards would prove nothing.
    for (UnitView* u : units) ASSERT_GT(glm::length(u->MeshAgent->velocity()), 1.0f) << u->gameObject()->name();
    manager->isGameEnd = true;
    // One frame is enough because CheckGameEnd is the first child and is asked again on each pass,
    // even while the walk after it is running.
    Frames(1);
    std::vector<glm::vec3> at;
    for (UnitView* u : units) {
        EXPECT_TRUE(u->MeshAgent->isStopped()) << u->gameObject()->name();
        at.push_back(u->transform()->position());
    }
    // A second later nobody has drifted, so the stop holds and is not undone by the walking task.
    Seconds(1.0);
    for (std::size_t i = 0; i < units.size(); ++i)
        EXPECT_LT(glm::distance(units[i]->transform()->position(), at[i]), 0.1f) << units[i]->gameObject()->name();
}

TEST_F(Tasks, ACaughtHiderKeepsItsCaughtPoseWhileItsTreeRunsOn) {
    UnitView* hider = AddUnit("Hider", {0.0f, 0.0f, 0.0f});
    MakeLevel();
    // Built by hand because Tree() makes a Selector, which would go on to GoToSafePosition just
    // when CheckAlive fails. In a Sequencer that failure ends the pass, so nothing sets the caught
    // hider walking again.
    auto tree = std::make_unique<BehaviourTree>();
    tree->RootNode = std::make_unique<BehaviourTreeAI::RootNode>();
    auto repeat = std::make_unique<BehaviourTreeAI::RepeatNode>();
    auto sequence = std::make_unique<BehaviourTreeAI::SequencerNode>();
    sequence->Add(std::make_unique<CheckAlive>());
    sequence->Add(std::make_unique<GoToSafePosition>());
    repeat->Child = std::move(sequence);
    tree->RootNode->Child = std::move(repeat);
    auto agent = Agent(hider, true, *tree);
    Seconds(0.3);
    ASSERT_NE(agent->safePos, glm::vec3(0.0f));
    manager->Kill(hider);
    // Counts the bad frames, so one that flickers out of the pose is caught and reported once.
    int notDied = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        notDied += hider->GetAnimationType() == Game::AnimationType::Died ? 0 : 1;
    }
    EXPECT_EQ(notDied, 0);
    EXPECT_EQ(TaskOf<CheckAlive>(hider)->State, NodeState::Failure);
    EXPECT_TRUE(hider->MeshAgent->isStopped());
    // The capture also clears the drawn spot, back to the zero that stands for "none".
    EXPECT_EQ(agent->safePos, glm::vec3(0.0f));
}

TEST(ShippedTrees, LoadWithTheGameTasks) {
    BehaviourTreeAI::NodeRegistry registry;
    // The loader finds the tasks through the registry, so they have to be registered before any
    // tree is loaded.
    AITasks::Register(registry);
    const auto assets = std::filesystem::path(HS_SOURCE_DIR) / "assets";
    for (const char* name : {"HiderTree", "SeekerTree"})
        EXPECT_NO_THROW(BehaviourTreeAI::BehaviourTreeLoader::Load(name, assets, registry)) << name;
}

TEST(ShippedTrees, AHiderWeighsTheSeekerBeforeItGoesToACageAndTheSeekerLooksRoundFirst) {
    BehaviourTreeAI::NodeRegistry registry;
    AITasks::Register(registry);
    const auto assets = std::filesystem::path(HS_SOURCE_DIR) / "assets";
    auto hider = BehaviourTreeAI::BehaviourTreeLoader::Load("HiderTree", assets, registry);
    // The two counts work together: one GoToSavePlayer in the whole tree, and one with
    // CheckSafeToRescue right before it in a Sequencer, leave no unguarded way to a cage. A
    // second, unguarded one would make rescues 2.
    int guarded = 0, rescues = 0;
    BehaviourTree::Traverse(hider->RootNode.get(), [&](Node& node) {
        rescues += dynamic_cast<GoToSavePlayer*>(&node) != nullptr;
        auto* sequence = dynamic_cast<BehaviourTreeAI::SequencerNode*>(&node);
        if (!sequence) return;
        // Starts at 1 because each child is compared with the one before it.
        for (std::size_t i = 1; i < sequence->Children.size(); ++i)
            guarded += dynamic_cast<GoToSavePlayer*>(sequence->Children[i].get()) &&
                       dynamic_cast<CheckSafeToRescue*>(sequence->Children[i - 1].get());
    });
    EXPECT_EQ(rescues, 1);
    EXPECT_EQ(guarded, 1) << "the way to a cage passes the weighing first";

    auto seeker = BehaviourTreeAI::BehaviourTreeLoader::Load("SeekerTree", assets, registry);
    // Holds only these two kinds, in the order Traverse meets them, so the comparison also proves
    // that each occurs exactly once.
    std::vector<std::string> order;
    BehaviourTree::Traverse(seeker->RootNode.get(), [&](Node& node) {
        if (dynamic_cast<LookAround*>(&node)) order.push_back("LookAround");
        if (dynamic_cast<GoToNoise*>(&node)) order.push_back("GoToNoise");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"LookAround", "GoToNoise"})) << "it looks round before anything else";
}

}  // namespace
