#pragma once
// The JSON text forms of the values the kit stores: integers as decimal numbers, text as a
// JSON string, date-times as a JSON string in round-trip form, records as JSON objects whose
// keys keep their declared order. Read() throws std::runtime_error on text that does not
// hold a value of the asked type; every text goes through the engine's limited reader, so a
// document nested too deep or too large is refused before anything walks it.

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/json/JsonReader.h"
#include "telemetry/core/OrvaneDateTime.h"

using OrderedJson = nlohmann::ordered_json;

// Compact JSON text; invalid UTF-8 is replaced rather than failing the whole message.
inline std::string OrvaneDump(const OrderedJson& j) {
    return j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

// A record the kit stores: it writes itself as an ordered JSON object and reads itself back.
template <class T>
concept OrvaneRecord = requires(const T& t, const OrderedJson& j) {
    { t.ToJson() } -> std::convertible_to<OrderedJson>;
    { T::FromJson(j) } -> std::convertible_to<T>;
};

template <class T>
struct OrvaneJson;

namespace orvane_json_detail {
// The text as messages quote it: a stored value or an answer may be megabytes long.
inline std::string Quoted(const std::string& text) {
    constexpr std::size_t kShown = 200;
    if (text.size() <= kShown) return "'" + text + "'";
    return "'" + text.substr(0, kShown) + "...' (" + std::to_string(text.size()) + " bytes)";
}
inline OrderedJson Parse(const std::string& text) {
    std::string reason;
    OrderedJson j;
    if (!engine::TryReadOrderedJson(text, j, reason)) throw std::runtime_error("Unreadable JSON " + Quoted(text) + ": " + reason);
    return j;
}
template <class Int>
Int ReadInteger(const std::string& text) {
    const OrderedJson j = Parse(text);
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(v);
        } else {
            const auto v = j.get<std::int64_t>();
            if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) return static_cast<Int>(v);
        }
    }
    throw std::runtime_error(Quoted(text) + " is not a whole number of the stored size");
}
}  // namespace orvane_json_detail

template <>
struct OrvaneJson<std::int32_t> {
    static std::string Write(std::int32_t v) { return std::to_string(v); }
    static std::int32_t Read(const std::string& text) { return orvane_json_detail::ReadInteger<std::int32_t>(text); }
};

template <>
struct OrvaneJson<std::int64_t> {
    static std::string Write(std::int64_t v) { return std::to_string(v); }
    static std::int64_t Read(const std::string& text) { return orvane_json_detail::ReadInteger<std::int64_t>(text); }
};

template <>
struct OrvaneJson<std::string> {
    static std::string Write(const std::string& v) { return OrvaneDump(OrderedJson(v)); }
    static std::string Read(const std::string& text) {
        const OrderedJson j = orvane_json_detail::Parse(text);
        if (j.is_null()) return {};
        if (!j.is_string()) throw std::runtime_error(orvane_json_detail::Quoted(text) + " is not a JSON string");
        return j.get<std::string>();
    }
};

template <>
struct OrvaneJson<OrvaneDateTime> {
    static std::string Write(const OrvaneDateTime& v) { return OrvaneDump(OrderedJson(v.ToRoundTripString())); }
    static OrvaneDateTime Read(const std::string& text) {
        const OrderedJson j = orvane_json_detail::Parse(text);
        if (j.is_string())
            if (auto v = OrvaneDateTime::ParseRoundTrip(j.get<std::string>())) return *v;
        throw std::runtime_error(orvane_json_detail::Quoted(text) + " is not a date-time");
    }
};

template <OrvaneRecord T>
struct OrvaneJson<T> {
    static std::string Write(const T& v) { return OrvaneDump(v.ToJson()); }
    static T Read(const std::string& text) {
        const OrderedJson j = orvane_json_detail::Parse(text);
        if (!j.is_object()) throw std::runtime_error(orvane_json_detail::Quoted(text) + " is not a JSON object");
        try {
            return T::FromJson(j);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(orvane_json_detail::Quoted(text) + " does not fit the record: " + e.what());
        }
    }
};
