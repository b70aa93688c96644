#pragma once
// The table of gameplay parameters: built-in defaults, optionally overridden by the JSON text
// resource "config" ({"ParamsMap": {"TotalLevel": 5, ...}}; absent members keep their defaults).

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "gameplay/core/GameParam.h"

namespace Game::Config {

// A parameter the table does not hold; the message is the parameter's name.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
// A stored value that is not a number (or not a vector, for GetV3Value).
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
// A "config" document that cannot be read: not JSON, or not the table's shape.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameConfig {
public:
    static constexpr const char* Name = "config";
    using Value = std::variant<std::int64_t, double, std::string, bool, glm::vec3>;

    // All fourteen defaults.
    GameConfig();
    // The defaults overridden by the members of a document's "ParamsMap". Throws ConfigError
    // naming `resourceName` and the position of the fault.
    static GameConfig FromJson(std::string_view text, std::string_view resourceName = Name);

    float GetValue(GameParam param) const;
    glm::vec3 GetV3Value(GameParam param);
    static bool TryParseVector3(const std::string& value, glm::vec3& vector);

    std::map<GameParam, Value> ParamsMap;
};

// The text form a stored value converts with (numbers in the invariant format).
std::string ToText(const GameConfig::Value& value);
// The general number conversion: whole text, optional surrounding spaces and sign.
bool TryParseFloat(std::string_view text, float& out);

}  // namespace Game::Config
