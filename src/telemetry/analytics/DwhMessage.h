#pragma once
// The data-warehouse messages: a common base with the device and app fields shared by every
// message, and one class per message type. Constructors validate their arguments (throwing
// DwhMessageException with the texts the publisher's tools expect) and record what the
// rules need in the kit's store; Wrap() numbers the message and puts it in its envelope.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "telemetry/analytics/DataWrapper.h"
#include "telemetry/analytics/DwhTypes.h"
#include "telemetry/core/IOrvaneInit.h"
#include "telemetry/core/OrvaneDateTime.h"
#include "telemetry/core/OrvaneJson.h"

class DwhMessage {
public:
    static constexpr const char* SDKVersionValue = "2.0.6";

    // The fields every message carries, set once at start-up by OrvaneMessageInit.
    struct CommonFields {
        OptText GameId, GameName, Platform, AppVersion, DeviceId, AbTestingVariable, AbTestingValue, AccountId;
        int RetentionDay = 0;
        OptText SDKVersion, InstallDay;
    };
    static CommonFields Common();
    static void SetCommon(CommonFields fields);

    // Fills the common fields (priority 5: after the retention counter and the configuration).
    class OrvaneMessageInit : public IOrvaneInit {
    public:
        void Init() override;
        int GetPriority() override { return 5; }
    };

    virtual ~DwhMessage() = default;
    virtual std::string GetAPI() const = 0;
    virtual const char* ClassName() const = 0;
    virtual std::shared_ptr<DwhMessage> Clone() const = 0;

    // Takes the type's running number into ApiId and returns the envelope.
    DataWrapper Wrap();
    // The message's JSON: the type's own keys, then the common keys.
    OrderedJson ToJson() const;

    int ApiId = 0;

protected:
    virtual void WriteOwn(OrderedJson& j) const = 0;
};

class DwhSessionLog final : public DwhMessage {
public:
    DwhSessionLog(int maxPassedLevel, int sessionTime, OptText gameMode);
    DwhSessionLog(std::int64_t maxPassedLevel, std::int64_t sessionTime, OptText gameMode);
    static inline std::atomic<int> SessionId{-1};  // -1: not yet assigned in this run

    int SessionTime = 0;
    OptText GameMode;
    int Level = 0;
    int SessionIdValue = -1;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhSessionLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhSessionLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhLevelLog final : public DwhMessage {
public:
    DwhLevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status);
    DwhLevelLog(std::int64_t level, std::int64_t duration, std::int64_t wave, OptText difficulty, LevelStatus status);

    int Level = 0, Duration = 0, Wave = 0;
    OptText Difficulty, Status;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhLevelLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhLevelLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhFunnelLog final : public DwhMessage {
public:
    DwhFunnelLog(OptText funnelName, OptText action, int priority, int level);
    DwhFunnelLog(OptText funnelName, OptText action, std::int64_t priority, std::int64_t level);

    OptText Action, FunnelName;
    int Priority = 0;
    OptText FunnelDay;
    int Level = 0;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhFunnelLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhFunnelLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhResourceLog final : public DwhMessage {
public:
    static constexpr int ItemIdMaxLength = 50;
    DwhResourceLog(int maxPassedLevel, ::FlowType flowType, OptText itemType, OptText itemId, OptText currency, int amount);
    DwhResourceLog(std::int64_t maxPassedLevel, ::FlowType flowType, OptText itemType, OptText itemId, OptText currency,
                   std::int64_t amount);

    OptText FlowType, ItemType, ItemId, Currency;
    int Amount = 0, Level = 0;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhResourceLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhResourceLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhAdsLog final : public DwhMessage {
public:
    DwhAdsLog(int maxPassedLevel, AdType type, OptText adWhere);
    DwhAdsLog(std::int64_t maxPassedLevel, AdType type, OptText adWhere);

    OptText Type, AdWhere;
    int Level = 0;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhAdsLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhAdsLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhInAppLog final : public DwhMessage {
public:
    DwhInAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price, OptText transactionId,
                OptText purchaseToken, OptText where);
    DwhInAppLog(std::int64_t maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                OptText transactionId, OptText purchaseToken, OptText where);

    OptText ProductId, CurrencyCode, Price, TransactionId, PurchaseToken, Where;
    int Level = 0;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhInAppLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhInAppLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhPropertyLog final : public DwhMessage {
public:
    DwhPropertyLog(OptText name, OptText type);

    OptText Name, Type;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhPropertyLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhPropertyLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

class DwhRetentionLog final : public DwhMessage {
public:
    DwhRetentionLog(int day, const OrvaneDateTime& localDate);
    DwhRetentionLog(std::int64_t day, const OrvaneDateTime& localDate);

    int Day = 0;
    OptText LocalDate;

    std::string GetAPI() const override;
    const char* ClassName() const override { return "DwhRetentionLog"; }
    std::shared_ptr<DwhMessage> Clone() const override { return std::make_shared<DwhRetentionLog>(*this); }

protected:
    void WriteOwn(OrderedJson& j) const override;
};

// A stand-alone error report posted to the exception path: {"message": text}.
class DwhException {
public:
    explicit DwhException(std::string data) : Message(std::move(data)) {}
    std::string Message;
    // Hands the post to a kit worker (5 s time-out); failures end in the worker's error log.
    void Send() const;
};
