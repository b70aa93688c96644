/*
 * Builds the parameter table and converts its entries on reading. FromJson starts from the
 * constructor's defaults and lets the document replace or remove entries, keeping each value in
 * the type the JSON gave it. Conversion waits until GetValue or GetV3Value asks for a number or a
 * vector, so a badly written string passes loading and throws FormatError only at its first read.
 * Both getters throw KeyNotFoundError for an entry that is gone.
 */
#include "gameplay/core/GameConfig.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/json/JsonReader.h"
#include "gameplay/core/framework/StringUtil.h"

namespace Game::Config {

GameConfig::GameConfig() {
    // The explicit std::int64_t selects the variant's integer alternative, the same one FromJson
    // stores for whole numbers; GetValue turns integers and doubles alike into float.
    ParamsMap[GameParam::Speed] = std::int64_t{1};
    ParamsMap[GameParam::TotalLevel] = std::int64_t{3};
    ParamsMap[GameParam::AngleLerpFactor] = std::int64_t{10};
    ParamsMap[GameParam::UnitRotateSpeed] = std::int64_t{300};
    ParamsMap[GameParam::EnemySpeed] = 5.0;
    ParamsMap[GameParam::CoinRadius] = 1.0;
    ParamsMap[GameParam::CoinsByRescue] = 10.0;
    ParamsMap[GameParam::AudibilityRadius] = 10.0;
    ParamsMap[GameParam::MinDistanceToEnemy] = std::int64_t{5};
    ParamsMap[GameParam::RescueReloadDuration] = std::int64_t{3};
    ParamsMap[GameParam::GameStartDelayDuration] = std::int64_t{3};
    ParamsMap[GameParam::CameraGameZoom] = std::int64_t{60};
    ParamsMap[GameParam::CameraMenuZoom] = std::int64_t{88};
    ParamsMap[GameParam::CameraSeekZoom] = std::int64_t{15};
}

GameConfig GameConfig::FromJson(std::string_view text, std::string_view resourceName) {
    const std::string res(resourceName);
    nlohmann::json doc;
    try {
        doc = engine::ReadJson(text, res);
    } catch (const engine::JsonError& e) {
        throw ConfigError("Resource \"" + res + "\" is not valid JSON" +
                          (e.byte() ? " at byte " + std::to_string(e.byte()) : std::string()) + ": " + e.reason());
    }
    GameConfig config;
    // A null document, like a missing or null "ParamsMap" below, counts as no overrides and yields
    // the plain defaults.
    if (doc.is_null()) return config;
    if (!doc.is_object()) throw ConfigError("Resource \"" + res + "\": the document is not a JSON object");
    auto it = doc.find("ParamsMap");
    if (it == doc.end() || it->is_null()) return config;
    if (!it->is_object()) throw ConfigError("Resource \"" + res + "\": \"ParamsMap\" is not a JSON object");
    for (const auto& [name, value] : it->items()) {
        // One unknown name rejects the whole document, so a misspelt parameter cannot silently
        // keep its default.
        const auto param = ParseGameParam(name);
        if (!param)
            throw ConfigError("Resource \"" + res + "\": \"ParamsMap\" has an unknown parameter \"" + name +
                              "\"");
        switch (value.type()) {
            case nlohmann::json::value_t::null:
                // Null removes the default instead of keeping it: later reads of this parameter
                // throw KeyNotFoundError, whereas a name left out of the document still has its
                // default.
                config.ParamsMap.erase(*param);
                break;
            case nlohmann::json::value_t::number_integer:
            case nlohmann::json::value_t::number_unsigned:
                config.ParamsMap[*param] = value.get<std::int64_t>();
                break;
            case nlohmann::json::value_t::number_float:
                config.ParamsMap[*param] = value.get<double>();
                break;
            case nlohmann::json::value_t::string:
                config.ParamsMap[*param] = value.get<std::string>();
                break;
            case nlohmann::json::value_t::boolean:
                config.ParamsMap[*param] = value.get<bool>();
                break;
            // Arrays and objects end up here, so a vector has to be written as a string that
            // TryParseVector3 understands.
            default:
                throw ConfigError("Resource \"" + res + "\": parameter \"" + name +
                                  "\" must be a number or a string");
        }
    }
    return config;
}

// Leaves out untouched on failure. Empty or blank text fails.
bool TryParseFloat(std::string_view text, float& out) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must consume the whole text: "5" passes, while "5m" stops at the m and fails.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

std::string ToText(const GameConfig::Value& value) {
    struct Visitor {
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char buf[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, in any locale, so 10.0 becomes "10".
            const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
            return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
        }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const glm::vec3& v) const {
            char buf[96];
            // Two decimals in brackets, a form TryParseVector3 can read back, though rounded:
            // 1.234 returns as 1.23.
            std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                          static_cast<double>(v.y), static_cast<double>(v.z));
            return buf;
        }
    };
    return std::visit(Visitor{}, value);
}

