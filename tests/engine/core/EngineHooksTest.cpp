// The frame's hooks run by their declared slot, not by who registered first.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using engine::Engine;

namespace {
// What the stop callbacks of the test below saw; null outside it (the callbacks stay registered
// for every later engine of the process).
std::string* g_stopLog = nullptr;

struct StopWatcher : engine::Component {
    void OnDestroy() override {
        if (g_stopLog) *g_stopLog += "destroyed ";
    }
};
}  // namespace

TEST(EngineHooks, EveryStoppingEngineRunsTheClearAtStopCallbacksLatestFirstAfterItsObjects) {
    static const bool registered = [] {
        Engine::ClearAtStop([] {
            if (g_stopLog) *g_stopLog += "first ";
        });
        Engine::ClearAtStop([] {
            if (g_stopLog) *g_stopLog += "second ";
        });
        return true;
    }();
    (void)registered;
    std::string log;
    g_stopLog = &log;
    {
        Engine eng{engine::EngineOptions{}};
        engine::GameObject::Create("Watched")->AddComponent<StopWatcher>();
        eng.Step();
        EXPECT_EQ(log, "");
    }
    EXPECT_EQ(log, "destroyed second first ");
    log.clear();
    { Engine again{engine::EngineOptions{}}; }
    EXPECT_EQ(log, "second first ") << "every engine's stop, not only the first";
    g_stopLog = nullptr;
}

TEST(EngineHooks, APhaseRunsItsHooksBySlotThenByRegistration) {
    Engine eng{engine::EngineOptions{}};
    std::string order;
    eng.AddHook(Engine::Phase::Events, Engine::HookSlot::OutsideServices, [&] { order += "S1 "; });
    eng.AddHook(Engine::Phase::Events, Engine::HookSlot::UiPointer, [&] { order += "UI "; });
    eng.AddHook(Engine::Phase::Events, Engine::HookSlot::OutsideServices, [&] { order += "S2 "; });
    const auto removed = eng.AddHook(Engine::Phase::Events, Engine::HookSlot::UiPointer, [&] { order += "X "; });
    eng.RemoveHook(removed);
    eng.Step();
    EXPECT_EQ(order, "UI S1 S2 ");
}

TEST(EngineHooks, AHookAddedWhileItsPhaseRunsStartsWithTheNextFrame) {
    Engine eng{engine::EngineOptions{}};
    std::string order;
    bool added = false;
    eng.AddHook(Engine::Phase::Tweens, Engine::HookSlot::Tweens, [&] {
        order += "T ";
        if (added) return;
        added = true;
        eng.AddHook(Engine::Phase::Tweens, Engine::HookSlot::Crowd, [&] { order += "C "; });
    });
    eng.Step();
    EXPECT_EQ(order, "T ");
    eng.Step();
    EXPECT_EQ(order, "T C T ");
}
