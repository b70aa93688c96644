// Character rig and animator: states by name, no replays, step events at foot plants,
// poses visible in the same frame, one switch that hides every part.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Stands in for the game's footstep script on the model object.
class StepCounter : public Component, public AnimationEventReceiver {
public:
    void OnStep() override {
        ++steps;
        times.push_back(Time::time());
        if (animator) legAngles.push_back(animator->pose()[RigJoint::LegL].euler.x);
        if (switchTo) animator->Play(switchTo);
    }
    int steps = 0;
    std::vector<double> times;
    std::vector<float> legAngles;
    Animator* animator = nullptr;
    const char* switchTo = nullptr;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        unit = GameObject::Create("Unit");
        model = CharacterRig::Build(CharacterLook::Hider(1), unit->transform());
        animator = model->GetComponent<Animator>();
        counter = model->AddComponent<StepCounter>();
        counter->animator = animator;
        eng.Step();  // first frame: no time passes
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    float WorldY(RigJoint j) { return model->GetComponent<CharacterRig>()->joint(j)->position().y; }

    Engine eng{EngineOptions{}};
    GameObject* unit = nullptr;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    StepCounter* counter = nullptr;
};

TEST_F(AnimatorTest, CharacterStatesByNameOnTwoLayers) {
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->layerCount(), 2);
    for (const char* s : {"Idle", "Walk", "Died", "WinHappy"}) EXPECT_TRUE(animator->HasState(0, s)) << s;
    EXPECT_TRUE(animator->HasState(1, "Died"));
    EXPECT_TRUE(animator->HasState(1, "WinHappy"));
    EXPECT_FALSE(animator->HasState(1, "Walk"));
    EXPECT_FALSE(animator->HasState(0, "Run"));
    EXPECT_FALSE(animator->HasState(2, "Idle"));
    EXPECT_EQ(animator->currentState(0), "Idle");
    EXPECT_EQ(animator->boundJointCount(), kRigJointCount);

    animator->Play("Swim");  // unknown: ignored
    animator->Play("Walk", 5);
    EXPECT_EQ(animator->currentState(0), "Idle");
}

TEST_F(AnimatorTest, PlayingTheSameStateAgainDoesNotRestartIt) {
    animator->Play("Walk");
    Steps(12);
    const float before = animator->normalizedTime(0);
    EXPECT_NEAR(before, 12.0f / 60.0f / CharacterClips::kWalkCycle, 1e-3f);
    animator->Play("Walk");
    EXPECT_EQ(animator->normalizedTime(0), before);
    animator->Play("Idle");
    EXPECT_EQ(animator->currentState(0), "Idle");
    EXPECT_EQ(animator->normalizedTime(0), 0.0f);
    animator->Play("Walk");
    EXPECT_EQ(animator->normalizedTime(0), 0.0f);
    Steps(3);
    animator->Play("Walk", 0, 0.0f);  // an explicit time restarts it
    EXPECT_EQ(animator->normalizedTime(0), 0.0f);
}

