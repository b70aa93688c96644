// The level view's choices when a level is created: the seeker's slot, which pickups this game
// offers (and that they follow the availability of rewarded ads), and the confetti stock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdShield.h"
#include "ads/AdSeeAll.h"
#include "ads/AdSpeed.h"
#include "ads/AdsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/level/ObjectSpawner.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

using Game::LevelView;

namespace {

// Builds small levels by hand and checks the choices the level view makes once its root is
// switched on. Level returns a view whose root is still inactive, so a test can add characters
// before it activates the root. Availability of ads is simulated by invoking the ads manager's
// static events. Tests that build several levels destroy each one and step a frame before the
// next, so that an old level does not answer those events too.
class LevelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }

    // A level root as the loader leaves it: inactive while the author's lists are filled.
    LevelView* Level(const std::string& mode, int speedPlaces) {
        UserData::SetCurrentPlayMode(mode);
        root = engine::GameObject::Create("Level");
        root->SetActive(false);
        auto* view = root->AddComponent<LevelView>();
        auto pickup = [&](auto* component) {
            // Placing the pickups under the root lets them go away with the level when the root is
            // destroyed.
            component->gameObject()->transform()->SetParent(root->transform(), false);
            return component;
        };
        for (int i = 0; i < speedPlaces; ++i)
            view->AdSpeeds.push_back(pickup(engine::GameObject::Create("Speed")->AddComponent<AdSpeed>()));
        view->adsHiderPower.push_back(pickup(engine::GameObject::Create("Shield")->AddComponent<AdShield>()));
        view->adsSeekerPower.push_back(pickup(engine::GameObject::Create("SeeAll")->AddComponent<AdSeeAll>()));
        return view;
    }
    static int Shown(const auto& list) {
        int n = 0;
        // Adds each object's own active flag as 0 or 1. The state of its parents does not count.
        for (auto* p : list) n += p->gameObject()->activeSelf();
        return n;
    }

    engine::Engine eng{engine::EngineOptions{}};
    engine::GameObject* root = nullptr;
};

TEST_F(LevelViewTest, PickupsOfTheModeFollowAdAvailabilityAndOneSpeedPickupIsOffered) {
    for (const char* mode : {"Hide", "Seek"}) {
        SCOPED_TRACE(mode);
        const bool seek = std::string(mode) == "Seek";
        LevelView* view = Level(mode, 3);
        root->SetActive(true);
        // Nothing reports an ad yet: every pickup is hidden.
        EXPECT_EQ(Shown(view->AdSpeeds), 0);
        EXPECT_EQ(Shown(view->adsHiderPower) + Shown(view->adsSeekerPower), 0);
        // An ad becomes available: the mode's pickups and exactly one speed pickup appear.
        AdsManager::OnRewardAdsLoaded.Invoke();
        EXPECT_EQ(Shown(view->AdSpeeds), 1);
        EXPECT_EQ(Shown(view->adsHiderPower), seek ? 0 : 1);
        EXPECT_EQ(Shown(view->adsSeekerPower), seek ? 1 : 0);
        AdsManager::OnRewardAdsNotLoaded.Invoke();
        EXPECT_EQ(Shown(view->AdSpeeds) + Shown(view->adsHiderPower) + Shown(view->adsSeekerPower), 0);
        // Hiding must not be final: after the ads come back, again just one speed pickup appears,
        // not all three.
        AdsManager::OnRewardAdsLoaded.Invoke();
        EXPECT_EQ(Shown(view->AdSpeeds), 1);
        engine::Object::Destroy(root);
        eng.Step();
    }
}

TEST_F(LevelViewTest, EverySpeedPlaceCanBeTheOne) {
    std::vector<int> chosen(3, 0);
    // The choice varies from level to level, so it is sampled. If the three places are equally
    // likely, one given place is missed in 40 levels with a chance of (2/3)^40, about 1 in 10
    // million.
    for (int i = 0; i < 40; ++i) {
        LevelView* view = Level("Hide", 3);
        root->SetActive(true);
        AdsManager::OnRewardAdsLoaded.Invoke();
        for (int k = 0; k < 3; ++k) chosen[k] += view->AdSpeeds[k]->gameObject()->activeSelf();
        engine::Object::Destroy(root);
        eng.Step();
    }
    EXPECT_EQ(chosen[0] + chosen[1] + chosen[2], 40);
    for (int k = 0; k < 3; ++k) EXPECT_GT(chosen[k], 0) << k;
}

// The characters are deliberately not created in order of distance, so slot 0 can only be right if
// the view has picked it.
TEST_F(LevelViewTest, SeekerSlotIsTheCharacterNearestTheOrigin) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> at;
        int first;  // index in creation order of the character expected at Units[0]
    };
    const Case cases[] = {
        {"seeker listed last", {{5, 0, 5}, {-4, 0, 1}, {0.5f, 0, 0.5f}}, 2},
        {"two equally near: the first listed wins", {{6, 0, 0}, {0, 0, 2}, {2, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelView* view = Level("Hide", 1);
        std::vector<Game::UnitView*> made;
        for (const glm::vec3& p : c.at) {
            engine::GameObject* go = engine::GameObject::Create("Unit", root->transform());
            go->transform()->SetPosition(p);
            made.push_back(go->AddComponent<Game::UnitView>());
        }
        root->SetActive(true);
        eng.Step();
        // The test never fills Units itself; the view has to collect the characters from under its
        // root.
        ASSERT_EQ(view->Units.size(), c.at.size());
        EXPECT_EQ(view->Units[0], made[static_cast<std::size_t>(c.first)]);
        EXPECT_EQ(view->Seeker(), view->Units[0]);
        engine::Object::Destroy(root);
        eng.Step();
    }
}

TEST_F(LevelViewTest, ConfettiComesFromTheStockOfSixThenFresh) {
    int made = 0;
    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<ObjectSpawner>();
    // Replaces the effect with an empty object and counts each creation, which tells stocked
    // pieces from fresh ones.
    spawner->fx_confettie = [&made](engine::Transform* parent) {
        ++made;
        return engine::GameObject::Create("Confetti", parent);
    };
    eng.Step();
    // The whole stock is made by the first frame, before anyone asks for confetti.
    EXPECT_EQ(made, 6);
    EXPECT_EQ(ObjectSpawner::Instance(), spawner);
    std::vector<engine::GameObject*> got;
    for (int i = 0; i < 6; ++i) got.push_back(spawner->SpawnConfetty());
    EXPECT_EQ(made, 6);
    for (auto* c : got) EXPECT_TRUE(c->activeSelf());
    // None of the six has been given back, so the seventh has to be created on demand.
    engine::GameObject* seventh = spawner->SpawnConfetty();
    EXPECT_EQ(made, 7);
    EXPECT_TRUE(seventh->activeSelf());
    // Handing out a piece already in use would also give an active object, so the seventh is
    // compared with all six.
    for (auto* c : got) EXPECT_NE(c, seventh);
}

}  // namespace
