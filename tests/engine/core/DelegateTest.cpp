/*
 * Checks how delegates compare and how an event keeps its list of handlers. A delegate is equal to
 * another when target and method match, and removal from an event relies on that equality.
 * Listeners append to a log owned by the test, so the log shows both who was called and in what
 * order. The free function adds to a global counter instead, which a test must reset before using
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Delegate.h"

using engine::Delegate;
using engine::Event;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnA(int v) { log->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { log->push_back(name + ".B" + std::to_string(v)); }
};
int g_free = 0;
void FreeHandler(int v) { g_free += v; }
}  // namespace

TEST(Delegates, EqualityIsOnTargetAndMethod) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    using D = Delegate<void(int)>;
    EXPECT_EQ(D(&x, &Listener::OnA), D(&x, &Listener::OnA));
    EXPECT_FALSE(D(&x, &Listener::OnA) == D(&x, &Listener::OnB));
    EXPECT_FALSE(D(&x, &Listener::OnA) == D(&y, &Listener::OnA));
    EXPECT_EQ(D(&FreeHandler), D(&FreeHandler));
    D lambda = [](int) {};
    D copy = lambda;
    EXPECT_EQ(lambda, copy);
    // A lambda has no target or method to compare, so only copies of the same delegate are equal.
    EXPECT_FALSE(lambda == D([](int) {}));
}

TEST(Delegates, EventRemovesExactlyWhatWasAdded) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    Event<int> ev;
    ev += {&x, &Listener::OnA};
    ev += {&y, &Listener::OnA};
    ev += {&x, &Listener::OnA};
    // The list goes from x, y, x to x, y, so x is still called first.
    ev -= {&x, &Listener::OnA};  // the last occurrence goes
    ev -= {&x, &Listener::OnB};  // never added: nothing happens
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A1", "y.A1"}));
}

TEST(Delegates, ChangesDuringInvocationApplyToTheNextOne) {
    std::vector<std::string> log;
    Event<int> ev;
    Listener late{&log, "late"};
    // Declared before it is assigned, so the lambda can capture it by reference and remove itself.
    Delegate<void(int)> self;
    self = [&](int v) {
        log.push_back("self" + std::to_string(v));
        ev -= self;                      // removes itself
        ev += {&late, &Listener::OnA};   // adds another
    };
    ev += self;
    ev += &FreeHandler;
    g_free = 0;
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self1"}));
    EXPECT_EQ(g_free, 1);  // the walk went on over the list as it was
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "late.A2"}));
    // The second call adds 2 to the earlier 1.
    EXPECT_EQ(g_free, 3);
}
