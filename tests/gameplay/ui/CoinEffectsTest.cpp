// The win panel's coin burst: one icon per marker, flying into the counter, and the callback
// once everything has landed and gone.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "meta/MoneyUIEffectCoordinator.h"

namespace {


// Wires a coin coordinator by hand to a canvas with a button, a holder, a counter and a centre
// rectangle, then steps the engine frame by frame and checks what has happened by when. Markers go
// in first, one step lets the coordinator turn them into offsets, and SpawnMoney follows. `made`
// counts icons as they are created, while Flying() counts those still active in the holder.
class CoinBurst : public testing::Test {
protected:
    void SetUp() override {
        engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("Win", 0);
        root = engine::UIFactory::Root(canvas);
        button = engine::UIFactory::Place(engine::CreateUIObject("Claim", root), {0.5f, 0.3f}, {0, 0}, {300, 100});
        holder = engine::UIFactory::Stretch(engine::CreateUIObject("Flying", root));
        counter = engine::UIFactory::Place(engine::CreateUIObject("Money", root), {0.8f, 0.9f}, {0, 0}, {200, 80});
        coordinator = engine::GameObject::Create("Coins", root->transform())->AddComponent<MoneyUIEffectCoordinator>();
        coordinator->m_mainRect = engine::UIFactory::Place(engine::CreateUIObject("Centre", root), {0.5f, 0.5f},
                                                           {0, 0}, {10, 10});
        coordinator->m_moneyHolder = holder;
        coordinator->m_moneyTarget = counter;
        // The lambda captures the fixture, so `made` counts each icon asked for, whatever parent
        // it is given.
        coordinator->m_moneyUIPreb = [this](engine::Transform* parent) {
            engine::RectTransform* icon = engine::CreateUIObject("Coin", nullptr);
            icon->transform()->SetParent(parent, false);
            icon->SetSizeDelta({60, 60});
            icon->gameObject()->AddComponent<engine::Image>();
            ++made;
            return icon->gameObject();
        };
    }
    // Runs before the members are destroyed, so the tweens end while the engine still exists.
    void TearDown() override { engine::Tween::KillAll(); }
    // The marker shares the centre anchor of m_mainRect, so `at` is also its offset from there:
    // {120, 0} comes back as (120, 0, 0).
    void Marker(glm::vec2 at) {
        coordinator->m_lstCoordinates.push_back(
            engine::UIFactory::Place(engine::CreateUIObject("Marker", root), {0.5f, 0.5f}, at, {10, 10}));
    }
    int Flying() const {
        int n = 0;
        for (engine::Transform* child : holder->transform()->children()) n += child->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    engine::Engine eng{engine::EngineOptions{}};
    engine::RectTransform* root = nullptr;
    engine::RectTransform* button = nullptr;
    engine::RectTransform* holder = nullptr;
    engine::RectTransform* counter = nullptr;
    MoneyUIEffectCoordinator* coordinator = nullptr;
    int made = 0;
};

TEST_F(CoinBurst, IconsBurstFlyIntoTheCounterAndTheCallbackRunsOnceWhenTheyAreGone) {
    Marker({-100, 50});
    Marker({120, 0});
    Marker({0, -90});
    eng.Step();
    ASSERT_EQ(coordinator->ListAnchorOffset.size(), 3u);
    EXPECT_EQ(coordinator->ListAnchorOffset[1], glm::vec3(120, 0, 0));
    int calls = 0;
    double calledAt = 0.0;
    const double start = engine::Time::time();
    coordinator->SpawnMoney(button, 0.75f, [&] {
        ++calls;
        calledAt = engine::Time::time() - start;
        EXPECT_EQ(Flying(), 0) << "the icons are gone before the callback";
    });
    EXPECT_EQ(made, 3);
    // Fifteen frames are 0.25 s, well before the callback is due.
    for (int i = 0; i < 15; ++i) eng.Step();
    EXPECT_EQ(Flying(), 3) << "in the holder once the burst is over";
    for (int i = 0; i < 60; ++i) eng.Step();
    EXPECT_EQ(calls, 1);
    // The 0.75 s passed in plus 0.2 s; time moves in whole frames, hence the slack of a frame and
    // a half.
    EXPECT_NEAR(calledAt, 0.95, 1.5 / 60.0);
    // Half a second more would reveal a second call.
    for (int i = 0; i < 30; ++i) eng.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(CoinBurst, WithoutMarkersNoIconIsMadeAndTheCallbackStillRunsOnTime) {
    eng.Step();
    int calls = 0;
    double calledAt = 0.0;
    const double start = engine::Time::time();
    coordinator->SpawnMoney(button, 0.5f, [&] {
        ++calls;
        calledAt = engine::Time::time() - start;
    });
    // With no icon to land, the callback has to come from time alone: the 0.5 s passed in plus the
    // same 0.2 s.
    for (int i = 0; i < 60; ++i) eng.Step();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 0.7, 1.5 / 60.0);
}

}  // namespace
