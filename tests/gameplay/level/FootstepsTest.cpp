// Wet feet, the footprint trail and its pool, and what seekers hear of puddles.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "LivingWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/level/HearStepsManager.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/level/StepView.h"
#include "gameplay/units/UnitView.h"

namespace {

using Game::FootstepView;
using Game::StepView;

// Follows one walker that starts inside a puddle and checks its wet feet, the prints it lays, and
// the sounds sent out. SetUp builds the puddle, the walker and the level and binds the hearing
// manager; tests then choose the walker's role and give it a destination. Prints come from a pool
// and return to it after fading, so Laid reads those on the floor now, while Record, called every
// frame, gathers all that were ever laid. The tests also check the links between prints, and that
// handles to prints become empty once these are gone.
class Footsteps : public LivingWorld {
protected:
    void SetUp() override {
        LivingWorld::SetUp();
        engine::GameObject* puddle = engine::GameObject::Create("Puddle");
        puddle->SetTag("Puddle");
        puddle->SetLayer(engine::LayerMask::Puddle);
        auto* box = puddle->AddComponent<engine::BoxCollider>();
        // A trigger reports the overlap without blocking, so the walker can stand in the puddle
        // and leave it. The box covers x and z from -1 to 1 and heights from 0 to 0.3.
        box->SetTrigger(true);
        box->SetCenter({0.0f, 0.15f, 0.0f});
        box->SetSize({2.0f, 0.3f, 2.0f});
        // The walker has to exist before MakeLevel, which copies the list of units into the level.
        walker = AddUnit("Walker", {0.0f, 0.0f, 0.0f});
        MakeLevel();
        Bind(std::make_shared<Game::HearStepsManager>(false), level);
        manager->UNIT_SOUND += [this](glm::vec3 p) { noises.push_back(p); };
        feet = walker->GetComponent<FootstepView>();
        // A known speed lets the tests turn times into distances: 3 units a second for 5 s is 15
        // units.
        walker->MeshAgent->SetSpeed(3.0f);
    }
    // Every print laid so far, by serial, with where it lies.
    void Record() {
        // A pooled print may be laid again, so the object alone does not identify it; the pair
        // with its serial does. emplace ignores a key already present, so repeated calls keep the
        // first position.
        for (StepView* step : Laid()) seen.emplace(std::make_pair(step, step->Serial()), step->CurrentPos());
    }
    std::vector<StepView*> Laid() const {
        std::vector<StepView*> out;
        // The content transform is shared with other pools, so children without a StepView are
        // passed over, as are prints that are not laid.
        for (engine::Transform* child : view->StepsEffectPool->Content()->children())
            if (auto* step = child->gameObject()->GetComponent<StepView>(); step && step->IsLaid()) out.push_back(step);
        return out;
    }