TEST_F(AnimatorTest, WalkRaisesTwoStepsPerCycleAsEachFootLands) {
    animator->Play("Walk");
    const double start = Time::time();
    Steps(60);                     // one second: 1 / 0.6 cycles
    ASSERT_EQ(counter->steps, 3);  // at 0.15, 0.45 and 0.75 s
    EXPECT_NEAR(counter->times[0] - start, 0.15, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(counter->times[1] - start, 0.45, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(counter->times[2] - start, 0.75, 1.0 / 60.0 + 1e-6);
    // The events sit where a leg reaches its furthest swing (the foot plant), alternating.
    for (std::size_t i = 0; i < counter->legAngles.size(); ++i)
        EXPECT_GT(std::fabs(counter->legAngles[i]), 30.0f) << "step " << i;
    EXPECT_LT(counter->legAngles[0] * counter->legAngles[1], 0.0f);

    Steps(24);  // 1.4 s in total: steps at 1.05 and 1.35 s too
    EXPECT_EQ(counter->steps, 5);

    // A long frame raises every step it covers; idling raises none.
    animator->Update(1.2f);
    EXPECT_EQ(counter->steps, 9);
    animator->Play("Idle");
    Steps(120);
    EXPECT_EQ(counter->steps, 9);
}

TEST_F(AnimatorTest, AStepHandlerMaySwitchTheState) {
    counter->switchTo = "Died";
    animator->Play("Walk");
    Steps(30);
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(animator->currentState(0), "Died");
}

TEST_F(AnimatorTest, ZeroStepPosesTheNewStateInTheSameFrame) {
    const float standingHips = WorldY(RigJoint::Hips);
    animator->Play("Died");
    animator->Play("Died", 1);
    animator->Update(0.0f);
    // Caught: sitting on the floor, bent over, head hanging, eyes drooping.
    EXPECT_LT(WorldY(RigJoint::Hips), standingHips * 0.3f);
    EXPECT_GT(animator->pose()[RigJoint::Head].euler.x, 20.0f);
    EXPECT_LT(animator->pose()[RigJoint::LegL].euler.x, -70.0f);
    EXPECT_LT(animator->pose()[RigJoint::EyeL].scale.y, 0.7f);

    animator->Play("WinHappy");
    animator->Play("WinHappy", 1);
    animator->Update(0.0f);
    // Arms straight up: the hands are above the head joint.
    auto* rig = model->GetComponent<CharacterRig>();
    const float headY = rig->joint(RigJoint::Head)->position().y;
    for (RigJoint arm : {RigJoint::ArmL, RigJoint::ArmR}) {
        const glm::vec3 hand = rig->joint(arm)->TransformPoint({0.0f, -0.36f, 0.0f});
        EXPECT_GT(hand.y, headY) << RigJointName(arm);
    }
    // And it jumps: the hips leave the ground during the cycle.
    float highest = 0.0f;
    for (int i = 0; i < 48; ++i) {
        eng.Step();
        highest = std::max(highest, WorldY(RigJoint::Hips));
    }
    EXPECT_GT(highest, standingHips + 0.3f);
}

TEST_F(AnimatorTest, SkinRendererHidesEveryPartAndAddsOutlinesToBodyParts) {
    auto* rig = model->GetComponent<CharacterRig>();
    SkinnedMeshRenderer* skin = rig->skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(model->transform()->GetChild(0)->gameObject(), skin->gameObject());  // the model's first child
    std::vector<MeshRenderer*> parts;
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>())
        if (r != skin) parts.push_back(r);
    ASSERT_GE(parts.size(), 10u);
    EXPECT_EQ(skin->parts().size(), parts.size());
    // Code that only knows mesh renderers finds the skin on the model's first child.
    EXPECT_EQ(model->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>(), skin);

    skin->SetEnabled(false);
    for (MeshRenderer* r : parts) EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(skin->gameObject()->GetComponent<BlobShadow>()->enabled());
    skin->SetEnabled(true);
    for (MeshRenderer* r : parts) EXPECT_TRUE(r->enabled());
    // Hidden while the model is inactive (a swapped-out skin): still hidden when it comes back.
    model->SetActive(false);
    skin->SetEnabled(false);
    model->SetActive(true);
    for (MeshRenderer* r : parts) EXPECT_FALSE(r->enabled());
    skin->SetEnabled(true);

    const MaterialPtr surface = skin->sharedMaterial();
    ASSERT_NE(surface, nullptr);
    const MaterialPtr outline = Material::Outline(ColorRGB(0xFFFFFF));
    skin->SetSharedMaterials({surface, outline});
    int outlined = 0, details = 0;
    for (MeshRenderer* r : parts) {
        if (r->sharedMaterials().size() == 2) {
            EXPECT_EQ(r->sharedMaterials()[1], outline);
            ++outlined;
        } else {
            ++details;
        }
    }
    EXPECT_GE(outlined, 8);
    EXPECT_GE(details, 4);  // eyes and pupils stay clean
    skin->SetSharedMaterials({surface});
    for (MeshRenderer* r : parts) EXPECT_EQ(r->sharedMaterials().size(), 1u);

    // Through a plain MeshRenderer: outlines and tint reach the parts by the frame's end.
    MeshRenderer* plain = skin;
    plain->SetSharedMaterials({plain->sharedMaterial(), outline});
    plain->tint = Color(1.0f, 0.5f, 0.5f, 1.0f);
    eng.Step();
    for (MeshRenderer* r : parts) {
        EXPECT_EQ(r->tint, plain->tint);
        if (!r->gameObject()->CompareTag("RigDetail")) {
            EXPECT_EQ(r->sharedMaterials().size(), 2u);
        }
    }
}

TEST_F(AnimatorTest, AnInactiveModelDoesNotAnimateAndEveryLookBuilds) {
    animator->Play("Walk");
    model->SetActive(false);  // a replaced skin stays as an inactive child
    Steps(60);
    EXPECT_EQ(counter->steps, 0);
    for (int i = 0; i < 8; ++i) {
        for (GameObject* m :
             {CharacterRig::Build(CharacterLook::Hider(i)), CharacterRig::Build(CharacterLook::Seeker(i))}) {
            EXPECT_EQ(m->GetComponent<Animator>()->boundJointCount(), kRigJointCount);
            EXPECT_NE(m->GetComponent<CharacterRig>()->skin(), nullptr);
        }
    }
}

}  // namespace
