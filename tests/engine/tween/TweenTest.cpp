// Tween engine: curve values, timing, loops, sequences, kills, time scale and exact ends.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The same length as one engine step, so counts of frames mean the same in both fixtures.
constexpr float kFrame = 1.0f / 60.0f;

// Tween maths without an engine: the test drives Tween::Update itself.
class TweenMath : public ::testing::Test {
protected:
    // Tweens are held in shared state that outlives a test, while their lambdas refer to the
    // test's locals. Leftovers must go before another test's Update would run them.
    void TearDown() override { Tween::KillAll(); }
    // Update takes the scaled and the unscaled time step. Both get the same dt here, as there is
    // no time scale without an engine.
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Tween::Update(dt, dt);
    }
};

// Tweens in a running engine on the virtual clock (1/60 s per step).
class TweenInEngine : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the engine is still alive when the tweens are
    // dropped.
    void TearDown() override { Tween::KillAll(); }
    // The first step of a new engine has no elapsed time, so a tween of n frames needs n + 1 steps
    // when it is made before that step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    Engine eng{EngineOptions{}};
};

TEST(EaseTable, EachCurveMatchesItsFormulaAtQuarterPoints) {
    struct Row {
        Ease ease;
        float v[5];  // at 0, 1/4, 1/2, 3/4, 1
    };
    // Expected values come from the closed forms, s = 1.70158 for the back family, period 0.3
    // (0.45 in-out) for the elastic family, the 7.5625 / 2.75 parabolas for bounce.
    const Row rows[] = {
        {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},     // t
        {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},     // 1-cos(t pi/2)
        {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},    // sin(t pi/2)
        {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},  // (1-cos(pi t))/2
        {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},     // t^2
        {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},    // 1-(1-t)^2
        {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
        {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
        {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
        {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
        {Ease::InQuart, {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
        {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
        {Ease::InOutQuart, {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},  // 8t^4 | 1-8(1-t)^4
        {Ease::InQuint, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
        {Ease::OutQuint, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
        {Ease::InOutQuint, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
        {Ease::InExpo, {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},  // 2^(10t-10)
        {Ease::OutExpo, {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
        {Ease::InOutExpo, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
        {Ease::InCirc, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},  // 1-sqrt(1-t^2)
        {Ease::OutCirc, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
        {Ease::InOutCirc, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
        {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},  // (s+1)t^3 - s t^2
        {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},   // 1+(s+1)(t-1)^3+s(t-1)^2
        {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
        {Ease::InElastic, {0.000000f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
        {Ease::OutElastic, {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
        {Ease::InOutElastic, {0.000000f, 0.011969f, 0.500000f, 0.988031f, 1.000000f}},
        {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
        {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
        {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
    };
    const float ts[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const Row& r : rows) {
        // The table is rounded to six decimals, which alone can be off by 5e-7; the tolerance of
        // 2e-6 leaves some room for float arithmetic.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Easing::Evaluate(r.ease, ts[i]), r.v[i], 2e-6f)
                << Easing::Name(r.ease) << " at " << ts[i];
        // The ends must be exact and not just near. Some closed forms miss them: 2^(10t-10) gives
        // about 0.00098 at t = 0, where the curve has to return 0.
        EXPECT_EQ(Easing::Evaluate(r.ease, 0.0f), 0.0f) << Easing::Name(r.ease);
        EXPECT_EQ(Easing::Evaluate(r.ease, 1.0f), 1.0f) << Easing::Name(r.ease);
    }
    // The default ease is OutQuad; out-of-range progress is clamped.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Unset, 0.25f), 0.4375f);
    // An extrapolated OutBack would be far outside 0 to 1 for these inputs, so the clamp has to
    // come before the formula.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, -3.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, 7.0f), 1.0f);
}

TEST_F(TweenMath, EndValueIsExactAndCompletionFiresOnceOnTheLastFrame) {
    struct Case {
        Ease ease;
        float from, to, duration;
        int frames;  // frames of 1/60 s until complete
    };
    // The frame count is the duration times 60, such as 0.35 s for 21 frames. Sixtieths do not add
    // up exactly in floats, so the cases also check that rounding does not push the end one frame
    // later.
    const Case cases[] = {
        {Ease::Unset, 0.1f, 0.7f, 0.25f, 15},
        {Ease::OutBack, 0.0f, 1.0f, 0.35f, 21},
        {Ease::OutBounce, 0.0f, 1.0f, 0.35f, 21},
        {Ease::InCirc, 1.0f, 0.0f, 0.3f, 18},
        {Ease::InQuad, 3.3f, -7.1f, 0.2f, 12},
        {Ease::InOutQuart, 0.0f, -5790.3f, 1.0f, 60},
        {Ease::Linear, 17.0f, 1.0f / 3.0f, 1.0f / 3.0f, 20},
    };
    for (const Case& c : cases) {
        float v = c.from;
        int completions = 0;
        // The getter supplies the start value and the setter writes each new one. Both refer to v,
        // so the tween never holds a copy that could go stale before it starts.
        Tween t = Tween::To([&] { return v; }, [&](float x) { v = x; }, c.to, c.duration)
                      .SetEase(c.ease)
                      .OnComplete([&] { ++completions; });
        Frames(c.frames - 1);
        // One frame short of the end: the value has not landed, nothing has completed and the
        // handle is still live.
        EXPECT_NE(v, c.to) << Easing::Name(c.ease);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(t.IsActive());
        Frames(1);
        // Compared with ==, since from + (to - from) * 1 can differ from the end value in the last
        // bit. The end has to be written as given.
        EXPECT_EQ(v, c.to) << Easing::Name(c.ease) << " over " << c.duration;
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        // Further frames must neither fire the completion again nor move the value.
        Frames(5);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(v, c.to);
    }
}

TEST_F(TweenMath, ValuesFollowTheEaseBetweenTheEnds) {
    glm::vec3 p(0.0f);
    Tween::To([&] { return p; }, [&](glm::vec3 x) { p = x; }, glm::vec3(4.0f, -8.0f, 2.0f), 1.0f)
        .SetEase(Ease::InQuad);
    Frames(15);  // 0.25 s: InQuad gives 1/16 of the way
    // The components share one progress: 4 / 16 = 0.25, -8 / 16 = -0.5 and 2 / 16 = 0.125.
    EXPECT_NEAR(p.x, 0.25f, 1e-4f);
    EXPECT_NEAR(p.y, -0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 0.125f, 1e-4f);
}

TEST_F(TweenMath, DelayHoldsTheTweenAndTheStartValueIsReadWhenItBegins) {
    float v = 0.0f;
    // The delay of 0.5 s is 30 frames, split below into 20 and 10 so that the value can be changed
    // in between.
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(20);
    EXPECT_EQ(v, 0.0f);
    v = 5.0f;    // changed while waiting: the tween starts from here
    Frames(10);  // 0.5 s of delay over, no time into the tween yet
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    Frames(30);
    // Half way from 5 to 10. Had the start been read at creation, the value would be 5 here.
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    Frames(30);
    EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenMath, YoyoLoopsGoThereAndBackAndRestartLoopsJumpBack) {
    // "to 1.2 over 0.25 s and back (two loops, there and back)"
    float s = 1.0f;
    int steps = 0, done = 0;
    // The duration is that of one loop, so two loops of 0.25 s take 30 frames, the first 15 going
    // up and the rest coming down.
    Tween::To([&] { return s; }, [&](float x) { s = x; }, 1.2f, 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    Frames(15);
    EXPECT_NEAR(s, 1.2f, 1e-5f);
    // The step callback fires at the end of each loop, the completion only after the last.
    EXPECT_EQ(steps, 1);
    Frames(7);
    // Seven of the 15 frames back, so the value lies strictly between the two ends.
    EXPECT_GT(s, 1.0f);
    EXPECT_LT(s, 1.2f);
    Frames(8);
    EXPECT_EQ(s, 1.0f);  // back exactly where it began
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);

    float r = 0.0f;
    // Without a type the loops restart: three runs of 30 frames each, 90 in all.
    Tween::To([&] { return r; }, [&](float x) { r = x; }, 1.0f, 0.5f).SetLoops(3).SetEase(Ease::Linear);
    Frames(33);  // 0.55 s: second run, 0.05 s in
    // Three frames into the second run of 30 is a tenth of the way, counted from 0 again.
    EXPECT_NEAR(r, 0.1f, 1e-4f);
    Frames(27 + 30);
    EXPECT_EQ(r, 1.0f);
    // Both finished tweens must have left the list of active ones, or the count would grow with
    // every tween ever made.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenMath, EndlessLoopsNeverComplete) {
    float x = 0.0f;
    bool done = false;
    Tween t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { done = true; });
    // Ten seconds at 0.1 s a loop is about 100 loops. The check asks for 99, as summed frame times
    // may fall a little short of the last boundary.
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(done);
    EXPECT_GE(t.CompletedLoops(), 99);
    EXPECT_TRUE(std::isinf(t.Duration()));
}

TEST_F(TweenMath, ZeroDurationLandsAtOnceAndBigFramesDoNotOvershoot) {
    float x = 2.0f;
    // There is no span to divide the elapsed time by, so a zero duration needs its own way to the
    // end value. It still takes one Update to land.
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 9.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(x, 9.0f);

    float y = 0.0f;
    Tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.2f).SetEase(Ease::OutBack);
    // A single frame of 5 s for a tween of 0.2 s. Progress has to stop at 1, also with OutBack,
    // which rises above 1 on its way.
    Frames(1, 5.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenMath, SequenceRunsStepsInOrderAndReadsStartsWhenReached) {
    // scale to 1 over 0.15 s; rise by 1 over 0.6 s; fade to 0 over 0.3 s; then a callback.
    float scale = 0.0f, height = 3.0f, alpha = 1.0f;
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    // Each Append starts where the sequence ends so far: the scale at 0, the rise at 0.15 s, the
    // fade at 0.75 s and the callback at 1.05 s.
    seq.Append(Tween::To([&] { return scale; }, [&](float v) { scale = v; }, 1.0f, 0.15f))
        .Append(Tween::To([&] { return height; }, [&](float v) { height = v; }, 4.0f, 0.6f))
        .Append(
            Tween::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.3f).SetEase(Ease::InCirc))
        .AppendCallback([&] { log.push_back("cb"); });
    seq.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.05f);

    Frames(5);
    height = 10.0f;  // the rise has not started yet: it will start from here
    Frames(4);       // 0.15 s
    // Nine frames are 0.15 s, the very end of the first step, so it must have landed while the
    // next has made no progress.
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(height, 10.0f);
    Frames(18);  // 0.45 s: half the rise's time, 3/4 of its way (OutQuad) from 10 to 4
    EXPECT_NEAR(height, 5.5f, 1e-3f);
    EXPECT_EQ(alpha, 1.0f);
    Frames(18);  // 0.75 s
    EXPECT_EQ(height, 4.0f);
    EXPECT_TRUE(log.empty());
    Frames(18);  // 1.05 s
    EXPECT_EQ(alpha, 0.0f);
    // A callback at the very end of the sequence still runs before the sequence's own completion.
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenMath, SequenceJoinIntervalInsertAndLoops) {
    float a = 0.0f, b = 0.0f;
    std::vector<float> callbackTimes;
    float clock = 0.0f;
    auto seq = Sequence::Create();
    // The joined tween starts together with the one appended before it, at 0.5 s, and ends within
    // it, so one loop lasts 1.0 s. The inserted callback has a fixed time from the start of the
    // loop, and the steps added before it do not shift it.
    seq.SetLoops(2, LoopType::Restart)
        .AppendInterval(0.5f)
        .Append(Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::To([&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.25f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { callbackTimes.push_back(clock); });
    // Passing false asks for the length of one loop, without the two repeats.
    EXPECT_FLOAT_EQ(seq.Duration(false), 1.0f);

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so a callback records the time at the end of the
            // frame it fires in.
            clock += kFrame;
            Tween::Update(kFrame, kFrame);
        }
    };
    frames(29);  // just before 0.5 s: still in the interval, nothing moved
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    frames(1);
    frames(15);  // 0.75 s: the joined tween has finished, the other is half way
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 2.0f);
    frames(18);  // 1.05 s: second loop, values back at their starts
    // A new loop must put both values back even though their own tweens do not begin until 0.5 s
    // into it.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    frames(57);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    // Once for each loop: at 0.25 s, and at 1.0 + 0.25 = 1.25 s. Either may be off by the frame it
    // falls in.
    ASSERT_EQ(callbackTimes.size(), 2u);
    EXPECT_NEAR(callbackTimes[0], 0.25f, kFrame);
    EXPECT_NEAR(callbackTimes[1], 1.25f, kFrame);
}

TEST_F(TweenMath, SequenceRefusesStartedOrNestedTweens) {
    // The level is shared by all tests and outlives this one, so it is set back to Info at the
    // end.
    Log::SetStderrLevel(LogLevel::Error);
    float x = 0.0f;
    Tween running = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
    Frames(1);
    auto seq = Sequence::Create();
    seq.Append(running);
    // The refused tween adds no time. One frame of Update was enough to count as started.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    Tween fresh = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
    seq.Append(fresh);
    auto other = Sequence::Create();
    other.Append(fresh);  // already owned by seq
    // The first owner keeps the nested tween at its full length, and the second stays empty.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    Log::SetStderrLevel(LogLevel::Info);
}

TEST_F(TweenMath, KillByTargetStopsOnlyThatTargetAndCanComplete) {
    // The ints serve only as addresses to tell targets apart; their values are not used.
    int tagA = 0, tagB = 0;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    bool aDone = false, cDone = false;
    Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetTarget(&tagA).OnComplete([&] {
        aDone = true;
    });
    Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetTarget(&tagB);
    Tween::To([&] { return c; }, [&](float v) { c = v; }, 5.0f, 1.0f).SetTarget(&tagA).OnComplete([&] {
        cDone = true;
    });
    Frames(6);
    EXPECT_TRUE(Tween::IsTweening(&tagA));
    const float aAtKill = a;
    // Returns how many tweens it stopped: those on a and c, while b has another target.
    EXPECT_EQ(Tween::Kill(&tagA), 2);
    EXPECT_FALSE(Tween::IsTweening(&tagA));
    EXPECT_TRUE(Tween::IsTweening(&tagB));
    Frames(6);
    EXPECT_EQ(a, aAtKill);  // left where it was
    EXPECT_FALSE(aDone);
    EXPECT_FALSE(cDone);
    // Tween b has run for 12 frames and a was stopped after 6, so b must be ahead.
    EXPECT_GT(b, a);

    // Completing on kill; the completion starts a fresh tween on the same target, which lives.
    Tween::To([&] { return c; }, [&](float v) { c = v; }, 5.0f, 1.0f).SetTarget(&tagA).OnComplete([&] {
        cDone = true;
        Tween::To([&] { return c; }, [&](float v) { c = v; }, 0.0f, 1.0f).SetTarget(&tagA);
    });
    Frames(2);
    // The count is 1, so the tween that the completion callback starts during the kill is neither
    // counted nor killed along with the old one.
    EXPECT_EQ(Tween::Kill(&tagA, true), 1);
    EXPECT_EQ(c, 5.0f);
    EXPECT_TRUE(cDone);
    EXPECT_TRUE(Tween::IsTweening(&tagA));
}

TEST_F(TweenMath, KillingANestedTargetStopsItsSequence) {
    int label = 0;
    float s = 0.0f, y = 0.0f;
    auto seq = Sequence::Create();
    seq.Append(Tween::To([&] { return s; }, [&](float v) { s = v; }, 1.0f, 0.5f).SetTarget(&label))
        .Append(Tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.5f));
    Frames(3);
    EXPECT_TRUE(Tween::IsTweening(&label));
    // The label belongs to a tween inside the sequence. Killing just that part would leave the
    // rest to run on, so the whole sequence goes and the second step never starts.
    EXPECT_EQ(Tween::Kill(&label), 1);
    EXPECT_FALSE(seq.IsActive());
    Frames(60);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(TweenMath, SecondZoomReplacesTheFirst) {
    // Kill the target's tweens, then tween again: the value moves only towards the new end.
    int follower = 0;
    float fov = 60.0f;
    // The kill has to come first. Without it two tweens on the same target would both write fov in
    // each frame, pulling towards different ends.
    auto zoomTo = [&](float to, float duration) {
        Tween::Kill(&follower);
        Tween::To([&] { return fov; }, [&](float v) { fov = v; }, to, duration).SetTarget(&follower);
    };
    zoomTo(30.0f, 1.0f);
    Frames(10);
    const float mid = fov;
    EXPECT_LT(mid, 60.0f);
    zoomTo(80.0f, 0.5f);
    float last = mid;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The value may not fall in any frame. A surviving first tween would pull it back towards
        // 30.
        EXPECT_GE(fov, last);
        last = fov;
    }
    EXPECT_EQ(fov, 80.0f);
}

TEST_F(TweenMath, StaleHandlesStayDeadWhenTheirRecordIsReused) {
    float x = 0.0f;
    // A zero duration ends the tween after one frame, which frees its record for the next tween
    // while the old handle is still around.
    Tween first = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.0f);
    Frames(1);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::To([&] { return x; }, [&](float v) { x = v; }, 2.0f, 1.0f);
    EXPECT_TRUE(second.IsActive());
    first.Kill();  // must not touch the new tween even if it reuses the record
    // Were the delay applied to the second tween, the 60 frames below would not be enough for it
    // to reach its end.
    first.SetDelay(5.0f);
    EXPECT_TRUE(second.IsActive());
    Frames(60);
    EXPECT_EQ(x, 2.0f);
}

TEST_F(TweenMath, PauseCompleteAndCallbacksThatMakeOrKillTweens) {
    float x = 0.0f, y = 0.0f;
    Tween t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f);
    Frames(3);
    t.Pause();
    const float held = x;
    Frames(30);
    // Half a second of frames while paused, as long as the whole tween, must leave the value
    // alone.
    EXPECT_EQ(x, held);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(30);
    EXPECT_EQ(x, 1.0f);

    // A completion callback that chains the next tween; it starts on the next frame.
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 0.0f, 0.1f).OnComplete([&] {
        Tween::To([&] { return y; }, [&](float v) { y = v; }, 3.0f, 0.1f);
    });
    Frames(6);
    EXPECT_EQ(x, 0.0f);
    // The chained tween was made during this last frame and gets none of its time, so y has not
    // moved and needs its own full six frames.
    EXPECT_EQ(y, 0.0f);
    Frames(6);
    EXPECT_EQ(y, 3.0f);

    // An update callback that kills its own tween stops it there.
    int updates = 0;
    // Declared empty first, because the lambda refers to the handle that the next statement
    // assigns.
    Tween self;
    self = Tween::To([&] { return y; }, [&](float v) { y = v; }, 0.0f, 1.0f).OnUpdate([&] {
        // Two updates of ten show that the kill takes effect within the callback's own frame.
        if (++updates == 2) self.Kill();
    });
    Frames(10);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());

    Tween c = Tween::To([&] { return y; }, [&](float v) { y = v; }, 42.0f, 3.0f).SetDelay(1.0f);
    c.Complete();
    // Complete skips both the delay of 1 s and the duration and writes the end value at once,
    // without an Update.
    EXPECT_EQ(y, 42.0f);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenMath, AThrowingCallbackIsLoggedAndTheTweenStillLands) {
    testsupport::LogCapture log;
    Log::SetStderrLevel(LogLevel::Error);
    float x = 0.0f;
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f).OnUpdate([] {
        // Thrown in each frame, so the tween has to get through six failures and still write its
        // end value.
        throw std::runtime_error("boom");
    });
    Frames(6);
    // Taken before the level is reset and the checks run, so they work on a fixed copy of the
    // captured lines.
    const std::vector<std::string> lines = log.Of(LogLevel::Exception);
    Log::SetStderrLevel(LogLevel::Info);
    EXPECT_EQ(x, 1.0f);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("boom"), std::string::npos);
}

TEST_F(TweenMath, ShakeStaysWithinStrengthAndLandsOnTheStart) {
    glm::vec3 s(1.0f);
    float biggest = 0.0f;
    Tween::Shake([&] { return s; }, [&](glm::vec3 v) { s = v; }, 1.0f, glm::vec3(0.5f), 10, 90.0f, true)
        .OnUpdate([&] { biggest = std::max(biggest, glm::length(s - glm::vec3(1.0f))); });
    std::vector<float> late;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Takes the last quarter of the shake without the final frame, which lands on the start
        // and would count as no swing at all.
        if (i >= 45 && i < 59) late.push_back(glm::length(s - glm::vec3(1.0f)));
    }
    EXPECT_EQ(s, glm::vec3(1.0f));
    EXPECT_GT(biggest, 0.2f);                  // it really shook
    EXPECT_LE(biggest, 0.5f + 1e-4f);          // never past the strength
    for (float d : late) EXPECT_LT(d, 0.26f);  // fading out
}

TEST_F(TweenMath, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    Frames(29);
    // One frame before the 30 that make up 0.5 s.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenInEngine, EnginePhaseDrivesTweensOnScaledOrUnscaledTime) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    Steps(1);  // the engine's first frame has no elapsed time
    Time::SetTimeScale(0.0f);
    Steps(15);
    EXPECT_EQ(scaled, 0.0f);
    // With the time scale at 0 only the unscaled tween moves: 15 frames are 0.25 s, half its
    // length.
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    Time::SetTimeScale(2.0f);
    // At scale 2 these 15 frames carry 0.5 s for the scaled tween and 0.25 s for the other, just
    // what each still needs.
    Steps(15);  // 0.5 s of game time
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(unscaled, 1.0f);
    // The time scale is static, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenInEngine, TransformShortcutsTargetTheTransformAndDieWithTheObject) {
    GameObject* coin = GameObject::Create("Coin");
    Transform* t = coin->transform();
    t->SetLocalScale(glm::vec3(0.0f));
    bool done = false;
    TweenScale(*t, 1.0f, 0.35f).SetEase(Ease::OutBounce).OnComplete([&] { done = true; });
    EXPECT_TRUE(Tween::IsTweening(t));
    // A duration of 0.35 s is 21 frames. One step more is needed because the first has no elapsed
    // time, and one is spare.
    Steps(23);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));

    // The completion would turn done back to false, so finding it still true at the end shows that
    // the callback did not run.
    TweenMoveY(*t, 4.0f, 1.0f).OnComplete([&] { done = false; });
    Steps(10);
    Object::Destroy(coin);
    Steps(2);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_EQ(Tween::ActiveCount(), 0);
    Steps(60);
    EXPECT_TRUE(done);  // died quietly: no completion
}

TEST_F(TweenInEngine, AComponentTargetLinksTheTweenToIt) {
    // A follower zooming its own value: killing by `this` works, and the tween dies with it.
    struct Follower : Component {
        float zoom = 60.0f;
        // Kills by the component itself, which is also the target of the new tween, so there is at
        // most one zoom at a time.
        void ZoomTo(float z) {
            Tween::Kill(this);
            // The lambdas hold a bare pointer to the component. Setting it as the target is what
            // ends the tween along with it, before they could write to a destroyed object.
            Tween::To([this] { return zoom; }, [this](float v) { zoom = v; }, z, 1.0f).SetTarget(this);
        }
    };
    auto* f = GameObject::Create("Rig")->AddComponent<Follower>();
    f->ZoomTo(30.0f);
    EXPECT_TRUE(Tween::IsTweening(f));
    Steps(10);
    f->ZoomTo(90.0f);
    // The second zoom replaced the first, so one tween is left and not two.
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Steps(10);
    Object::Destroy(f->gameObject());
    Steps(3);  // with the follower gone its tween must not write to it
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenInEngine, RotationTakesTheShortWayOrSpinsThroughWholeTurns) {
    GameObject* go = GameObject::Create("Wheel");
    Transform* t = go->transform();
    t->SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    std::vector<float> zs;
    // The plain difference is 10 - 350 = -340 degrees. The short way is +20, through 360.
    TweenLocalRotate(*t, {0.0f, 0.0f, 10.0f}, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        zs.push_back(t->localEulerAngles().z);
    });
    Steps(32);
    // 350 -> 370 (10): never through 180.
    for (float z : zs) EXPECT_TRUE(z > 340.0f || z < 20.0f) << z;
    EXPECT_NEAR(std::fmod(t->localEulerAngles().z + 360.0f, 360.0f), 10.0f, 1e-3f);

    // A wheel spin: eight extra turns clockwise, on real time, landing on the chosen angle.
    t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // Eight whole turns and 37.5 degrees more: -(37.5 + 5760) = -5797.5.
    const float target = -(37.5f + 720.0f * 8.0f);
    float travelled = 0.0f, prev = 0.0f;
    bool first = true;
    // This mode keeps the whole turns in the target. The short way would end at the same angle
    // after turning only 37.5 degrees.
    TweenLocalRotate(*t, {0.0f, 0.0f, target}, 8.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::InOutQuart)
        .SetIgnoreTimeScale()
        .OnUpdate([&] {
            const float z = t->localEulerAngles().z;
            if (!first) {
                // Brings the change between two frames into -180 to 180. From 5 to 355 the
                // difference is 350; plus 540 makes 890, which leaves 170, and less 180 gives -10.
                // This holds while a frame turns less than half a circle; at its fastest the spin
                // makes about 48 degrees a frame.
                float d = std::fmod(z - prev + 540.0f, 360.0f) - 180.0f;
                EXPECT_LE(d, 1e-3f);  // always clockwise (decreasing angle)
                travelled += d;
            }
            // The first update has no earlier angle to compare with. Its tiny turn goes uncounted,
            // which the tolerance of 1 degree below covers.
            first = false;
            prev = z;
        });
    // Game time stands still for the whole spin, so any turning comes from unscaled time.
    Time::SetTimeScale(0.0f);
    Steps(8 * 60 + 2);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(travelled, target, 1.0f);
    const float z = std::fmod(t->localEulerAngles().z + 3600.0f, 360.0f);
    // Both angles are lifted above zero before fmod, which keeps the sign of its input: -5797.5 +
    // 7200 = 1402.5 leaves 322.5.
    EXPECT_NEAR(z, std::fmod(target + 3600.0f * 2.0f, 360.0f), 1e-2f);
}

TEST(TweenEngineRuns, TweensLeftFromAnEndedEngineAreDroppedQuietly) {
    float x = 0.0f, y = 0.0f;
    bool done = false;
    {
        // The inner block ends the first engine while its tween is still under way, and x outlives
        // it so that a late write would show.
        Engine first{EngineOptions{}};
        Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).OnComplete([&] { done = true; });
        for (int i = 0; i < 5; ++i) first.Step();
        EXPECT_GT(x, 0.0f);
    }
    const float left = x;
    Engine second{EngineOptions{}};
    Tween::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.5f);
    EXPECT_EQ(Tween::ActiveCount(), 1);  // only the new run's tween
    for (int i = 0; i < 40; ++i) second.Step();
    EXPECT_EQ(y, 1.0f);
    // The second engine runs longer than the old tween had left, so a survivor would have moved x
    // on and set done.
    EXPECT_EQ(x, left);
    EXPECT_FALSE(done);
}

TEST_F(TweenMath, CallbacksTooBigForTheInlineBufferStillRunAndAreFreed) {
    auto shared = std::make_shared<int>(0);
    // 32 doubles take 256 bytes, and the last one is read in the callback to show that the whole
    // array came across intact.
    std::array<double, 32> payload{};
    payload[31] = 2.5;
    float x = 0.0f;
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f).OnComplete([shared, payload] {
        *shared += static_cast<int>(payload[31] * 2.0);
    });
    // One owner is the local and the other the stored callback. A count above 2 would mean that a
    // stray copy was left behind on the way into the tween.
    EXPECT_EQ(shared.use_count(), 2);
    Frames(6);
    // 2.5 * 2 = 5, added once to the shared 0, so a second call would show as 10.
    EXPECT_EQ(*shared, 5);
    EXPECT_EQ(shared.use_count(), 1);  // the finished tween let go of its captures
}

TEST_F(TweenMath, YoyoAndNestedSequencesPlayBackAndLandOnTheirEnds) {
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> calls;
    auto inner = Sequence::Create();
    inner.Append(Tween::To([&] { return b; }, [&](float v) { b = v; }, 4.0f, 0.25f).SetEase(Ease::Linear));
    auto outer = Sequence::Create();
    outer.SetLoops(2, LoopType::Yoyo)
        .Append(Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back("middle"); })
        .Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(false), 0.5f);
    Frames(30);  // the forward run ends: both at their ends
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 4.0f);
    Frames(8);  // running back: the inner sequence rewinds first
    // Eight of the 15 frames that the inner part needs going back, so a is still at its end while
    // b has begun to fall.
    EXPECT_EQ(a, 1.0f);
    EXPECT_LT(b, 4.0f);
    Frames(22);  // back at the start
    // The way back has to land on the exact start values, just as the way out lands on the exact
    // ends.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "middle"}));  // crossed going and coming back
}

}  // namespace
