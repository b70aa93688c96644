/*
 * Checks on each update whether the web request has ended, then logs RealConfig and switches
 * itself off. A failed request counts as ended, so the values may be stored ones or defaults.
 */
#include "telemetry/abtesting/OrvaneAbConfig.h"

#include "telemetry/abtesting/OrvaneConfig.h"
#include "telemetry/abtesting/RealConfig.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneLogUtils.h"

void OrvaneAbConfig::Update() {
    if (_done || !OrvaneConfig::UpdatedFromNet()) return;
    _done = true;
    const RealConfig* config = OrvaneConfig::Instance<RealConfig>();
    OrvaneLogUtils::Info(config ? OrvaneDump(config->ToJson()) : std::string("null"), OrvaneLogUtils::AnalyticsColor);
    DWHLog::Log()->LevelLog(4, 20, 3, std::string("HARD"), LevelStatus::Fail);
    SetEnabled(false);
}
