#pragma once
// The configuration request: device and app facts plus the A/B entries now applied, posted
// to the configuration gateway with the app's "Game-Id".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "telemetry/abtesting/ConfigObject.h"

class SendConfig {
public:
    static constexpr const char* Path = "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";
    static constexpr const char* CreateDateKey = "CREATE_DATE";
    static std::string ServerURL();

    // A larger answer is refused before it is logged, read or stored: a configuration is a
    // few dozen entries.
    static constexpr std::size_t MaxAnswerBytes = 1u << 20;

    static inline int NumberOfVideo = -1;
    static inline int Level = -1;

    // Reads the creation date from the kit's store and the device facts on the main thread.
    SendConfig();

    std::int64_t CreatedDate = 0;
    std::string RunningAbTesting;
    std::vector<ConfigObject> Properties;
    std::vector<ConfigObject> AbTestingConfigs;

    OrderedJson ToJson() const;
    // Posts the request and parses the answer; failures throw.
    ReceiveConfig Connect() const;
};
