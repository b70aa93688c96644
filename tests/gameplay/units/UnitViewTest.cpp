// A character's view on the virtual clock with real rigs, colliders and vision areas: role and
// layer, caught and released, visibility, shield timing, skins and their animation memory,
// step sounds and the call for help.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "gameplay/ai/bt/AgentAI.h"
#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/ai/bt/RootNode.h"
#include "gameplay/ai/bt/WaitNode.h"
#include "gameplay/level/CircleRadarView.h"
#include "gameplay/level/RadarView.h"
#include "gameplay/units/FaceToCamera.h"
#include "gameplay/units/IFootsteps.h"
#include "gameplay/units/IRescueAgent.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/FxSoundTable.h"
#include "meta/SkinData.h"

using Game::UnitView;

namespace {

// Counts what the unit view tells the footsteps; reports a puddle when asked to.
class FakeFootsteps : public engine::Component, public Game::IFootsteps {
public:
    // Counts calls and not changes, so repeated writes of the same caught value can be told apart.
    int caughtCalls = 0;
    bool puddle = false;
    // Stays null unless a test sets it. The step sound test does, so that the footsteps lead back
    // to their unit.
    UnitView* unit = nullptr;
    void OnCaught() override { ++caughtCalls; }
    UnitView* GetUnitView() const override { return unit; }
    bool IsOnPuddle() const override { return puddle; }
};

// A hider's agent that answers a call for help as told.
class FakeRescuer : public BehaviourTreeAI::AgentAI, public Game::IRescueAgent {
public:
    bool dead = false, accepts = true;
    // Rises in AcceptRescue alone. An agent passed over for being dead or out of reach therefore
    // stays at 0.
    int asked = 0;
    bool IsUnitDead() const override { return dead; }
    bool AcceptRescue(UnitView*) override {
        ++asked;
        return accepts;
    }
};

// A tree that keeps running: enough for a unit to count as an AI unit.
const BehaviourTreeAI::BehaviourTree& RunningTree() {
    // One tree is shared by the runners in these tests. It is built on the first call and lives
    // until the program ends, so the reference that is returned stays valid. Its wait of 1000
    // seconds outlasts every test here, and the tree never finishes.
    static BehaviourTreeAI::BehaviourTree tree;
    if (!tree.RootNode) {
        tree.RootNode = std::make_unique<BehaviourTreeAI::RootNode>();
        auto wait = std::make_unique<BehaviourTreeAI::WaitNode>();
        wait->Duration = 1000.0f;
        tree.RootNode->Child = std::move(wait);
    }
    return tree;
}

// Unlike the player's tests, these need no manager, context or gameplay timer: a unit with a skin
// and plain engine frames are enough.
class UnitViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        // The raw pointer is taken before ownership moves to the audio system. It is valid until
        // TearDown replaces the device.
        audio = device.get();
        engine::AudioDevice::SetDefault(std::move(device));
        engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        for (int look = 0; look < 2; ++look) {
            // The builder runs later, when a skin asks for its model, so it captures look by
            // value. A reference to the loop variable would be dead by then.
            engine::Prefabs::Register("Skin/TestHide" + std::to_string(look), [look](engine::Transform* parent) {
                return engine::CharacterRig::Build(engine::CharacterLook::Hider(look), parent,
                                                   "Model_TestHide" + std::to_string(look));
            });
        }
        hideSkin.MeshObject = "Skin/TestHide0";
        otherSkin.MeshObject = "Skin/TestHide1";
        // The seeker's skin uses the same model as otherSkin. The two differ in type only.
        seekSkin.Type = SkinType::Seek;
        seekSkin.MeshObject = "Skin/TestHide1";
    }
    void TearDown() override {
        // Tweens, prefabs and the default device are reached through static calls and not through
        // the engine member. The shield test, for one, ends with a shield still running, so they
        // are reset here for the next test.
        engine::Tween::KillAll();
        engine::Prefabs::Clear();
        engine::AudioDevice::SetDefault(nullptr);
    }

    // A character as the levels make it (capsule, the unit's builder) with a skin.
    UnitView* Unit(const std::string& name, glm::vec3 feet) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(feet);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        UnitView* unit = UnitView::Build(*go);
        unit->SetSkin(hideSkin);
        return unit;
    }
    // The 0.5 rounds to the nearest frame. A difference such as 10.9 - 5.0 may come out slightly
    // below 5.9, and plain truncation could then run 353 frames instead of 354.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60.0 + 0.5); i < n; ++i) eng.Step();
    }
    // Reads the object's own switch, whatever the state of its parents.
    static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }

    engine::Engine eng{engine::EngineOptions{}};
    engine::RecordingAudioDevice* audio = nullptr;
    SkinItem hideSkin, otherSkin, seekSkin;
};