// Booleans count as 1 or 0 and strings are parsed anew on each call. A vector entry throws,
// including one that GetV3Value has put in place of a string.
float GameConfig::GetValue(GameParam param) const {
    auto it = ParamsMap.find(param);
    if (it == ParamsMap.end()) throw KeyNotFoundError(ToString(param));
    const Value& v = it->second;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<float>(*i);
    if (const auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    if (const auto* s = std::get_if<std::string>(&v)) {
        float out = 0.0f;
        if (!TryParseFloat(*s, out))
            throw FormatError("Parameter " + ToString(param) + ": \"" + *s + "\" is not a number");
        return out;
    }
    throw FormatError("Parameter " + ToString(param) + " holds a vector, not a number");
}

// Not const, because a parsed entry is replaced by its vector. If parsing fails the exception
// leaves before that, and the entry stays as it was. A plain number has no three parts and so
// throws FormatError.
glm::vec3 GameConfig::GetV3Value(GameParam param) {
    auto it = ParamsMap.find(param);
    if (it == ParamsMap.end()) throw KeyNotFoundError(ToString(param));
    if (const auto* v = std::get_if<glm::vec3>(&it->second)) return *v;
    glm::vec3 parsed(0.0f);
    if (!TryParseVector3(ToText(it->second), parsed))
        throw FormatError("Parameter " + ToString(param) + ": \"" + ToText(it->second) +
                          "\" is not a vector");
    it->second = parsed;  // the next read needs no parsing
    return parsed;
}

// Reads two spellings by reducing both to comma-separated pieces with the number after a colon.
// "(1, 2, 3)" becomes ":1,:2,:3", and {"x":1,"y":2,"z":3} becomes "{x:1,y:2,z:3". Order alone
// decides which component a number goes to; the key names are not looked at, and pieces after the
// third are ignored.
bool GameConfig::TryParseVector3(const std::string& value, glm::vec3& vector) {
    std::string s = value;
    auto replaceAll = [&s](std::string_view from, std::string_view to) {
        std::string out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) {
            if (s.compare(i, from.size(), from) == 0) {
                out += to;
                // Scanning resumes after the match in the source text, so replacing "," with ",:"
                // never meets the comma it has just inserted.
                i += from.size();
            } else {
                out += s[i++];
            }
        }
        s = std::move(out);
    };
    if (s.find('(') != std::string::npos) {
        replaceAll("(", ":");
        replaceAll(",", ",:");
        replaceAll(")", "");
        replaceAll(" ", "");
    }
    // The opening brace may stay: it sits before the first colon, in the part that is not parsed.
    for (const char* drop : {"\r", "\n", "}", "\""}) replaceAll(drop, "");

    // Reset first, so after a failure the components that were not reached are zero and earlier
    // ones hold their parsed numbers.
    vector = glm::vec3(0.0f);
    const std::vector<std::string> pieces = Utilities::StringUtil::Split(s, ",");
    // The number of each of the first three pieces sits after its first colon; a piece that is
    // missing or has no colon does not parse.
    auto part = [&pieces](std::size_t i, float& out) {
        if (i >= pieces.size()) return false;
        const std::vector<std::string> kv = Utilities::StringUtil::Split(pieces[i], ":");
        if (kv.size() < 2) return false;
        return TryParseFloat(kv[1], out);
    };
    if (!part(0, vector.x)) return false;
    if (!part(1, vector.y)) return false;
    return part(2, vector.z);
}

}  // namespace Game::Config
