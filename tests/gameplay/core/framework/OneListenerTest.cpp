/*
 * Tests a listener list that may be edited while it is being invoked, and the helper that calls a
 * single delegate with optional error handling. Removing an entry leaves a hole, so Count gives
 * the live entries while Length also includes the holes until a pass compacts them. Recorder
 * objects log their calls and can add or remove each other from inside a call, which makes the
 * walking rules visible as a sequence of names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/core/framework/ActionExtentions.h"
#include "gameplay/core/framework/OneListener.h"

using Game::Core::OneListener;

namespace {
// Listeners that record their calls and can edit the list they sit in while it runs.
struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    OneListener<>* list = nullptr;
    Recorder* toRemove = nullptr;
    Recorder* toAdd = nullptr;
    void Call() {
        log->push_back(name);
        if (toRemove) list->Remove(toRemove->Action());
        if (toAdd) list->Add(toAdd->Action());
    }
    // Built from the object and the method, so two results from the same Recorder compare equal,
    // and Remove and Contains can find an entry through a new copy.
    OneListener<>::Action Action() { return {this, &Recorder::Call}; }
};
}  // namespace

TEST(OneListener, AddingTwiceMovesToTheEndUnlessOnlyLiveEntry) {
    std::vector<std::string> log;
    OneListener<> list;
    Recorder a{&log, "a"}, b{&log, "b"};

    list.Add(a.Action());
    list.Add(a.Action());  // the only live entry: nothing changes
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Length(), 1u);

    list.Add(b.Action());
    // The slots go from a, b to hole, b, a: two live entries in a length of three.
    list.Add(a.Action());  // moves behind b, leaving a hole
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Length(), 3u);
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list.Length(), 2u) << "holes are compacted after a pass";

    // Same method but another object, so nothing matches and the list is left alone.
    list.Remove(Recorder{&log, "never added"}.Action());
    EXPECT_EQ(list.Count(), 2);
}

TEST(OneListener, EditsDuringInvokeFollowTheWalkRules) {
    std::vector<std::string> log;
    OneListener<> list;
    Recorder a{&log, "a", &list}, b{&log, "b", &list}, c{&log, "c", &list}, late{&log, "late", &list};
    a.toRemove = &a;  // unsubscribes itself
    b.toRemove = &c;  // removes an entry not yet reached
    b.toAdd = &late;  // subscribes a new action
    list.Add(a.Action());
    list.Add(b.Action());
    list.Add(c.Action());

    // a leaves a hole in its own slot, then b blanks c and appends late. The slots are now hole,
    // b, hole, late; c is skipped, late waits for the next pass, and compaction leaves two.
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << "removed entries are skipped, new ones wait";
    EXPECT_FALSE(list.Contains(a.Action()));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Length(), 2u);

    log.clear();
    b.toAdd = nullptr;
    b.toRemove = nullptr;
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "late"}));
}

// The first listener clears the list while it is running, so the second never hears 7 and the
// later Invoke with 8 reaches nobody.
TEST(OneListener, RemoveAllInsideAPassEndsIt) {
    std::vector<std::string> log;
    OneListener<int> list;
    list.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        list.RemoveAll();
    });
    list.Add([&](int v) { log.push_back("second " + std::to_string(v)); });
    list.Invoke(7);
    list.Invoke(8);
    EXPECT_EQ(log, (std::vector<std::string>{"first 7"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(OneListener, EnumerationShowsHoles) {
    OneListener<> list;
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    list.Add(a.Action());
    list.Add(b.Action());
    list.Remove(a.Action());
    std::vector<bool> live;
    // Iteration yields the holes as empty actions, so a caller has to test each one before calling
    // it. No pass has run yet, so the hole left by a is still there.
    for (const auto& action : list) live.push_back(static_cast<bool>(action));
    EXPECT_EQ(live, (std::vector<bool>{false, true}));
}

TEST(ActionExtentions, SafeInvokeSkipsNullAndRoutesExceptions) {
    using Game::Core::ActionExtentions;
    using Game::Core::ExceptionAction;
    engine::Delegate<void(int, int)> empty;
    ActionExtentions::SafeInvoke(empty, 1, 2);  // nothing happens

    int sum = 0;
    engine::Delegate<void(int, int)> add = [&](int a, int b) { sum = a + b; };
    ActionExtentions::SafeInvoke(add, 2, 3);
    EXPECT_EQ(sum, 5);

    std::string caught;
    engine::Delegate<void(int)> boom = [](int v) { throw std::runtime_error("boom " + std::to_string(v)); };
    // With a handler the exception ends there as a message; without one, as in the last check, it
    // reaches the caller.
    ActionExtentions::SafeInvoke(boom, 4,
                                 ExceptionAction([&](const std::exception& e) { caught = e.what(); }));
    EXPECT_EQ(caught, "boom 4");
    EXPECT_THROW(ActionExtentions::SafeInvoke(boom, 4), std::runtime_error)
        << "only the exception form catches";
}
