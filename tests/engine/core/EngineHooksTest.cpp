// The frame's hooks run by their declared slot, not by who registered first.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"

using engine::Engine;

TEST(EngineHooks, APhaseRunsItsHooksBySlotThenByRegistration) {
    Engine eng{engine::EngineOptions{}};
    std::string order;
    // UiPointer comes ahead of OutsideServices within the phase, so S1 runs after UI although it
    // registered first; inside one slot S1 stays ahead of S2.
    eng.AddHook(Engine::Phase::Events, Engine::HookSlot::OutsideServices, [&] { order += "S1 "; });
    eng.AddHook(Engine::Phase::Events, Engine::HookSlot::UiPointer, [&] { order += "UI "; });
    eng.AddHook(Engine::Phase::Events, Engine::HookSlot::OutsideServices, [&] { order += "S2 "; });
    // X shares its slot with UI, so its absence from the result shows that the handle removes one
    // hook and not the whole slot.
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
        // Without the flag this hook would add another Crowd hook on each frame.
        if (added) return;
        added = true;
        eng.AddHook(Engine::Phase::Tweens, Engine::HookSlot::Crowd, [&] { order += "C "; });
    });
    eng.Step();
    EXPECT_EQ(order, "T ");
    eng.Step();
    // Crowd sorts before Tweens, hence C ahead of the second T.
    EXPECT_EQ(order, "T C T ");
}
