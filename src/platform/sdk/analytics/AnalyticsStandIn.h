#pragma once
// Analytics without a vendor SDK. The dependency check completes on a worker thread after
// "analytics.dependencyCheckSeconds" with the status named by "analytics.dependencyStatus";
// logged events go to the event journal under "analytics" while collection is on; with token
// registration on, a push token is issued and handed to the token handlers on the main thread
// (in the frame after). The token is never written anywhere in the clear.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdk/analytics/IAnalyticsService.h"

namespace platform {

class AnalyticsStandIn final : public IAnalyticsService {
public:
    static constexpr const char* Service = "analytics";

    AnalyticsStandIn();
    ~AnalyticsStandIn() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const EventParams& params = {}) override;

    void AddTokenReceived(TokenHandler handler) override;
    void RemoveTokenReceived(const TokenHandler& handler) override;
    void AddMessageReceived(MessageHandler handler) override;
    void RemoveMessageReceived(const MessageHandler& handler) override;
    void Shutdown() override;

    // A push message arriving (delivered on the main thread in a later frame).
    void SimulateMessage(PushMessage message);
    bool collectionEnabled() const { return _collection; }

private:
    void Post(std::function<void()> action);
    void DeliverPending();

    std::atomic<bool> _collection{true};
    std::atomic<bool> _stopping{false};
    std::thread _check;
    std::mutex _mutex;  // guards everything below
    std::vector<TokenHandler> _tokenHandlers;
    std::vector<MessageHandler> _messageHandlers;
    std::vector<std::function<void()>> _pending;
    bool _tokenIssued = false;
    std::uint64_t _hook = 0;
};

}  // namespace platform
