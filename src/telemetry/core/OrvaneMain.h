#pragma once
// Start of the telemetry kit: one call from the app's start-up code on the main thread.
// Start-up creates one instance of every registered module and runs their initialisers in
// ascending priority (registration order within a priority) on a kit worker thread;
// InitComplete turns true once all have run.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "telemetry/core/IOrvaneInit.h"

namespace engine {
class GameObject;
}

class OrvaneMain {
public:
    // Makes the module's one instance. A component module returns the component attached to
    // the kit object (owned by it). Empty for a class that cannot be created (abstract).
    using Factory = std::function<std::shared_ptr<IOrvaneInit>(engine::GameObject* kitObject)>;
    struct Module {
        std::string Name;
        Factory Create;
    };

    static void Init();

    // Adds a module class to the discovery list (ignored when the name is listed already).
    // The program's own modules are listed by start-up itself.
    static void RegisterModule(std::string name, Factory create);
    static std::vector<Module> Modules();

    static inline std::atomic<bool> InitStarted{false};
    static inline std::atomic<bool> InitComplete{false};
    static std::optional<std::thread::id> MainThreadId();

    // priority -> instances, ascending; filled by Init (read by tests and diagnostics).
    static std::map<int, std::vector<std::shared_ptr<IOrvaneInit>>> PriorityToInstances();
    // The names of the modules in the order their initialisers ran in the last start-up.
    static std::vector<std::string> InitOrder();

private:
    static void RunInitialisers();
};

// Lists the program's own modules (defined with them).
void OrvaneRegisterProgramModules();
