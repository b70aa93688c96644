/*
 * Plays the life of an app-open ad from settings: scripted or random load results, an overlay that
 * freezes game time, and events raised through a later queue. Load sets the loaded flag, Show uses
 * it up, and Close restores the time scale and queues the dismissal. Tick, hooked into the
 * engine's Events phase, advances the overlay and then runs the due actions, so without a current
 * engine at construction nothing queued is delivered.
 */
#include "platform/sdk/appopen/AppOpenStandIn.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace platform {

namespace {
std::mutex g_factoryMutex;
AppOpenAds::Factory& FactorySlot() {
    static AppOpenAds::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<IAppOpenAds> AppOpenAds::Create() {
    std::lock_guard lock(g_factoryMutex);
    if (FactorySlot()) return FactorySlot()();
    return std::make_unique<AppOpenStandIn>();
}

void AppOpenAds::SetFactory(Factory factory) {
    std::lock_guard lock(g_factoryMutex);
    FactorySlot() = std::move(factory);
}

AppOpenStandIn::AppOpenStandIn()
    : _rng(static_cast<std::mt19937::result_type>(engine::Settings::GetInt("ads.seed", 1) + 17)) {
    for (auto [failure, key] : {std::pair{Failure::Load, "load"}, std::pair{Failure::Show, "show"}}) {
        const auto* list = engine::Settings::Find(std::string("ads.appOpen.failures.") + key);
        // A missing or non-array list scripts no failures. Entries without a code or description
        // get 0 and a stock text.
        if (!list || !list->is_array()) continue;
        for (const auto& f : *list)
            _failures[failure].push_back({f.value("code", 0), f.value("description", std::string("scripted failure"))});
    }
    _overlay.onCloseTapped = [this] { Close(); };
    if (engine::Engine::HasCurrent())
        _hook = engine::Engine::Current().AddHook(engine::Engine::Phase::Events, engine::Engine::HookSlot::OutsideServices, [this] { Tick(); });
}

AppOpenStandIn::~AppOpenStandIn() {
    // An ad still on screen has set the time scale to 0, so the saved value must be put back or
    // the game would stay frozen.
    if (_showing) engine::Time::SetTimeScale(_savedTimeScale);
    if (_hook && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveHook(_hook);
}

double AppOpenStandIn::Setting(const char* key, double def) const {
    return engine::Settings::GetDouble(std::string("ads.appOpen.") + key, def);
}

// Consumes the oldest scripted failure of this kind, so two entries fail two attempts and the
// third goes through.
std::optional<AdError> AppOpenStandIn::TakeFailure(Failure failure) {
    auto it = _failures.find(failure);
    if (it == _failures.end() || it->second.empty()) return std::nullopt;
    AdError error = it->second.front();
    it->second.pop_front();
    return error;
}

void AppOpenStandIn::Later(double delay, std::function<void()> action) {
    _later.Add(delay, std::move(action));
}

void AppOpenStandIn::Tick() {
    _overlay.Tick(engine::Time::unscaledTime());
    _later.RunDue();
}

void AppOpenStandIn::Initialize(std::function<void()> done) {
    if (!_testDevices.empty()) engine::Log::Info("App-open stand-in: test ads for the emulator and the test device");
    Later(Setting("initSeconds", 0.3), [done = std::move(done)] {
        if (done) done();
    });
}

void AppOpenStandIn::Load(const std::string& adUnitId, std::function<void(const AdError*)> done) {
    ++_loadRequests;
    // A request made during a running load is counted but starts nothing, and its callback is not
    // kept.
    if (_loading) return;
    _loading = true;
    Later(Setting("loadSeconds", 1.0), [this, adUnitId, done = std::move(done)] {
        // Cleared before the callback runs, so that done may start another load at once.
        _loading = false;
        std::optional<AdError> error = TakeFailure(Failure::Load);
        const double fill = Setting("fillRate", 1.0);
        // The draw lies in [0, 1), so with a fill rate of 0.7 a draw of 0.69 fills and 0.7 does
        // not, while a rate of 0 never fills. At 1.0 or more no number is drawn.
        if (!error && fill < 1.0 && std::uniform_real_distribution<double>(0.0, 1.0)(_rng) >= fill)
            error = AdError{3, "No fill"};
        if (!error && adUnitId.empty()) error = AdError{1, "Invalid ad unit"};
        if (error) {
            // The error is a local of this action, so the pointer is valid just during the
            // callback.
            if (done) done(&*error);
            return;
        }
        _loaded = true;
        if (done) done(nullptr);
    });
}

void AppOpenStandIn::Show() {
    std::optional<AdError> error;
    // A scripted show failure is taken last, so an attempt that fails for another reason does not
    // use one up.
    if (_showing)
        error = AdError{19, "An app-open ad is already showing"};
    else if (!_loaded)
        error = AdError{4, "No app-open ad loaded"};
    else
        error = TakeFailure(Failure::Show);
    _loaded = false;
    if (error) {
        Later(0.0, [this, e = *error] { _events.FailedToPresent.Invoke(e); });
        return;
    }
    // Set now although the overlay opens in a later frame, so a second Show in between gets error
    // 19.
    _showing = true;
    Later(0.0, [this] {
        AdOverlay::Content content;
        content.kind = "App-open ad";
        content.headline = "Moon Garden";
        content.body = "Welcome back! Plant glowing flowers and wake up the night sky.";
        content.accent = engine::ColorRGB(0x5C6BC0);
        content.seconds = Setting("seconds", 5.0);
        content.closeAfter = Setting("closeAfter", 2.0);
        // The scale is saved right before it is zeroed, to catch changes made since Show. The
        // overlay and the later queue are given unscaled time, so they keep going while the game
        // stands still.
        _savedTimeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
        _overlay.Open(content, engine::Time::unscaledTime());
        _events.Presented.Invoke();
        _events.Impression.Invoke();
        const AdValue value{static_cast<std::int64_t>(Setting("valueMicros", 4500)),
                            engine::Settings::GetString("ads.appOpen.currency", "EUR")};
        _events.Paid.Invoke(value);
    });
}

void AppOpenStandIn::Close() {
    // Makes a repeated close harmless: the time scale is restored and Dismissed queued once per
    // shown ad.
    if (!_showing) return;
    _showing = false;
    _overlay.Hide();
    engine::Time::SetTimeScale(_savedTimeScale);
    Later(0.0, [this] { _events.Dismissed.Invoke(); });
}

}  // namespace platform
