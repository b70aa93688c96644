#pragma once
// Name-value pairs of the remote configuration: what the gateway answers (ReceiveConfig)
// and what the kit sends back about itself (ConfigObject, SendConfig's lists).

#include <string>
#include <vector>

#include "telemetry/core/OrvaneJson.h"

struct ReceiveConfigObject {
    std::string Name;
    OrderedJson Value;
    bool AbTesting = false;

    OrderedJson ToJson() const;
    static ReceiveConfigObject FromJson(const OrderedJson& j);
};

struct ConfigObject {
    ConfigObject() = default;
    ConfigObject(std::string name, OrderedJson value) : Name(std::move(name)), Value(std::move(value)) {}
    explicit ConfigObject(const ReceiveConfigObject& received) : Name(received.Name), Value(received.Value) {}

    std::string Name;
    OrderedJson Value;

    OrderedJson ToJson() const { return OrderedJson{{"name", Name}, {"value", Value}}; }
};

// The gateway's answer, also what is stored under "ORVANE_CONFIG".
struct ReceiveConfig {
    std::string RunningAbTesting;
    std::vector<ReceiveConfigObject> Configs;

    OrderedJson ToJson() const;
    // Keys match regardless of letter case; a missing list reads as empty.
    static ReceiveConfig FromJson(const OrderedJson& j);
};

// Looks a key up exactly, then regardless of letter case; nullptr when absent.
const OrderedJson* FindKeyAnyCase(const OrderedJson& object, const std::string& key);