    Game::UnitView* walker = nullptr;
    FootstepView* feet = nullptr;
    std::vector<glm::vec3> noises;
    std::map<std::pair<StepView*, std::uint32_t>, glm::vec3> seen;
};

// One row of the role test: hider and silent set up the walker, and the remaining fields say
// whether the feet get wet, how many sounds are heard and whether prints appear.
struct Feet {
    const char* name;
    bool hider;
    bool silent;
    // expected
    bool wet;
    int sounds;
    bool prints;
};

class PuddleRoles : public Footsteps, public testing::WithParamInterface<Feet> {};

TEST_P(PuddleRoles, OnlyAHiderWithoutTheSilentFeetGetsWetSplashesAndLeavesATrail) {
    const Feet c = GetParam();
    walker->SetIsVictim(c.hider);
    if (c.silent) feet->RemoveFootStep();
    Seconds(0.5);  // standing in the puddle
    EXPECT_EQ(feet->isWetFeet, c.wet);
    // A walker without the footstep effect is not even recorded as being on the puddle, although
    // it stands in it; a seeker is recorded but stays dry.
    EXPECT_EQ(feet->IsOnPuddle(), !c.silent);
    EXPECT_EQ(static_cast<int>(noises.size()), c.sounds);
    EXPECT_TRUE(Laid().empty()) << "standing still lays no print";
    EXPECT_EQ(feet->CurrentFootStep(), c.wet ? feet->wetFootStep : feet->dryFootStep);

    // The walk of 18 units takes about 6 s at 3 units a second. The loop runs for 8 s, long enough
    // for the feet to dry, as the last checks expect.
    walker->MeshAgent->SetDestination({18.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // Recording once at the end would miss prints that had already faded, so it is done after
        // each frame.
        Frames(1);
        Record();
    }
    EXPECT_EQ(!seen.empty(), c.prints);
    EXPECT_EQ(static_cast<int>(noises.size()), c.sounds) << "only entering the puddle is heard";
    EXPECT_FALSE(feet->isWetFeet);
    EXPECT_EQ(feet->CurrentFootStep(), feet->dryFootStep);
}

// The second and third rows each change one input of the first, so the role and the silent feet
// are tested apart.
INSTANTIATE_TEST_SUITE_P(Roles, PuddleRoles,
                         testing::Values(Feet{"Hider", true, false, true, 1, true},
                                         Feet{"Seeker", false, false, false, 0, false},
                                         Feet{"SilentHider", true, true, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Footsteps, WalkingOutOfAPuddleLaysAPrintEveryStepForFiveSeconds) {
    walker->SetIsVictim(true);
    Seconds(0.2);
    walker->MeshAgent->SetDestination({19.0f, 0.0f, 0.0f});
    float leftPuddleAt = -1.0f;
    double leftTime = 0.0;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Frames(1);
        Record();
        // Takes the first frame off the puddle and no later one. The value -1 can mean "not yet"
        // because the walk goes towards +x.
        if (leftPuddleAt < 0.0f && !feet->IsOnPuddle()) {
            leftPuddleAt = walker->transform()->position().x;
            leftTime = engine::Time::time();
        }
    }
    ASSERT_GT(leftPuddleAt, 0.0f);
    std::vector<float> xs;
    for (const auto& [key, pos] : seen) xs.push_back(pos.x);
    // The map is ordered by object address and serial, not by place, so the positions must be
    // sorted before gaps are measured.
    std::sort(xs.begin(), xs.end());
    ASSERT_GE(xs.size(), 8u);
    float last = 0.0f;  // the feet got wet at the puddle's centre
    for (float x : xs) {
        // A print is laid in the first frame after the step distance has been passed. A frame
        // covers about 0.05 units at this speed, so gaps run slightly over the distance, and 0.15
        // leaves some slack.
        EXPECT_GT(x - last, FootstepView::kStepDistance);
        EXPECT_LT(x - last, FootstepView::kStepDistance + 0.15f);
        last = x;
    }
    // Wet for 5 s after leaving the puddle at 3 units per second.
    const float wetEnd = leftPuddleAt + 3.0f * 5.0f;
    EXPECT_LT(xs.back(), wetEnd + 0.2f);
    EXPECT_GT(xs.back(), wetEnd - FootstepView::kStepDistance - 0.2f);
    // Makes sure the run went on past the 5 s of wetness; otherwise the end of the trail would
    // prove nothing.
    EXPECT_GT(engine::Time::time() - leftTime, 5.5);
}

TEST_F(Footsteps, ATrailLinksOldToNewFadesAndGivesItsPrintsBackToThePool) {
    walker->SetIsVictim(true);
    Frames(1);
    feet->OnEternalWet();
    walker->MeshAgent->SetDestination({7.0f, 0.0f, 0.0f});
    Seconds(1.5);  // 4.5 units: three prints
    ASSERT_GE(feet->_lstStep.size(), 2u);
    // A copy is needed because catching the walker empties the live list, while these prints are
    // still examined afterwards.
    const std::vector<StepView*> trail = feet->_lstStep;  // newest first
    // Index 0 is the newest print, so each link goes from i to i - 1, and the newest has nothing
    // to lead to.
    for (std::size_t i = 1; i < trail.size(); ++i) {
        EXPECT_EQ(trail[i]->NextStep.get(), trail[i - 1]) << "older print " << i << " leads to the newer one";
        EXPECT_TRUE(trail[i]->CheckSameStep(*trail[0]));
        EXPECT_GT(trail[i]->Age(), trail[i - 1]->Age());
    }
    EXPECT_FALSE(trail[0]->NextStep);
    EXPECT_EQ(trail[0]->spriteRenderer->color.r, 1.0f);  // the see-all power's red
    EXPECT_EQ(trail[0]->spriteRenderer->color.g, 0.0f);

    // Caught: the trail is forgotten at once, the prints keep fading on the floor.
    walker->SetIsCaught(true);
    EXPECT_TRUE(feet->_lstStep.empty());
    EXPECT_FALSE(feet->isWetFeet);
    StepView* oldest = trail.back();
    // The handle is compared with the raw pointer's print later: the pooled object lives on, but
    // the handle must read as empty once its print has faded.
    const Game::StepRef held(oldest);
    while (oldest->Age() < 1.5f) Frames(1);
    EXPECT_NEAR(oldest->spriteRenderer->color.a, 0.5f, 0.05f) << "half way through the fade";
    Seconds(2.0);
    EXPECT_TRUE(Laid().empty());
    EXPECT_FALSE(held) << "a faded print reads as gone";
    EXPECT_EQ(view->StepsEffectPool->CountInstances(), 0);
    // The faded prints are free in the pool and not destroyed, so a later trail can reuse them.
    EXPECT_GE(view->StepsEffectPool->CountFree(), static_cast<int>(trail.size()));

    // Prints taken again from the pool are new prints: the old handle stays empty.
    walker->SetIsCaught(false);
    feet->OnEternalWet();
    walker->MeshAgent->SetDestination({-7.0f, 0.0f, 0.0f});
    // This second trail may reuse the very object behind the old handle. The handle must stay
    // empty even so, or it would point at a print of another trail.
    Seconds(1.5);
    EXPECT_FALSE(feet->_lstStep.empty());
    EXPECT_FALSE(held);
}

TEST_F(Footsteps, UnbindingTheLevelTakesEveryPrintOffTheFloor) {
    walker->SetIsVictim(true);
    feet->OnEternalWet();
    walker->MeshAgent->SetDestination({7.0f, 0.0f, 0.0f});
    Seconds(1.0);
    ASSERT_FALSE(Laid().empty());
    // Unbinding early leaves the view and the walker alive, so the results can be checked. The
    // fixture's TearDown unbinds again afterwards, so the call has to bear being repeated.
    TearDownBindings();
    EXPECT_TRUE(Laid().empty());
    EXPECT_TRUE(feet->_lstStep.empty());
    EXPECT_EQ(view->StepsEffectPool->CountInstances(), 0);
}

}  // namespace
