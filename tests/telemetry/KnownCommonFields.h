#pragma once
// Fixed common message fields, so tests can compare whole messages with expected text.

#include "telemetry/analytics/DwhMessage.h"

inline void SetKnownCommonFields(int retentionDay = 0) {
    DwhMessage::CommonFields c;
    c.GameId = "com.hideandseek.game";
    c.GameName = "hide & seek";
    c.Platform = "linux";
    c.AppVersion = "1.0.0";
    c.DeviceId = "dev-1";
    c.AbTestingVariable = "";
    c.AbTestingValue = "";
    c.AccountId = "dev-1";
    c.RetentionDay = retentionDay;
    c.SDKVersion = "2.0.6";
    c.InstallDay = "2024-01-05";
    DwhMessage::SetCommon(c);
}
