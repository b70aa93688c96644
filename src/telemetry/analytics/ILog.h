/*
 * Declares the abstract calls through which a game reports ads, funnel steps, purchases, levels,
 * resources and sessions, so callers need not know the implementing class. Optional texts are
 * passed by value, so the caller's own strings need not outlive a call.
 */
#pragma once
// The logging interface game code uses through DWHLog::Log().

#include "telemetry/analytics/DwhTypes.h"

class ILog {
public:
    virtual ~ILog() = default;
    virtual void AdsLog(int maxPassedLevel, AdType type, OptText adWhere) = 0;
    virtual void FunnelLog(int maxPassedLevel, OptText funnelName, OptText action, int priority) = 0;
    virtual void InAppLog(int maxPassedLevel, OptText productId, OptText currencyCode, OptText price,
                          OptText transactionId, OptText purchaseToken, OptText where) = 0;
    virtual void LevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) = 0;
    // A span has no implicit conversion from a plain number, so passing 90 picks the overload
    // above and a span picks this one.
    virtual void LevelLog(int level, OrvaneTimeSpan duration, int wave, OptText difficulty, LevelStatus status) = 0;
    [[deprecated("Feature in develop, please do not try to used this without contacting us before")]]
    virtual void PropertyLog(int maxPassedLevel, OptText name, OptText type) = 0;
    virtual void ResourceLog(int maxPassedLevel, FlowType flowType, OptText itemType, OptText itemId, OptText currency,
                             int amount) = 0;
    virtual void SessionLog(int maxPassedLevel, int sessionTime, OptText gameMod) = 0;
    // Leaves the level out: in SessionLog(90, mode) the 90 is the time, while in SessionLog(7, 90,
    // mode) the 7 is the level.
    virtual void SessionLog(int sessionTime, OptText gameMod) = 0;
    virtual void SessionLog(int maxPassedLevel, OrvaneTimeSpan sessionTime, OptText gameMod) = 0;
    virtual void SessionLog(OrvaneTimeSpan sessionTime, OptText gameMod) = 0;
};
