#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FaultInjector.h"

namespace backend {
namespace {

using nlohmann::json;

// Until a request waits out the delay (a minute at most: the test's checks fail then).
void UntilDelayed(const FaultInjector& f) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (f.Delayed() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(FaultInjector, NoFaultByDefault) {
    FaultInjector f;
    EXPECT_EQ(f.Decide("/level-log").action, FaultAction::None);
}

TEST(FaultInjector, FailNextCountsDownThenSwitchesOff) {
    FaultInjector f;
    f.Apply(json{{"status", 503}, {"failNext", 2}, {"failBody", "{\"e\":1}"}});
    for (int i = 0; i < 2; ++i) {
        const auto d = f.Decide("/level-log");
        EXPECT_EQ(d.action, FaultAction::Status);
        EXPECT_EQ(d.status, 503);
        EXPECT_EQ(d.body, "{\"e\":1}");
    }
    // The second failure used up failNext, so the whole fault is off, not only for this request.
    EXPECT_EQ(f.Decide("/level-log").action, FaultAction::None);
    EXPECT_FALSE(f.Current().FaultOn());
}

TEST(FaultInjector, PathsSelectWhichRequestsFail) {
    FaultInjector f;
    f.Apply(json{{"dropConnections", true}, {"paths", json::array({"/session-log"})}});
    EXPECT_EQ(f.Decide("/level-log").action, FaultAction::None);
    EXPECT_EQ(f.Decide("/session-log").action, FaultAction::Drop);
    // An empty list selects every path, and dropConnections is still on from the first change.
    f.Apply(json{{"paths", json::array()}});
    EXPECT_EQ(f.Decide("/level-log").action, FaultAction::Drop);
}

TEST(FaultInjector, FailRateFailsAboutThatShare) {
    // The fixed seed makes the random sequence the same on each run.
    FaultInjector f({}, 42);
    f.Apply(json{{"failRate", 0.25}});
    EXPECT_EQ(f.Current().status, 500) << "a rate alone means server errors";
    int failed = 0;
    for (int i = 0; i < 2000; ++i) failed += f.Decide("/ads-log").action == FaultAction::Status;
    // A rate of 0.25 over 2000 calls gives 500 expected failures, so the limits allow 100 either
    // way.
    EXPECT_GT(failed, 400);
    EXPECT_LT(failed, 600);
}

TEST(FaultInjector, ResetAndBadChanges) {
    FaultInjector f;
    f.Apply(json{{"status", 404}, {"delayMs", 10}});
    const std::vector<json> bad = {
        json{{"status", 42}},
        json{{"status", "500"}},
        json{{"failRate", 1.5}},
        json{{"failNext", -1}},
        json{{"delayMs", 0.5}},
        json{{"paths", "/level-log"}},
        json{{"paths", json::array({"level"})}},
        json{{"dropConnections", 1}},
        json{{"nonsense", true}},
        json::array(),
    };
    for (const auto& change : bad) {
        EXPECT_THROW(f.Apply(change), std::invalid_argument) << change.dump();
        EXPECT_EQ(f.Current().status, 404) << "a refused change leaves everything as it was";
    }
    // The reset takes effect before the other keys of the same change: status 404 goes and the new
    // delay stays. A delay alone does not count as a fault.
    f.Apply(json{{"reset", true}, {"delayMs", 5}});
    EXPECT_FALSE(f.Current().FaultOn());
    EXPECT_EQ(f.Current().delayMs, 5);
}

TEST(FaultInjector, DelayWaitsAndShutdownCutsItShort) {
    FaultInjector f;
    f.Apply(json{{"delayMs", 150}});
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(f.Decide("/level-log").action, FaultAction::None);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

    f.Apply(json{{"delayMs", 60000}});
    start = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        UntilDelayed(f);
        f.Shutdown();
    });
    f.Decide("/level-log");
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(FaultInjector, ClearingTheDelayReleasesWaitingRequests) {
    FaultInjector f;
    f.Apply(json{{"delayMs", 60000}});
    const auto start = std::chrono::steady_clock::now();
    std::thread changer([&] {
        UntilDelayed(f);
        f.Apply(json{{"reset", true}});
    });
    f.Decide("/level-log");
    changer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(FaultInjector, AFaultSwitchedOffDuringTheDelayDoesNotHit) {
    FaultInjector f;
    f.Apply(json{{"status", 500}, {"delayMs", 300}});
    std::thread changer([&] {
        UntilDelayed(f);
        f.Apply(json{{"status", 0}});
    });
    EXPECT_EQ(f.Decide("/level-log").action, FaultAction::None);
    changer.join();
}

}  // namespace
}  // namespace backend
