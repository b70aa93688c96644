#pragma once
// Command line of hideseek-backend.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FaultInjector.h"

namespace backend {

inline constexpr int kDefaultPort = 8787;

struct BackendOptions {
    int port = kDefaultPort;        // 0 picks a free port
    std::string db;                 // empty: in memory
    nlohmann::ordered_json config;  // the gateway's answer
    int versionCode = 1;            // "version_code" of the "/game-ads" answer
    int gameAdsCode = 200;          // "code" of the "/game-ads" answer
    std::string gameId;             // when set, the "Game-Id" header must equal it
    FaultSettings faults;
    std::uint32_t seed = 1;
    bool quiet = false;
    bool watchStdin = false;  // stop when standard input closes (the parent is gone)
    // A connection idle this long between requests, or silent this long while a request or an
    // answer is under way, is closed (whole seconds: the HTTP library counts keep-alive so).
    int idleTimeoutSeconds = 5;
    bool help = false;
};

// Defaults that come from the game's settings file: "backend.port" and "app.versionCode".
struct SettingsDefaults {
    int port = kDefaultPort;
    int versionCode = 1;
};

// Reads the defaults from a settings file; a missing file or key keeps the built-in value,
// a file that does not parse is an error (std::invalid_argument).
SettingsDefaults ReadSettingsDefaults(const std::string& file);

// Parses the arguments (without the program name). `settingsFile` is used unless the
// arguments name one with --settings. Throws std::invalid_argument with a one-line reason.
BackendOptions ParseOptions(const std::vector<std::string>& args, const std::string& settingsFile);

// The answer of the gateway when no --config file is given.
nlohmann::ordered_json EmptyReceiveConfig();

// Reads and checks a configuration file (std::invalid_argument on failure).
nlohmann::ordered_json LoadReceiveConfig(const std::string& file);

std::string Usage();

}  // namespace backend
