#pragma once
// What the game asks of an analytics and push-messaging service: a dependency check that
// completes asynchronously (possibly on a worker thread), event logging with ordered
// parameters, collection and push-token switches, and token and message callbacks. A phone
// build puts the vendor SDK behind this; the desktop build uses AnalyticsStandIn.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "platform/sdk/EventJournal.h"

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);
// "Available", "UnavailableMissing", ...; UnavailableOther for anything unknown.
DependencyStatus DependencyStatusFromString(const std::string& text);

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class IAnalyticsService {
public:
    using TokenHandler = engine::Delegate<void(const std::string&)>;
    using MessageHandler = engine::Delegate<void(const PushMessage&)>;

    virtual ~IAnalyticsService() = default;

    // `done` runs once, on any thread, with the outcome.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const EventParams& params = {}) = 0;

    // Thread-safe; the handlers are called on the main thread.
    virtual void AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveTokenReceived(const TokenHandler& handler) = 0;
    virtual void AddMessageReceived(MessageHandler handler) = 0;
    virtual void RemoveMessageReceived(const MessageHandler& handler) = 0;

    // Ends work in flight (a running check is waited for); nothing is called back afterwards.
    virtual void Shutdown() = 0;
};

// Makes the app's analytics service: the stand-in unless a factory was installed.
class AnalyticsService {
public:
    using Factory = std::function<std::shared_ptr<IAnalyticsService>()>;
    static std::shared_ptr<IAnalyticsService> Create();
    static void SetFactory(Factory factory);  // empty restores the stand-in
};

}  // namespace platform
