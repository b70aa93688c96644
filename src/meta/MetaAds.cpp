/*
 * Forwards each free function to one current backend, held as a pointer shared by the whole
 * program. That pointer starts at a built-in backend that has no ads and returns to it when
 * SetBackend gets nullptr, so the forwarding functions need no null check.
 */
#include "meta/MetaAds.h"

#include "engine/core/Log.h"

namespace MetaAds {
namespace {

// No ad controller: nothing is ever loaded, so rewarded requests fail and the app-open ad
// never becomes ready.
class NoAds final : public Backend {
public:
    bool IsInitialized() override { return false; }
    void InitializeAnalytics() override {}
    // The fail callback runs before this call returns, so callers must be ready for it at once;
    // success is dropped.
    void ShowRewardedAd(std::function<void()>, std::function<void()> fail, const std::string& placement) override {
        engine::Log::Info("Rewarded ad \"" + placement + "\" not available");
        if (fail) fail();
    }
    void ShowBanner() override {}
    bool IsOOAReady() override { return false; }
    void ShowOAAIfReady() override {}
};

Backend& None() {
    static NoAds none;
    return none;
}
// Returns a reference to the pointer itself so that SetBackend can assign through it.
Backend*& Current() {
    static Backend* current = &None();
    return current;
}

}  // namespace

// The backend must outlive its use here: its owner should pass nullptr before destroying it.
void SetBackend(Backend* backend) { Current() = backend ? backend : &None(); }

bool IsInitialized() { return Current()->IsInitialized(); }
void InitializeAnalytics() { Current()->InitializeAnalytics(); }
void ShowRewardedAd(std::function<void()> success, std::function<void()> fail, const std::string& placement) {
    Current()->ShowRewardedAd(std::move(success), std::move(fail), placement);
}
void ShowBanner() { Current()->ShowBanner(); }
bool IsOOAReady() { return Current()->IsOOAReady(); }
void ShowOAAIfReady() { Current()->ShowOAAIfReady(); }

}  // namespace MetaAds
