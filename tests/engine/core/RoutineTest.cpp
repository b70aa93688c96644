#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Host : Component {};

// Frame (1-based, as Time::frameCount) at which each mark was reached.
struct Marks {
    std::vector<std::pair<std::string, std::uint64_t>> list;
    void Mark(std::string what) { list.emplace_back(std::move(what), Time::frameCount()); }
    // Gives the first match, so a repeated mark such as "tick" reports its earliest frame. Frames
    // count from 1, which leaves 0 free to mean "not reached".
    std::uint64_t FrameOf(const std::string& what) const {
        for (const auto& [w, f] : list)
            if (w == what) return f;
        return 0;
    }
};

Routine Seconds(Marks& m, double s) {
    co_await WaitForSeconds{s};
    m.Mark("seconds");
}
Routine Realtime(Marks& m, double s) {
    co_await WaitForSecondsRealtime{s};
    m.Mark("realtime");
}
Routine Inner(Marks& m) {
    m.Mark("inner-begin");
    co_await NextFrame{};
    co_await NextFrame{};
    m.Mark("inner-end");
}
Routine Outer(Marks& m) {
    m.Mark("outer-begin");
    co_await Inner(m);
    m.Mark("outer-end");
}
Routine Until(Marks& m, bool& flag) {
    // The lambda holds a reference, so the caller's flag has to outlive the wait.
    co_await WaitUntil{[&flag] { return flag; }};
    m.Mark("until");
}
Routine Forever(Marks& m) {
    for (;;) {
        co_await NextFrame{};
        m.Mark("tick");
    }
}
Routine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

class Routines : public EngineTest {
protected:
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    Marks marks;
};

TEST_F(Routines, SecondsOfGameTimeOnTheVirtualClock) {
    eng.Step();  // frame 1, time 0
    host->StartCoroutine(Seconds(marks, 0.5));
    Steps(40);
    // 0.5 s after frame 1 is 30 frames of 1/60 s later.
    EXPECT_EQ(marks.FrameOf("seconds"), 31u);
}

TEST_F(Routines, TimeScaleZeroStopsGameTimeButNotRealTime) {
    eng.Step();
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(Seconds(marks, 0.1));
    // 0.105 s is 6.3 frames: frame 7 is only 0.1 s after frame 1, so the wait ends in frame 8.
    host->StartCoroutine(Realtime(marks, 0.105));
    Steps(30);
    EXPECT_EQ(marks.FrameOf("seconds"), 0u);
    EXPECT_EQ(marks.FrameOf("realtime"), 8u);
    Time::SetTimeScale(1.0f);
    Steps(10);
    EXPECT_NE(marks.FrameOf("seconds"), 0u);
}

// A held clock (a wait for other threads that need main-thread frames): the frames and their
// routines go on, no time passes, and an odd number of held frames gets one more, so that every
// later frame has the parity and the time it would have had without the hold.
TEST_F(Routines, AHeldClockRunsFramesInWhichNoTimePasses) {
    eng.Step();  // frame 1, time 0
    host->StartCoroutine(Seconds(marks, 0.05));  // due on frame 4 unheld
    host->StartCoroutine(Forever(marks));
    eng.Step();  // frame 2
    const double time = Time::time(), real = Time::realtimeSinceStartup();
    eng.clock().Hold(true);
    Steps(3);  // frames 3 to 5
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::realtimeSinceStartup(), real);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::fixedTime(), 0.0);
    eng.clock().Hold(false);
    eng.Step();  // frame 6: held as well, the pair of frame 5
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(eng.clock().heldFrames(), 4u);
    eng.Step();  // frame 7: on again, as frame 3 would have been
    EXPECT_GT(Time::time(), time);
    EXPECT_EQ(Time::realtimeSinceStartup(), real + 1.0 / 60.0);
    Steps(3);
    EXPECT_EQ(marks.FrameOf("seconds"), 4u + 4u);
    std::size_t ticks = 0;
    for (const auto& [what, frame] : marks.list) ticks += what == "tick" ? 1u : 0u;
    EXPECT_EQ(ticks, 9u) << "a routine waiting a frame goes on in held frames (frames 2 to 10)";
}

TEST_F(Routines, NestedRoutineRunsToTheEndBeforeTheCallerGoesOn) {
    eng.Step();
    host->StartCoroutine(Outer(marks));
    // Both begin at once, inside StartCoroutine.
    EXPECT_EQ(marks.FrameOf("outer-begin"), 1u);
    EXPECT_EQ(marks.FrameOf("inner-begin"), 1u);
    Steps(3);
    EXPECT_EQ(marks.FrameOf("inner-end"), 3u);
    // The caller resumes in the same frame in which the inner routine ends, with no extra frame
    // for the return.
    EXPECT_EQ(marks.FrameOf("outer-end"), 3u);
    EXPECT_EQ(eng.routines().running(), 0u);
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    host->StartCoroutine(Until(marks, flag));
    Steps(3);
    EXPECT_EQ(marks.FrameOf("until"), 0u);
    flag = true;
    eng.Step();
    EXPECT_EQ(marks.FrameOf("until"), 4u);
}

TEST_F(Routines, StopCoroutineAndDestroyEndRoutines) {
    auto h = host->StartCoroutine(Forever(marks));
    Steps(2);
    host->StopCoroutine(h);
    const auto ticks = marks.list.size();
    Steps(2);
    EXPECT_EQ(marks.list.size(), ticks);

    host->StartCoroutine(Forever(marks));
    Object::Destroy(host->gameObject());
    Steps(3);
    EXPECT_EQ(eng.routines().running(), 0u);
}

TEST_F(Routines, ExceptionInARoutineIsLoggedAndEndsIt) {
    // The throw comes after a NextFrame, so it surfaces while the engine steps and not inside
    // StartCoroutine.
    host->StartCoroutine(Failing());
    Steps(2);
    EXPECT_TRUE(Logged("routine failed"));
    EXPECT_EQ(eng.routines().running(), 0u);
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            gameObject()->SetActive(false);
            ++after;  // the frame finishes its current step before it is dropped
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Steps(4);
    // Only the increment before the second co_await ran. The object is inactive but not destroyed,
    // so s can still be read.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(eng.routines().running(), 0u);
}

}  // namespace
