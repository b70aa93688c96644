/*
 * Maps parameters to their names and back through one table indexed by enum value.
 */
#include "gameplay/core/GameParam.h"

#include <array>

namespace Game::Config {

namespace {
// The order must follow the enum: index 3 is "EnemySpeed" because GameParam::EnemySpeed is 3. A
// swapped pair would still compile.
constexpr std::array<std::string_view, kGameParamCount> kNames = {
    "Speed",
    "AngleLerpFactor",
    "UnitRotateSpeed",
    "EnemySpeed",
    "GameStartDelayDuration",
    "CoinRadius",
    "CameraGameZoom",
    "CameraMenuZoom",
    "CameraSeekZoom",
    "CoinsByRescue",
    "AudibilityRadius",
    "MinDistanceToEnemy",
    "RescueReloadDuration",
    "TotalLevel",
};
}  // namespace

std::string ToString(GameParam param) {
    const auto i = static_cast<std::int32_t>(param);
    if (i >= 0 && i < kGameParamCount) return std::string(kNames[static_cast<std::size_t>(i)]);
    return std::to_string(i);
}

// The match is exact and case-sensitive, so "speed" gives nullopt.
std::optional<GameParam> ParseGameParam(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GameParam>(i);
    return std::nullopt;
}

}  // namespace Game::Config
