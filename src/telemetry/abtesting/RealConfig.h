#pragma once
// The game's sample configuration class: the values the remote configuration can tune.

#include <string>

#include "telemetry/abtesting/OrvaneConfig.h"

class RealConfig : public OrvaneConfig {
public:
    int config1 = 0;
    std::string config2 = "ashdgauig";
    double configFloat = 1;
    std::string configTest2;
    int dayCalculationChange = 0;

    const FieldTable& Fields() const override;
    const char* ClassName() const override { return "RealConfig"; }
};