TEST_F(UnitViewTest, RoleSetsTheLayerAndTheVision) {
    UnitView* unit = Unit("Unit", {0, 0, 0});
    // The third pass goes back to hider, so both directions of the switch are covered: the areas
    // must be hidden again after they were shown.
    for (bool hider : {true, false, true}) {
        unit->SetIsVictim(hider);
        EXPECT_EQ(unit->IsVictim(), hider);
        EXPECT_EQ(unit->gameObject()->layer(), hider ? engine::LayerMask::Victim : engine::LayerMask::Default);
        EXPECT_EQ(Shown(unit->_radar), !hider);
        EXPECT_EQ(Shown(unit->_circleRadar), !hider);
    }
}

TEST_F(UnitViewTest, OnlyASeekerSeesAHider) {
    UnitView* watcher = Unit("Watcher", {0, 0, 0});
    UnitView* hider = Unit("Hider", {0, 0, 3});
    hider->SetIsVictim(true);
    // A hider with its areas switched on by hand still sees nobody.
    watcher->SetIsVictim(true);
    // Being a hider switches the areas off, and that alone would explain an empty result. With
    // them on by hand, the result has to come from the role.
    watcher->_radar->gameObject()->SetActive(true);
    watcher->_circleRadar->gameObject()->SetActive(true);
    Seconds(0.1);
    EXPECT_EQ(watcher->GetSeenVictim(), nullptr);
    watcher->SetIsVictim(false);
    // Six frames give the vision areas time to find the hider.
    Seconds(0.1);
    ASSERT_NE(watcher->GetSeenVictim(), nullptr);
    EXPECT_EQ(watcher->GetSeenVictim()->gameObject(), hider->gameObject());
    // Once caught, the hider is on "Default" and no longer seen.
    hider->Die();
    // No frame runs between the catch and this check, so the answer must reflect the hider's
    // present state and not what the areas found last.
    EXPECT_EQ(watcher->GetSeenVictim(), nullptr);
}

TEST_F(UnitViewTest, CaughtRaisesOnlyOnBecomingCaughtAndAlwaysTellsTheFootsteps) {
    UnitView* unit = Unit("Unit", {0, 0, 0});
    auto* feet = unit->gameObject()->AddComponent<FakeFootsteps>();
    int raised = 0;
    unit->OnGettingCaught += [&raised] { ++raised; };
    struct Step {
        bool write;
        int raised, caughtCalls;
    };
    // Starting from not caught, the event is raised on a change from false to true: writes 2 and
    // 5. The footsteps hear of all five writes, including the first, which changes nothing.
    const Step steps[] = {{false, 0, 1}, {true, 1, 2}, {true, 1, 3}, {false, 1, 4}, {true, 2, 5}};
    for (const Step& s : steps) {
        unit->SetIsCaught(s.write);
        EXPECT_EQ(unit->IsCaught(), s.write);
        EXPECT_EQ(raised, s.raised);
        EXPECT_EQ(feet->caughtCalls, s.caughtCalls);
    }
}

TEST_F(UnitViewTest, InvisibleUnitIsDrawnAgainWhenItDies) {
    UnitView* unit = Unit("Unit", {0, 0, 0});
    unit->SetIsVictim(true);
    unit->SetIsVissible(false);
    engine::MeshRenderer* body = unit->_meshRenderer;
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->enabled());
    unit->Die();
    // Dying turns the renderer back on but leaves the visibility flag false, so after a death the
    // flag no longer tells whether the body is drawn.
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(unit->IsVissible());
    EXPECT_TRUE(unit->IsDied());
    EXPECT_FALSE(unit->IsVictim());
    EXPECT_EQ(unit->gameObject()->layer(), engine::LayerMask::Default);
    // Giving up the hider role normally shows the vision areas. A dead unit has lost that role
    // too, so Die must hide them itself.
    EXPECT_FALSE(Shown(unit->_radar));
    EXPECT_FALSE(Shown(unit->_circleRadar));
}

