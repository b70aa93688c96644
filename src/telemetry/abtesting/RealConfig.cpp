/*
 * Lists the tunable members in one table shared by all instances, since entries hold member
 * pointers; a member left out is neither set remotely nor written by ToJson.
 */
#include "telemetry/abtesting/RealConfig.h"

const OrvaneConfig::FieldTable& RealConfig::Fields() const {
    static const FieldTable table = {
        {"config1", MakeField(&RealConfig::config1)},
        {"config2", MakeField(&RealConfig::config2)},
        {"configFloat", MakeField(&RealConfig::configFloat)},
        {"configTest2", MakeField(&RealConfig::configTest2)},
        {"dayCalculationChange", MakeField(&RealConfig::dayCalculationChange)},
    };
    return table;
}
