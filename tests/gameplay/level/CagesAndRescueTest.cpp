// Cages over caught characters, releases by touch with their reward, noise and cooldown, and
// the floating coin label of the player's rescues.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LivingWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/CageView.h"
#include "gameplay/level/CagesManager.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/level/RescueUnitsManager.h"
#include "gameplay/ui/BonusGoldFX.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

namespace {

using Game::UnitView;

// Plays out catches and releases in a small world with one hider to be caught and a set of
// helpers, checking when the cage opens, who is paid and whether the player's floating label
// appears. Start adds the units, makes the level, binds the cage and rescue managers and then
// subscribes to the manager's events, whose handlers fill rescued, paid, noises and byPlayer. A
// test catches the hider with Kill, brings the helpers into touch and steps frames before it reads
// those lists. The caged hider is added first, and MoveRescuersIn relies on that order.
class Rescue : public LivingWorld {
protected:
    void SetUp() override {
        LivingWorld::SetUp();
        // Preferences are global, so they are wiped on both sides of a test; otherwise values
        // saved by one case could reach the next.
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        LivingWorld::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }
    // A caught hider at the origin and free hiders standing against it (their agents off, so
    // they stay exactly where they are put).
    void Start(const std::vector<std::string>& rescuers, const std::string& mode = "Hide") {
        // The play mode is set before the level and the managers exist, so it is already in place
        // when they bind.
        UserData::SetCurrentPlayMode(mode);
        caged = AddUnit("Caged", {0.0f, 0.0f, 0.0f});
        for (std::size_t i = 0; i < rescuers.size(); ++i) {
            // Even indexes stand at x = 0.75 and odd ones at -0.75, so a third helper would share
            // the first one's spot. At z = 2 they are about 2.1 from the hider, out of touch.
            const float x = i % 2 == 0 ? 0.75f : -0.75f;
            UnitView* u = AddUnit(rescuers[i], {x, 0.0f, 2.0f});
            u->MeshAgent->SetEnabled(false);
        }
        // MakeLevel copies the list of units, so every unit has to be added before this call.
        MakeLevel();
        cages = Bind(std::make_shared<Game::CagesManager>(), view);
        Bind(std::make_shared<Game::RescueUnitsManager>(), level);
        for (UnitView* u : units) manager->CreateEnemy(u, true, true);
        // The time is kept with the name so that a test can measure the gap between two releases.
        manager->UNIT_RESCUED += [this](UnitView* u) { rescued.push_back({u->gameObject()->name(), Now()}); };
        manager->COINS_COLLECTED += [this](UnitView* u, int v) { paid.push_back({u->gameObject()->name(), v}); };
        manager->UNIT_SOUND += [this](glm::vec3 p) { noises.push_back(p); };
        manager->UNIT_RESCUED_BY_PLAYER += [this](UnitView* u) { byPlayer.push_back(u->gameObject()->name()); };
        // The clock starts at 0, and so does every character's last release: the reload
        // first has to pass once.
        Seconds(3.0);
    }
    void MoveRescuersIn() {
        // Index 0 is the caged hider and stays put. The others keep x = ±0.75 and lose their z,
        // which leaves 0.75 between centres; two capsules of radius 0.4 touch below 0.8.
        for (std::size_t i = 1; i < units.size(); ++i) {
            glm::vec3 p = units[i]->transform()->position();
            units[i]->transform()->SetPosition({p.x, 0.0f, 0.0f});
        }
    }
    float Now() const { return timer->Time(); }