TEST_F(UnitViewTest, AnimationRequestsPlayOnceAndSurviveASkinChange) {
    UnitView* unit = Unit("Unit", {0, 0, 0});
    engine::Animator* first = unit->GetAnimator();
    ASSERT_NE(first, nullptr);
    unit->Walk();
    EXPECT_EQ(first->currentState(0), "Walk");
    // A second request of the same animation is not played again.
    first->Play("Idle");
    // The animator was put on Idle without the unit knowing. The unit still remembers Walk and
    // drops the request, so the animator stays where it is.
    unit->Walk();
    EXPECT_EQ(first->currentState(0), "Idle");
    // Going through another animation changes the memory, so the next Walk is played.
    unit->Idle();
    unit->Walk();
    EXPECT_EQ(first->currentState(0), "Walk");

    // A new skin: the old model stays, inactive; the memory carries over, so the same request
    // does not play on the new model.
    engine::GameObject* oldModel = unit->SkinModel();
    unit->SetSkin(otherSkin);
    EXPECT_FALSE(oldModel->activeSelf());
    // The old model remains a child of the unit, so code that searches the children will still
    // come across it.
    EXPECT_EQ(oldModel->transform()->parent(), unit->transform());
    engine::Animator* second = unit->GetAnimator();
    ASSERT_NE(second, first);
    EXPECT_EQ(unit->SkinModel()->transform()->localPosition(), glm::vec3(0.0f));
    unit->Walk();
    // The last request was Walk, before the skin changed, so this one counts as a repeat and the
    // new animator keeps its starting state. A different request, as below, gets through.
    EXPECT_EQ(second->currentState(0), "Idle");
    unit->PlayWin();
    EXPECT_EQ(second->currentState(0), "WinHappy");
}

TEST_F(UnitViewTest, ShieldFadesFromElevenSecondsAndEndsAtFifteen) {
    UnitView* unit = Unit("Unit", {0, 0, 0});
    // The picture is on the first child of the shield object, not on the object itself.
    auto* sprite = unit->_shieldObj->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
    unit->ReceiveShield();
    Seconds(5.0);
    // A second shield within the first one's time starts its own timers.
    unit->ReceiveShield();
    struct Check {
        double at;  // seconds after the first pick-up
        bool shielded;
        float alphaMin, alphaMax;
    };
    // The fade runs from 11 to 15 seconds. At 10.9 it has not begun, at 13.0 it is halfway, near
    // 0.5, and at 14.9 an even fade would leave 0.1 / 4 = 0.025.
    const Check checks[] = {{10.9, true, 1.0f, 1.0f}, {13.0, true, 0.2f, 0.8f}, {14.9, true, 0.0f, 0.1f}};
    double now = 5.0;
    for (const Check& c : checks) {
        // The times in the table count from the first pick-up, so each step runs just the
        // difference to the previous one.
        Seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(unit->isShielded, c.shielded) << c.at;
        EXPECT_TRUE(unit->_shieldObj->activeSelf()) << c.at;
        EXPECT_GE(sprite->alpha(), c.alphaMin) << c.at;
        EXPECT_LE(sprite->alpha(), c.alphaMax) << c.at;
    }
    // The first pair ends the shield 15 s after the first pick-up.
    Seconds(15.2 - now);
    // The second shield has lasted only 10.2 seconds by now. Picking up another one does not
    // extend the first.
    EXPECT_FALSE(unit->isShielded);
    EXPECT_FALSE(unit->_shieldObj->activeSelf());
    // A shield picked up after that starts fully drawn.
    Seconds(6.0);
    // The time is now 21.2, past the second shield's own end at 5 + 15 = 20, so no timer left from
    // it can touch the new shield. The earlier fade left the sprite transparent, so the pick-up
    // must restore its alpha.
    unit->ReceiveShield();
    EXPECT_TRUE(unit->isShielded);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
}

