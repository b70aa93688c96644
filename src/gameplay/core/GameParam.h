#pragma once
// The gameplay's tunable parameters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Game::Config {

enum class GameParam : std::int32_t {
    Speed = 0,
    AngleLerpFactor = 1,
    UnitRotateSpeed = 2,
    EnemySpeed = 3,
    GameStartDelayDuration = 4,
    CoinRadius = 5,
    CameraGameZoom = 6,
    CameraMenuZoom = 7,
    CameraSeekZoom = 8,
    CoinsByRescue = 9,
    AudibilityRadius = 10,
    MinDistanceToEnemy = 11,
    RescueReloadDuration = 12,
    TotalLevel = 13,
};

inline constexpr int kGameParamCount = 14;

// "EnemySpeed" for GameParam::EnemySpeed; a value outside the table reads as its number.
std::string ToString(GameParam param);
std::optional<GameParam> ParseGameParam(std::string_view name);

}  // namespace Game::Config
