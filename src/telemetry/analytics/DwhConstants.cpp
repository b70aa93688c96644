/*
 * Asks OrvaneAppInfo for the host on each call and keeps no copy.
 */
#include "telemetry/analytics/DwhConstants.h"

#include "telemetry/core/OrvaneAppInfo.h"

std::string DwhConstants::Domain() { return OrvaneAppInfo::DataWarehouseDomain(); }