TEST_F(UnitViewTest, CallForHelpAsksTheFirstFreeHiderAiInReach) {
    UnitView* caged = Unit("Caged", {0, 0, 0});
    caged->SetIsVictim(true);
    caged->GettingHelp();
    EXPECT_FALSE(caged->isBeingRescue) << "nobody in reach: the button can be pressed again";

    // Makes a hider run by an AI whose answers are fixed. The agent is shared with the runner, so
    // the test can go on reading its counter.
    auto helper = [&](const char* name, glm::vec3 at, bool dead, bool accepts) {
        UnitView* unit = Unit(name, at);
        unit->SetIsVictim(true);
        auto* runner = unit->gameObject()->AddComponent<BehaviourTreeAI::BehaviourTreeRunner>();
        auto agent = std::make_shared<FakeRescuer>();
        agent->dead = dead;
        agent->accepts = accepts;
        runner->SetUp(agent, RunningTree());
        return agent;
    };
    // Each of these three fails for a different reason: 8.6 is out of reach, the second is dead,
    // and the third is asked but declines. A refusal must leave the caged unit free to call again.
    auto far = helper("Far", {8.6f, 0, 0}, false, true);
    auto dead = helper("Dead", {2, 0, 0}, true, true);
    auto refuses = helper("Refuses", {3, 0, 0}, false, false);
    caged->GettingHelp();
    EXPECT_FALSE(caged->isBeingRescue);
    EXPECT_EQ(far->asked, 0);
    EXPECT_EQ(dead->asked, 0);
    EXPECT_EQ(refuses->asked, 1);

    auto accepts = helper("Accepts", {4, 0, 0}, false, true);
    auto later = helper("Later", {5, 0, 0}, false, true);
    caged->GettingHelp();
    EXPECT_TRUE(caged->isBeingRescue);
    // The search passes the one who refuses, stops at the first who accepts and does not get to
    // the one at 5.
    EXPECT_EQ(accepts->asked, 1);
    EXPECT_EQ(later->asked, 0);
    // While help is on its way, another call asks nobody.
    caged->GettingHelp();
    // Two calls reached the one who refuses, so a refusal is not remembered. The third call left
    // all counters as they were.
    EXPECT_EQ(refuses->asked, 2);
    EXPECT_EQ(accepts->asked, 1);
}

TEST_F(UnitViewTest, StepsSoundForThePlayersUnitOnly) {
    UnitView* player = Unit("Player", {0, 0, 0});
    UnitView* ai = Unit("Ai", {5, 0, 0});
    ai->SetSkin(seekSkin);
    auto* aiRunner = ai->gameObject()->AddComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    aiRunner->SetUp(std::make_shared<BehaviourTreeAI::AgentAI>(), RunningTree());
    // Having a runner is not enough here: the unit's own field is set as well, before IsAI is
    // checked.
    ai->BehaviourTreeRunner = aiRunner;
    for (UnitView* u : {player, ai}) {
        auto* feet = u->gameObject()->AddComponent<FakeFootsteps>();
        feet->unit = u;
    }
    EXPECT_TRUE(ai->IsAI());
    EXPECT_FALSE(player->IsAI());
    player->Walk();
    ai->Walk();
    Seconds(1.0);  // nearly two walk cycles: three or four steps each
    const int dry = audio->CountOf(FxSoundTable::Name(FxSoundClip::DryFootStep));
    EXPECT_GE(dry, 3);
    // Both units walk for the same second, so if the AI unit were heard too, there would be six to
    // eight sounds.
    EXPECT_LE(dry, 4) << "the AI unit made step sounds";
    EXPECT_EQ(audio->CountOf(FxSoundTable::Name(FxSoundClip::WetFootStep)), 0);
    // In a puddle the player's steps are wet.
    player->GetComponent<FakeFootsteps>()->puddle = true;
    Seconds(1.0);
    // The player has not stopped walking, so the kind of step is chosen at each step and not when
    // the walk starts. The wet count was 0 before this second.
    EXPECT_GE(audio->CountOf(FxSoundTable::Name(FxSoundClip::WetFootStep)), 3);
}

TEST_F(UnitViewTest, LabelsFaceTheViewerWhileEnabled) {
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    // The tag marks this camera as the main one, whose direction the label is to follow.
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 17, -12});
    cam->transform()->SetEulerAngles({55, 20, 0});
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->SetPosition({3, 2, 4});
    auto* face = label->AddComponent<FaceToCamera>();
    eng.Step();
    EXPECT_TRUE(face->isActive);
    // The label's forward is the exact opposite of the camera's, whatever the position of either.
    // It does not aim at the point where the camera is.
    EXPECT_NEAR(glm::distance(label->transform()->forward(), -cam->transform()->forward()), 0.0f, 1e-4f);
    // Disabled, it stays as it is while the camera turns.
    face->SetEnabled(false);
    EXPECT_FALSE(face->isActive);
    const glm::vec3 before = label->transform()->forward();
    cam->transform()->SetEulerAngles({40, -30, 0});
    eng.Step();
    // The comparison is exact: even a small turn would mean that the disabled component still ran.
    EXPECT_EQ(label->transform()->forward(), before);
}

}  // namespace