    UnitView* caged = nullptr;
    Game::CagesManager* cages = nullptr;
    struct Event {
        std::string who;
        float at;
    };
    std::vector<Event> rescued;
    std::vector<std::pair<std::string, int>> paid;
    std::vector<glm::vec3> noises;
    std::vector<std::string> byPlayer;
};

TEST_F(Rescue, TwoRescuersTouchingFreeTheCagedHiderOnceAndTheFirstIsPaid) {
    Start({"Left", "Right"});
    manager->Kill(caged);
    Game::CageView* cage = cages->CageOf(caged);
    ASSERT_NE(cage, nullptr);
    // The cage hangs under the caught character's transform, so it is found through CageOf and not
    // at a fixed place in the scene.
    EXPECT_EQ(cage->transform()->parent(), caged->transform());
    EXPECT_TRUE(cage->gameObject()->activeInHierarchy());
    Seconds(0.5);
    EXPECT_TRUE(rescued.empty()) << "nobody touches the cage yet";

    MoveRescuersIn();
    // Two frames in a row contain exactly one odd frame, so one check runs whatever the frame
    // count was before.
    Frames(2);  // the release check runs on odd frames only
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_FALSE(caged->IsCaught());
    EXPECT_FALSE(caged->IsDied());
    ASSERT_EQ(paid.size(), 1u);
    // Both helpers touch the cage in the same check, yet one payment of 10 is made, to the helper
    // that was added first.
    EXPECT_EQ(paid[0], (std::pair<std::string, int>{"Left", 10}));
    ASSERT_EQ(noises.size(), 1u);
    EXPECT_FLOAT_EQ(noises[0].x, 0.0f);
    EXPECT_TRUE(byPlayer.empty());
    EXPECT_EQ(cages->CageOf(caged), nullptr);
    // The pointer can still be read after the release because the pool switches the cage off and
    // keeps it.
    EXPECT_FALSE(cage->gameObject()->activeSelf()) << "the cage went back to its pool";
    EXPECT_EQ(manager->EnemiesCount(), 3) << "the freed hider is in play again";

    // The helpers still stand against the freed hider; a further second must bring neither a
    // second release nor a second payment.
    Seconds(1.0);
    EXPECT_EQ(rescued.size(), 1u);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(Rescue, ACharacterCaughtAgainSoonAfterItsReleaseWaitsOutTheReload) {
    Start({"Helper"});
    // The helper is in place before the catch, so the release time depends on the check and the
    // reload, not on walking.
    MoveRescuersIn();
    manager->Kill(caged);
    Frames(2);
    ASSERT_EQ(rescued.size(), 1u);
    const float releasedAt = rescued[0].at;

    Seconds(1.0);
    manager->Kill(caged);
    // The loop stops 0.05 s short of the 3 s reload, so a frame that lands near the limit cannot
    // fail it. Each frame before that must find the hider still caught.
    while (Now() < releasedAt + 2.95f) {
        Frames(1);
        ASSERT_TRUE(caged->IsCaught()) << "released again at " << Now() - releasedAt << " s";
    }
    Seconds(0.2);
    ASSERT_EQ(rescued.size(), 2u);
    EXPECT_GE(rescued[1].at - releasedAt, 3.0f);
    // The upper bound leaves room for the release check, which may come a frame late because it
    // skips even frames.
    EXPECT_LT(rescued[1].at - releasedAt, 3.1f);
    EXPECT_EQ(paid.size(), 2u);
}

TEST_F(Rescue, NoReleaseOnceTheGameHasEnded) {
    Start({"Player"});
    manager->Kill(caged);
    // The flag goes up after the catch and before the helper arrives, so the cage is already shut
    // when the touch begins.
    manager->isGameEnd = true;  // the end tick has seen the last catch
    MoveRescuersIn();
    Seconds(1.0);
    EXPECT_TRUE(rescued.empty()) << "the cage behind the end screen stays shut";
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(byPlayer.empty());
    EXPECT_TRUE(caged->IsCaught());
    // Nothing but the flag changes here. The release within two frames shows that the flag had
    // held the cage shut, not the distance or the reload.
    manager->isGameEnd = false;  // until the end tick, a release still counts
    Frames(2);
    EXPECT_EQ(rescued.size(), 1u);
}

// One row of the label test: name becomes the test's suffix, mode and rescuer go to Start, and
// label says whether the player's event and the floating label are expected.
struct LabelCase {
    const char* name;
    const char* mode;
    const char* rescuer;
    bool label;
};

class RescueLabels : public Rescue, public testing::WithParamInterface<LabelCase> {};

TEST_P(RescueLabels, OnlyThePlayersRescueInHideModeShowsTheLabelOfTen) {
    const LabelCase c = GetParam();
    Start({c.rescuer}, c.mode);
    MoveRescuersIn();
    manager->Kill(caged);
    Frames(2);
    // The rescue itself must happen in every row, so a missing label cannot be explained by a
    // missing release.
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(byPlayer.size(), c.label ? 1u : 0u);
    EXPECT_EQ(view->BonusGoldPool->CountInstances(), c.label ? 1 : 0);
    if (!c.label) return;
    // The pools of the test world share one content transform, so the last child is the newest
    // object of any kind; the null check below confirms that it is a label.
    auto* label = view->BonusGoldPool->Content()->children().back()->gameObject()->GetComponent<Game::UI::BonusGoldFX>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->valueText->text(), "+10");
    EXPECT_NEAR(label->transform()->position().y, Game::CagesManager::kLabelHeight, 1e-4f);
    Seconds(0.5);
    EXPECT_GT(label->transform()->position().y, Game::CagesManager::kLabelHeight + 0.3f) << "it rises";
    // Together with the half second above this makes 1.1 s, just past the label's 1.05 s life.
    Seconds(0.6);
    EXPECT_EQ(view->BonusGoldPool->CountInstances(), 0) << "and goes back to its pool after 1.05 s";
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

// The second row changes the rescuer and the third the mode, so each of the two conditions is
// shown to be needed by itself.
INSTANTIATE_TEST_SUITE_P(Modes, RescueLabels,
                         testing::Values(LabelCase{"PlayerHiding", "Hide", "Player", true},
                                         LabelCase{"AiHiderHiding", "Hide", "Buddy", false},
                                         LabelCase{"Seeking", "Seek", "Player", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rescue, TwoLabelsSpawnedTogetherLiveApart) {
    Start({});
    // Both labels are requested with no frame between them, so the second must take its own
    // instance and not overwrite the text of the first.
    manager->CollectItemCoin(caged, 3);
    manager->ResueByPlayer(caged);
    EXPECT_EQ(view->BonusGoldPool->CountInstances(), 2);
    std::vector<std::string> texts;
    // The shared content may hold objects of other pools, hence the filter by component and active
    // state. Children come in spawn order, which gives +3 before +10.
    for (engine::Transform* child : view->BonusGoldPool->Content()->children())
        if (auto* fx = child->gameObject()->GetComponent<Game::UI::BonusGoldFX>(); fx && child->gameObject()->activeSelf())
            texts.push_back(fx->valueText->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"+3", "+10"}));
    Seconds(1.2);
    EXPECT_EQ(view->BonusGoldPool->CountInstances(), 0);
}

}  // namespace
