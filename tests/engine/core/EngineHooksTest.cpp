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

// Its OnDestroy writes to the same log as the stop callbacks, so the order of words shows whether
// objects went before or after them.
struct StopWatcher : engine::Component {
    void OnDestroy() override {
        if (g_stopLog) *g_stopLog += "destroyed ";
    }
};
}  // namespace

TEST(EngineHooks, EveryStoppingEngineRunsTheClearAtStopCallbacksLatestFirstAfterItsObjects) {
    // The static initialiser registers the pair once per process. If the test ran again in the
    // same process, a second pair would double the words in the log.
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
        // The engine lives in its own scope so that its destructor, and the stop it performs, has
        // finished before the log is compared.
        Engine eng{engine::EngineOptions{}};
        engine::GameObject::Create("Watched")->AddComponent<StopWatcher>();
        eng.Step();
        EXPECT_EQ(log, "");
    }
    EXPECT_EQ(log, "destroyed second first ");
    log.clear();
    { Engine again{engine::EngineOptions{}}; }
    EXPECT_EQ(log, "second first ") << "every engine's stop, not only the first";
    // The log is a local, while the callbacks remain registered. Left set, the pointer would
    // dangle when a later engine stops.
    g_stopLog = nullptr;
}

TEST(EngineHooks, APhaseRunsItsHooksBySlotThenByRegistration) {
    Engine eng{engine::EngineOptions{}};
    std::string order;
    // S1 is registered before UI, yet UI runs first because its slot comes earlier. S1 and S2
    // share a slot and keep their registration order, and X is gone before the step.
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
        // Without this guard the hook would add another Crowd hook on every frame. The first step
        // gives only "T "; the second appends "T C ", since the added hook now takes part.
        if (added) return;
        added = true;
        eng.AddHook(Engine::Phase::Tweens, Engine::HookSlot::Crowd, [&] { order += "C "; });
    });
    eng.Step();
    EXPECT_EQ(order, "T ");
    eng.Step();
    EXPECT_EQ(order, "T C T ");
}

TEST(EngineHooks, WithDrawEveryOnlyEveryNthFrameAndTheFramesAskedForAreDrawn) {
    Engine eng{engine::EngineOptions{.virtualClock = true, .headless = false, .drawEvery = 3}};
    std::string drawn;
    int frame = 0;
    // The Input phase comes before Render, so the counter already holds the current frame's number
    // when the draw hook reads it.
    eng.AddHook(Engine::Phase::Input, Engine::HookSlot::FrameRequests, [&] {
        ++frame;
        if (frame == 4) eng.DrawFrame();  // before its render phase: this frame
    });
    eng.AddHook(Engine::Phase::Render, Engine::HookSlot::Draw, [&] {
        if (eng.drawsThisFrame()) drawn += std::to_string(frame) + " ";
    });
    eng.AddHook(Engine::Phase::EndOfFrame, Engine::HookSlot::Present, [&] {
        if (frame == 7) eng.DrawFrame();  // after it: the next frame
    });
    for (int i = 0; i < 10; ++i) eng.Step();
    // The interval of 3 gives frames 3, 6 and 9. The request in frame 4 adds that frame, and the
    // one made at the end of frame 7 adds 8. Neither shifts the regular rhythm, and frame 10 stays
    // undrawn.
    EXPECT_EQ(drawn, "3 4 6 8 9 ");
    EXPECT_TRUE(eng.drawsThisFrame());  // between frames, drawing by hand draws
    // An interval of 0 draws every frame. The counter runs on from 10, hence 11 to 13.
    eng.SetDrawEvery(0);
    drawn.clear();
    for (int i = 0; i < 3; ++i) eng.Step();
    EXPECT_EQ(drawn, "11 12 13 ");
}
