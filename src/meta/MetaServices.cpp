/*
 * Routes the version check and its prompts to a replaceable backend, with a logging fallback when
 * none is installed. The network test does not go through the backend; it asks the engine
 * directly, so installing a kit does not change its answer.
 */
#include "meta/MetaServices.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace MetaServices {
namespace {

class NoKit final : public Backend {
public:
    // Reporting up to date keeps a build without the kit from being held up by an update it cannot
    // offer.
    bool IsUpToDate() override { return true; }
    void ShowUpdatePopup() override { engine::Log::Info("Update prompt (no services kit in this build)"); }
    void ShowInternetRequirePopup() override {
        engine::Log::Warning("No network: a game needs the internet (no services kit in this build to say so)");
    }
};

Backend& None() {
    static NoKit none;
    return none;
}
Backend*& Current() {
    static Backend* current = &None();
    return current;
}

}  // namespace

void SetBackend(Backend* backend) { Current() = backend ? backend : &None(); }
bool IsUpToDate() { return Current()->IsUpToDate(); }
void ShowUpdatePopup() { Current()->ShowUpdatePopup(); }
void ShowInternetRequirePopup() { Current()->ShowInternetRequirePopup(); }
bool IsInternetReachable() {
    // Any state other than NotReachable counts as a network.
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace MetaServices
