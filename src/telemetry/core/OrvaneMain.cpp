/*
 * Brings the kit up in two stages. Init, on the calling thread, records that thread, creates the
 * module instances and groups them by priority; RunInitialisers, handed to OrvaneThreadUtils, then
 * initialises them one after another. Both stages share one mutex-guarded state, and neither holds
 * the mutex while module code runs. A module that throws is logged and passed over, so the others
 * still start.
 */
#include "telemetry/core/OrvaneMain.h"

#include <mutex>

#include "engine/core/Engine.h"

#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/ThreadException.h"

namespace {

constexpr auto kMainColor = OrvaneLogUtils::CoreColor;

struct Entry {
    std::string name;
    std::shared_ptr<IOrvaneInit> instance;
};

struct MainState {
    std::mutex mutex;
    std::vector<OrvaneMain::Module> modules;
    std::map<int, std::vector<Entry>> priorityToInstances;
    std::vector<std::string> initOrder;
    // Atomic so that MainThreadId can read it without the mutex; the default id stands for "not
    // started yet".
    std::atomic<std::thread::id> mainThreadId{};
};

// Allocated once and never deleted, so it stays usable by code that runs during static
// destruction.
MainState& M() {
    static MainState* m = new MainState();
    return *m;
}

// The kit starts afresh with every engine: its modules, their instances and the start-up flags
// go when the engine stops (the kit's threads have ended with the kit object by then).
HS_CLEAR_AT_STOP([] {
    {
        std::lock_guard lock(M().mutex);
        M().modules.clear();
        M().priorityToInstances.clear();
        M().initOrder.clear();
        M().mainThreadId = std::thread::id{};
    }
    OrvaneMain::InitStarted = false;
    OrvaneMain::InitComplete = false;
});

}  // namespace

void OrvaneMain::RegisterModule(std::string name, Factory create) {
    std::lock_guard lock(M().mutex);
    // The first registration of a name wins; the factory of a later one is discarded.
    for (auto& m : M().modules)
        if (m.Name == name) return;
    M().modules.push_back({std::move(name), std::move(create)});
}

std::vector<OrvaneMain::Module> OrvaneMain::Modules() {
    std::lock_guard lock(M().mutex);
    return M().modules;
}

std::optional<std::thread::id> OrvaneMain::MainThreadId() {
    const auto id = M().mainThreadId.load();
    if (id == std::thread::id{}) return std::nullopt;
    return id;
}

std::map<int, std::vector<std::shared_ptr<IOrvaneInit>>> OrvaneMain::PriorityToInstances() {
    std::lock_guard lock(M().mutex);
    std::map<int, std::vector<std::shared_ptr<IOrvaneInit>>> out;
    for (auto& [priority, list] : M().priorityToInstances)
        for (auto& e : list) out[priority].push_back(e.instance);
    return out;
}

std::vector<std::string> OrvaneMain::InitOrder() {
    std::lock_guard lock(M().mutex);
    return M().initOrder;
}

void OrvaneMain::Init() {
    if (InitStarted) return;
    try {
        OrvaneLogUtils::Info("Sdk Initialize Started", kMainColor);
        M().mainThreadId = std::this_thread::get_id();
        InitComplete = false;
        OrvaneSceneObjectUtils::Instance();

        OrvaneRegisterProgramModules();
        engine::GameObject* kitObject = OrvaneSceneObjectUtils::SceneObject();
        // Collected locally and published under the lock afterwards, because a factory that called
        // RegisterModule while the mutex was held would deadlock.
        std::map<int, std::vector<Entry>> discovered;
        for (auto& module : Modules()) {
            // Caught per module, so a failing factory costs only its own module.
            try {
                if (!module.Create) continue;  // cannot be created (abstract)
                auto instance = module.Create(kitObject);
                if (!instance) continue;
                // The priority is read before the instance is moved from, since the object of a
                // member call is evaluated before its arguments.
                discovered[instance->GetPriority()].push_back({module.Name, std::move(instance)});
            } catch (const std::exception& e) {
                OrvaneLogUtils::Error(e, kMainColor);
            }
        }
        {
            std::lock_guard lock(M().mutex);
            M().priorityToInstances = std::move(discovered);
            M().initOrder.clear();
        }
        OrvaneThreadUtils::Execute(&OrvaneMain::RunInitialisers);
        InitStarted = true;
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kMainColor);
    }
}

void OrvaneMain::RunInitialisers() {
    try {
        OrvaneLogUtils::Info("Orvane Main start initializing", kMainColor);
        std::map<int, std::vector<Entry>> snapshot;
        {
            std::lock_guard lock(M().mutex);
            // The copy shares the instances but frees the mutex, so an Init may itself call
            // InitOrder or PriorityToInstances.
            snapshot = M().priorityToInstances;
        }
        for (auto& [priority, list] : snapshot) {
            for (auto& entry : list) {
                try {
                    entry.instance->Init();
                    OrvaneLogUtils::Info(entry.name + " init complete", kMainColor);
                } catch (const ThreadException& e) {
                    OrvaneLogUtils::Warning(e, kMainColor);
                } catch (const std::exception& e) {
                    OrvaneLogUtils::Error(e, kMainColor);
                }
                // Reached after a failed Init as well, so the list shows the order of attempts,
                // not of successes.
                std::lock_guard lock(M().mutex);
                M().initOrder.push_back(entry.name);
            }
        }
        OrvaneLogUtils::Info("Initialize complete", kMainColor);
        // Set even when single modules failed. RetentionCounter::WaitAndSend polls this flag, so
        // it must come after the loop.
        InitComplete = true;
    } catch (const std::exception& e) {
        OrvaneLogUtils::Error(e, kMainColor);
        InitStarted = false;
    }
}
