#pragma once
// Where the developer's server lives: its base address is the "endpoints.developerServer"
// setting (the local backend by default); the paths are fixed.

#include <string>
#include <string_view>

#include "engine/core/Settings.h"

struct QuorrixServerConfig {
    static std::string BASE_PATH() { return engine::Settings::GetString("endpoints.developerServer"); }
    static constexpr std::string_view GAME_ADS_CONFIG_PATH = "/game-ads";
};
