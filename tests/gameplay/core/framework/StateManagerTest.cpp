/*
 * Checks the order of steps in a state switch by recording them all in one global list. States log
 * Initialize and Dispose, a log sink adds the machine's own "Change state" lines, and a
 * CHANGE_STATE listener adds the final report. A normal switch disposes of the old state, logs the
 * change, initializes the new state and then reports it. The tests cover a switch started inside
 * another, a repeated switch to the same type, and one whose injection fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/StateManager.h"

namespace {
// Global because the states are created by the machine and have no link to the fixture; SetUp
// clears it so that tests do not see each other's entries.
std::vector<std::string> g_events;

struct Needed {
    virtual ~Needed() = default;
};

class TestState : public Game::Core::State {};
class TestMachine : public Game::Core::StateManager<TestState> {};
}  // namespace
HS_INJECT_FIELDS(TestState, void)
HS_INJECT_FIELDS(TestMachine, Game::Core::StateManager<TestState>)

namespace {
class Second;
class First : public TestState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override { g_events.push_back("First.Dispose"); }
    std::string ToString() const override { return "First"; }
    bool switchInside = false;

private:
    // Filled by injection, which therefore has to happen before Initialize uses it.
    TestMachine* _machine = nullptr;
};
class Second : public TestState {
public:
    void Initialize() override { g_events.push_back("Second.Initialize"); }
    void Dispose() override { g_events.push_back("Second.Dispose"); }
    std::string ToString() const override { return "Second"; }
};
class NeedsMore : public TestState {
    HS_INJECTABLE;

public:
    void Initialize() override { g_events.push_back("NeedsMore.Initialize"); }
    void Dispose() override {}

private:
    // Its type is not registered in SetUp, so switching to this state fails until a test installs
    // a Needed.
    Needed* _needed = nullptr;
};
}  // namespace
HS_INJECT_FIELDS(First, TestState, _machine)
HS_INJECT_FIELDS(Second, TestState)
HS_INJECT_FIELDS(NeedsMore, TestState, _needed)

namespace {

// Defined down here because SwitchToState<Second>() needs the complete Second class.
void First::Initialize() {
    g_events.push_back("First.Initialize");
    if (switchInside) _machine->SwitchToState<Second>();
}

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        sink = engine::Log::AddSink([](engine::LogLevel, std::string_view line) {
            // rfind with position 0 matches only at the start of the line, so other log output
            // stays out of the list.
            if (line.rfind("Change state ", 0) == 0) g_events.emplace_back(line);
        });
        machine = std::make_shared<TestMachine>();
        injector = std::make_shared<Injection::Injector>(&context);
        context.Install({machine, injector});
        context.ApplyInstall();
        machine->CHANGE_STATE += [](TestState* s) { g_events.push_back("CHANGE_STATE " + s->ToString()); };
    }
    // The log outlives the fixture; a sink left in place would record each "Change state" line
    // twice in the next test.
    void TearDown() override { engine::Log::RemoveSink(sink); }

    Injection::Context context;
    std::shared_ptr<TestMachine> machine;
    std::shared_ptr<Injection::Injector> injector;
    std::uint64_t sink = 0;
};

// The inner switch runs completely inside First.Initialize. When the outer one resumes, the
// current state is already Second, so the report names Second twice and First not at all.
TEST_F(StateManagerTest, NestedSwitchRunsToItsEndBeforeTheOuterReport) {
    auto first = std::make_shared<First>();
    first->switchInside = true;
    machine->SwitchToState(first);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Change state First", "First.Initialize", "First.Dispose",
                                                  "Change state Second", "Second.Initialize",
                                                  "CHANGE_STATE Second", "CHANGE_STATE Second"}));
    EXPECT_EQ(machine->Current()->ToString(), "Second");
}

// Asking for the type that is already current is not skipped: the same object is disposed of and
// initialized again.
TEST_F(StateManagerTest, SwitchByTypeCachesAndReinitialisesTheSameObject) {
    Second* a = machine->SwitchToState<Second>();
    Second* b = machine->SwitchToState<Second>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"Change state Second", "Second.Initialize", "CHANGE_STATE Second",
                                        "Second.Dispose", "Change state Second", "Second.Initialize",
                                        "CHANGE_STATE Second"}));
    g_events.clear();
    machine->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"Second.Dispose"}));
    EXPECT_EQ(machine->Current(), nullptr);
}

TEST_F(StateManagerTest, FailedInjectionLeavesThePreviousStateCurrent) {
    machine->SwitchToState<Second>();
    g_events.clear();
    // Injection comes before the old state is disposed of, so a failed lookup leaves Second
    // running.
    EXPECT_THROW(machine->SwitchToState<NeedsMore>(), Injection::LookupError);
    EXPECT_TRUE(g_events.empty()) << "the previous state was not disposed";
    EXPECT_EQ(machine->Current()->ToString(), "Second");

    auto needed = std::make_shared<Needed>();
    context.Install({needed});
    // With Needed installed the same request succeeds, so the earlier failure does not block the
    // type.
    NeedsMore* state = machine->SwitchToState<NeedsMore>();
    EXPECT_EQ(g_events.front(), "Second.Dispose");
    EXPECT_EQ(machine->Current(), state) << "the cached object from the failed switch is reused";
}

}  // namespace
