/*
 * Journals events, times a simulated dependency check on its own thread and queues callbacks for
 * the engine's Events phase. Token and message deliveries go into one pending list under the
 * mutex, and the hook added by the constructor drains it. The dependency result bypasses that list
 * and is reported straight from the worker thread. Shutdown stops the worker and drops what is
 * still queued; the destructor runs it before removing the hook.
 */
#include "platform/sdk/analytics/AnalyticsStandIn.h"

#include <chrono>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"

namespace platform {

namespace {
// Indexed by the numeric value of DependencyStatus, so the order must match the enum:
// UnavailableMissing is 3 and finds the fourth name.
constexpr const char* kStatusNames[] = {
    "Available",          "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdateRequired", "UnavailableUpdating", "UnavailableOther",
};

std::mutex g_factoryMutex;
// The function-local static is built on first use. Callers hold g_factoryMutex for as long as they
// use the reference.
AnalyticsService::Factory& FactorySlot() {
    static AnalyticsService::Factory factory;
    return factory;
}

std::string NewToken() {
    std::random_device rd;
    std::mt19937_64 gen(rd());
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 64; ++i) token += hex[gen() % 16];
    return token;
}
}  // namespace

const char* ToString(DependencyStatus status) { return kStatusNames[static_cast<int>(status)]; }

DependencyStatus DependencyStatusFromString(const std::string& text) {
    for (int i = 0; i < static_cast<int>(std::size(kStatusNames)); ++i)
        if (text == kStatusNames[i]) return static_cast<DependencyStatus>(i);
    return DependencyStatus::UnavailableOther;
}

std::shared_ptr<IAnalyticsService> AnalyticsService::Create() {
    std::lock_guard lock(g_factoryMutex);
    // The factory runs with the mutex held, so it must not call Create or SetFactory itself.
    if (FactorySlot()) return FactorySlot()();
    return std::make_shared<AnalyticsStandIn>();
}

void AnalyticsService::SetFactory(Factory factory) {
    std::lock_guard lock(g_factoryMutex);
    FactorySlot() = std::move(factory);
}

AnalyticsStandIn::AnalyticsStandIn() {
    // With no current engine there is no hook, _hook stays 0 and queued deliveries are not
    // drained.
    if (engine::Engine::HasCurrent())
        _hook = engine::Engine::Current().AddHook(engine::Engine::Phase::Events, engine::Engine::HookSlot::OutsideServices, [this] { DeliverPending(); });
}

AnalyticsStandIn::~AnalyticsStandIn() {
    Shutdown();
    if (_hook && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveHook(_hook);
}

void AnalyticsStandIn::Shutdown() {
    _stopping = true;
    // A thread cannot join itself, so a Shutdown called from inside the check's own callback skips
    // the wait.
    if (_check.joinable() && _check.get_id() != std::this_thread::get_id()) _check.join();
    std::lock_guard lock(_mutex);
    _pending.clear();
}

void AnalyticsStandIn::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // A finished thread stays joinable until it is joined, so a second call is ignored even after
    // the first check has completed.
    if (_check.joinable() || _stopping) return;
    const double seconds = engine::Settings::GetDouble("analytics.dependencyCheckSeconds", 0.3);
    const DependencyStatus status =
        DependencyStatusFromString(engine::Settings::GetString("analytics.dependencyStatus", "Available"));
    // The settings were read on the calling thread and the worker gets copies, so it does not
    // touch Settings.
    _check = std::thread([this, seconds, status, done = std::move(done)] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Sleeping in 10 ms slices lets Shutdown's join return soon after _stopping is set, not
        // after the whole delay.
        while (!_stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!_stopping && done) done(status);
    });
}

void AnalyticsStandIn::SetAnalyticsCollectionEnabled(bool enabled) { _collection = enabled; }

void AnalyticsStandIn::SetTokenRegistrationOnInitEnabled(bool enabled) {
    // Disabling does nothing here: a token already queued is still delivered.
    if (!enabled) return;
    std::lock_guard lock(_mutex);
    // One token per object; enabling again neither makes a new one nor repeats the delivery.
    if (_tokenIssued) return;
    _tokenIssued = true;
    std::string token = NewToken();
    _pending.push_back([this, token] {
        // The handlers are copied at delivery, so one added after the token was queued still gets
        // it. They are called with the mutex released because a handler may add or remove
        // handlers, which takes the same lock.
        std::vector<TokenHandler> handlers;
        {
            std::lock_guard inner(_mutex);
            handlers = _tokenHandlers;
        }
        for (auto& h : handlers) h(token);
    });
}

void AnalyticsStandIn::LogEvent(const std::string& name, const EventParams& params) {
    if (!_collection) return;
    EventJournal::Shared().Append(Service, name, params);
}

void AnalyticsStandIn::AddTokenReceived(TokenHandler handler) {
    std::lock_guard lock(_mutex);
    _tokenHandlers.push_back(std::move(handler));
}

void AnalyticsStandIn::RemoveTokenReceived(const TokenHandler& handler) {
    std::lock_guard lock(_mutex);
    // Searches from the newest entry down and removes one match, so a handler added twice needs
    // two removals. The test decrements after comparing, so the unsigned index stops cleanly: size
    // 3 visits 2, 1, 0.
    for (auto i = _tokenHandlers.size(); i-- > 0;)
        if (_tokenHandlers[i] == handler) {
            _tokenHandlers.erase(_tokenHandlers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void AnalyticsStandIn::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(_mutex);
    _messageHandlers.push_back(std::move(handler));
}

void AnalyticsStandIn::RemoveMessageReceived(const MessageHandler& handler) {
    std::lock_guard lock(_mutex);
    for (auto i = _messageHandlers.size(); i-- > 0;)
        if (_messageHandlers[i] == handler) {
            _messageHandlers.erase(_messageHandlers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void AnalyticsStandIn::SimulateMessage(PushMessage message) {
    Post([this, message = std::move(message)] {
        std::vector<MessageHandler> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _messageHandlers;
        }
        for (auto& h : handlers) h(message);
    });
}

void AnalyticsStandIn::Post(std::function<void()> action) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(action));
}

void AnalyticsStandIn::DeliverPending() {
    // Swapping the list out keeps the lock short, since the actions lock _mutex themselves.
    // Anything they post lands in the emptied list and waits for the next drain.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(_mutex);
        due.swap(_pending);
    }
    for (auto& action : due) action();
}

}  // namespace platform
