/*
 * Drives a Timer frame by frame on the engine's virtual clock and checks when its signals fire and
 * how its scaled and unscaled times grow. In each frame the engine steps first, so the timer sees
 * the new time, and then the timer's frame and late steps run. Because the clock is virtual, frame
 * counts translate into exact expected times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "gameplay/core/framework/Timer.h"

using Game::Core::Timer;

namespace {
struct TimerFixture : ::testing::Test {
    engine::Engine eng{engine::EngineOptions{}};
    // Runs one engine frame and the timer's two steps the way the bootstrap does.
    void Frame(Timer& timer) {
        eng.Step();
        timer.FrameStep();
        timer.LateStep();
    }
};

TEST_F(TimerFixture, OneSecondTickOnFirstFrameAfterEachWholeSecond) {
    eng.Step();
    Timer timer;
    std::vector<std::string> order;
    std::vector<float> secondTicks;
    timer.TICK += [&] { order.push_back("tick"); };
    timer.ONE_SECOND_TICK += [&] {
        order.push_back("second");
        secondTicks.push_back(timer.GetTime());
    };
    timer.POST_TICK += [&] { order.push_back("post"); };

    for (int i = 0; i < 150; ++i) Frame(timer);  // 2.5 s of 1/60 s frames
    ASSERT_EQ(secondTicks.size(), 2u);
    // The tolerance is far below one frame of about 0.017 s, so a tick that came a frame late
    // would fail.
    EXPECT_NEAR(secondTicks[0], 1.0f, 0.002f);
    EXPECT_NEAR(secondTicks[1], 2.0f, 0.002f);
    // Each frame: TICK, then the second tick when due, then POST_TICK.
    std::size_t firstSecond = 0;
    while (order[firstSecond] != "second") ++firstSecond;
    EXPECT_EQ(order[firstSecond - 1], "tick");
    EXPECT_EQ(order[firstSecond + 1], "post");
}

TEST_F(TimerFixture, LongFrameRaisesOneSecondTickOnce) {
    eng.Step();
    Timer timer;
    int seconds = 0;
    timer.ONE_SECOND_TICK += [&] { ++seconds; };
    Frame(timer);
    // The next frame spans about 3.517 s, which crosses several whole seconds yet raises a single
    // tick: missed seconds are not made up.
    eng.virtualClock()->Advance(3.5);  // a hitch of several seconds
    Frame(timer);
    EXPECT_EQ(seconds, 1);
    EXPECT_NEAR(timer.DeltaTime(), 3.5f + 1.0f / 60.0f, 0.002f);
}

TEST_F(TimerFixture, NegativeTimeScaleFreezesScaledTimeOnly) {
    eng.Step();
    Timer timer;
    // Negative scales are clamped to 0. After 30 frames scaled time is still 0 while unscaled time
    // has reached 0.5 s.
    timer.SetTimeScale(-2.0f);
    EXPECT_EQ(timer.TimeScale(), 0.0f);
    for (int i = 0; i < 30; ++i) Frame(timer);
    EXPECT_EQ(timer.Time(), 0.0f);
    EXPECT_NEAR(timer.UnscaladeTime(), 0.5f, 0.002f);
    timer.SetTimeScale(2.0f);
    Frame(timer);
    EXPECT_NEAR(timer.Time(), 2.0f / 60.0f, 0.002f);
}

TEST_F(TimerFixture, SubscribingTwiceCallsOnceAndAThrowStopsThePass) {
    eng.Step();
    Timer timer;
    int calls = 0;
    bool laterRan = false;
    engine::Delegate<void()> count = [&] { ++calls; };
    timer.TICK += count;
    // The same delegate again, so it replaces its earlier entry and one frame gives one call.
    timer.TICK += count;
    Frame(timer);
    EXPECT_EQ(calls, 1);

    timer.TICK += [] { throw std::runtime_error("listener failed"); };
    timer.TICK += [&] { laterRan = true; };
    eng.Step();
    // The counter comes before the throwing listener and still reaches 2; the listener behind it
    // is never called.
    EXPECT_THROW(timer.FrameStep(), std::runtime_error);
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(calls, 2);
}

}  // namespace
