// Start-up: module discovery by priority, failures of single modules, a second call.

#include "KitFixture.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/ThreadException.h"

using namespace std::chrono_literals;

namespace {

// Does nothing when started, so its place in the start order depends on its priority alone.
class OrderedModule : public IOrvaneInit {
public:
    explicit OrderedModule(int priority) : _priority(priority) {}
    void Init() override {}
    int GetPriority() override { return _priority; }

private:
    int _priority;
};

// Throws an ordinary exception, which start-up logs as an error.
class FailingModule : public IOrvaneInit {
public:
    void Init() override { throw std::runtime_error("module broke"); }
    int GetPriority() override { return 1; }
};

// Throws the exception of a hand-off that timed out, which start-up logs as a warning instead of
// an error.
class SlowHandOffModule : public IOrvaneInit {
public:
    void Init() override { throw ThreadException("Orvane Player Pref loading not responding"); }
    int GetPriority() override { return 3; }
};

}  // namespace

class KitInit : public KitTest {};

TEST_F(KitInit, ModulesRunByPriorityThenDiscoveryOrderAndFailuresDoNotStopTheRest) {
    UseHost("http://127.0.0.1:9");  // no server: the configuration request fails fast
    // The modules are registered out of priority order, so the expected list can only come from
    // sorting.
    OrvaneMain::RegisterModule("LateModule", [](engine::GameObject*) { return std::make_shared<OrderedModule>(7); });
    OrvaneMain::RegisterModule("FailingModule", [](engine::GameObject*) { return std::make_shared<FailingModule>(); });
    // A module without a factory is passed over and does not appear in the start order.
    OrvaneMain::RegisterModule("AbstractModule", nullptr);
    OrvaneMain::RegisterModule("SlowHandOff", [](engine::GameObject*) { return std::make_shared<SlowHandOffModule>(); });
    OrvaneMain::RegisterModule("EarlyModule", [](engine::GameObject*) { return std::make_shared<OrderedModule>(-3); });

    // Init returns before the modules are done. Completion needs frames, so the flag is awaited
    // with RunUntil.
    OrvaneMain::Init();
    EXPECT_TRUE(OrvaneMain::InitStarted);
    EXPECT_FALSE(OrvaneMain::InitComplete);
    ASSERT_TRUE(RunUntil([] { return OrvaneMain::InitComplete.load(); }, 20s));

    // Lower priorities start first, from -3 up to 7. Modules that threw are listed too: the list
    // records the attempt, not the success.
    EXPECT_EQ(OrvaneMain::InitOrder(),
              (std::vector<std::string>{"EarlyModule", "OrvanePlayerPrefUtils", "RetentionCounter", "RealConfig",
                                        "FailingModule", "PlayTimeCounter", "SlowHandOff",
                                        "DwhMessage::OrvaneMessageInit", "LateModule"}));
    EXPECT_EQ(CountLogged("<color=#ecbd77> module broke </color>", engine::LogLevel::Error), 1);
    EXPECT_EQ(CountLogged("Orvane Player Pref loading not responding", engine::LogLevel::Warning), 1);
    EXPECT_FALSE(Logged("FailingModule init complete"));
    EXPECT_TRUE(Logged("<color=#ecbd77> EarlyModule init complete </color>"));
    EXPECT_TRUE(Logged("Orvane Main start initializing"));
    EXPECT_TRUE(OrvaneSceneObjectUtils::IsMainThread());

    // The component module is the one on the kit object.
    auto instances = OrvaneMain::PriorityToInstances();
    // EarlyModule shares priority -3 with the kit's preference module, the next one in the order
    // above.
    EXPECT_EQ(instances[-3].size(), 2u);
}
