/*
 * Gives a factory typed access to one node's JSON object and remembers which keys were looked up.
 * The typed getters go through Find(), which records the key; after the factory has run,
 * FirstUnread() compares the object with that record. Faults leave through Fail(), which adds the
 * asset, path and kind.
 */
#include "gameplay/ai/bt/NodeFields.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "gameplay/ai/bt/TreeLoadError.h"

namespace BehaviourTreeAI {

// The JSON object is kept by reference and must outlive this; the strings are owned.
NodeFields::NodeFields(const nlohmann::json& object, std::string asset, std::string path, std::string kind)
    : _object(object), _asset(std::move(asset)), _path(std::move(path)), _kind(std::move(kind)) {}

// Does not mark the field as read: a factory that only asks Has() still gets it reported as
// unknown.
bool NodeFields::Has(std::string_view key) const { return _object.contains(key); }

const nlohmann::json* NodeFields::Find(std::string_view key) {
    auto it = _object.find(key);
    if (it == _object.end()) return nullptr;
    _read.emplace(key);
    return &*it;
}

float NodeFields::Float(std::string_view key, float fallback) {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_number()) Fail("field \"" + std::string(key) + "\" must be a number");
    const double number = value->get<double>();
    // Checked as a double, before narrowing: 1e39 is finite there but beyond the float range, and
    // converting it would be undefined.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Fail("field \"" + std::string(key) + "\" is out of range");
    }
    return static_cast<float>(number);
}

int NodeFields::Int(std::string_view key, int fallback) {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    // Goes by how the number was written: 3 passes, while 3.0 is stored as floating point and is
    // refused.
    if (!value->is_number_integer()) Fail("field \"" + std::string(key) + "\" must be a whole number");
    // The library stores unsigned and signed integers separately, so each is compared in its own
    // type. Read as signed, 18446744073709551615 would turn into -1 and seem to fit; here it
    // fails, as does 2147483648.
    const bool fits =
        value->is_number_unsigned()
            ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  value->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail("field \"" + std::string(key) + "\" is out of range");
    const auto number = value->get<std::int64_t>();
    return static_cast<int>(number);
}

bool NodeFields::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail("field \"" + std::string(key) + "\" must be true or false");
    return value->get<bool>();
}

std::string NodeFields::String(std::string_view key, std::string fallback) {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) Fail("field \"" + std::string(key) + "\" must be a string");
    return value->get<std::string>();
}

void NodeFields::Fail(const std::string& problem) const {
    throw TreeLoadError(_asset, _path + " (" + _kind + ")", problem);
}

void NodeFields::MarkRead(std::string_view key) { _read.emplace(key); }

std::string NodeFields::FirstUnread() const {
    // Follows the object's own iteration order, which for nlohmann::json is sorted by key, not the
    // order in the file.
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        if (_read.find(it.key()) == _read.end()) return it.key();
    }
    return {};
}

}  // namespace BehaviourTreeAI
