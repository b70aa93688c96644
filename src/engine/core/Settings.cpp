/*
 * Holds the game's settings as one shared JSON document and answers lookups by dotted path. Load
 * parses the shipped file, merges the override over it, checks every ranged number and only then
 * replaces the shared document, so a throw on the way leaves the former settings in place. The
 * typed getters all go through Find and fall back to the caller's default when a key is missing or
 * has another kind. Find and Document hand out views into the shared document, so don't keep them
 * across a later Load, SetDocument or Set.
 */
#include "engine/core/Settings.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a read before Load meets an empty object and
// getters return their defaults.
nlohmann::json& Doc() {
    static nlohmann::json doc = nlohmann::json::object();
    return doc;
}

const char* KindName(const nlohmann::json& v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "true or false";
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    return "null";
}

// The JSON library stores integers, unsigned integers and floats as different types, so numbers
// are compared as one kind: an override of 5 may replace a shipped 0.5.
bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
    return (a.is_number() && b.is_number()) || a.type() == b.type();
}

// Merges an override into the shipped settings, which are the schema: a key the shipped file
// lacks is merged with a warning (sections shipped empty, such as "ads", take any key), a
// value of the wrong kind keeps the shipped one with a warning, except for the endpoints,
// where falling back would quietly talk to another host than the one asked for.
void MergeChecked(nlohmann::json& into, const nlohmann::json& from, const std::string& prefix,
                  const std::string& file) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        // The full dotted path, such as "ads" plus "seed" giving "ads.seed", so that messages name
        // nested keys in the form the range table uses.
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        auto found = into.find(it.key());
        if (found == into.end()) {
            if (!into.empty()) Log::Warning("settings: " + file + ": unknown key \"" + key + "\"");
            into[it.key()] = it.value();
            continue;
        }
        if (!SameKind(*found, it.value())) {
            const std::string fault = "\"" + key + "\" must be " + KindName(*found) + ", not " + KindName(it.value());
            if (key.rfind("endpoints.", 0) == 0) throw SettingsError(file + ": " + fault);
            Log::Warning("settings: " + file + ": " + fault + "; the shipped value is kept");
            continue;
        }
        // Objects merge key by key, so keys the override leaves out keep their shipped values; an
        // array is replaced as a whole.
        if (found->is_object()) {
            MergeChecked(*found, it.value(), key, file);
        } else {
            *found = it.value();
        }
    }
}

// The range of every number of the shipped settings, in one place: a value outside it would
// leave the game unplayable (agents too wide for every door, an ad that never closes), so the
// start refuses it by name instead. Bounds are inclusive.
struct NumberRange {
    const char* key;
    double lo, hi;
    bool whole;          // an integer
    const char* means;   // for the message
};
// Exact in a double, so -kIntMax - 1 below is exactly the lowest 32-bit integer.
constexpr double kIntMax = 2147483647.0;
// CheckRanges goes through the rows in order and throws at the first bad value, so one start
// reports one fault.
constexpr NumberRange kNumberRanges[] = {
    {"app.versionCode", 0, kIntMax, true, "the build number"},
    {"backend.port", 1, 65535, true, "a TCP port"},
    {"window.width", 100, 8192, true, "pixels"},
    {"window.height", 100, 8192, true, "pixels"},
    {"nav.agentRadius", 0.1, 0.75, false, "metres; wider agents fit through no door"},
    {"nav.agentHeight", 0.5, 4, false, "metres"},
    {"ads.initSeconds", 0, 600, false, "seconds"},
    {"ads.loadSeconds", 0, 600, false, "seconds"},
    {"ads.bannerLoadSeconds", 0, 600, false, "seconds"},
    {"ads.fillRate", 0, 1, false, "a share of requests"},
    {"ads.seed", -kIntMax - 1, kIntMax, true, "a 32-bit seed"},
    {"ads.retrySeconds", 0, 3600, false, "seconds"},
    {"ads.interstitialSeconds", 0, 600, false, "seconds"},
    {"ads.rewardedSeconds", 0, 600, false, "seconds"},
    {"ads.rewardedCloseAfter", 0, 600, false, "seconds"},
    {"ads.revenue.interstitial", 0, 1000, false, "currency per ad"},
    {"ads.revenue.rewarded", 0, 1000, false, "currency per ad"},
    {"ads.revenue.banner", 0, 1000, false, "currency per ad"},
    {"ads.appOpen.initSeconds", 0, 600, false, "seconds"},
    {"ads.appOpen.loadSeconds", 0, 600, false, "seconds"},
    {"ads.appOpen.fillRate", 0, 1, false, "a share of requests"},
    {"ads.appOpen.seconds", 0, 600, false, "seconds"},
    {"ads.appOpen.closeAfter", 0, 600, false, "seconds"},
    {"ads.appOpen.valueMicros", 0, 1e9, true, "micros of currency per ad"},
    {"analytics.dependencyCheckSeconds", 0, 600, false, "seconds"},
    {"splash.barSpeed", 0.1, 100, false, "loading bar units per second"},
};

// Default stream formatting keeps bounds short in messages: 0.75 prints as "0.75", and 1e9 as
// "1e+09".
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

bool Settings::HasRange(const std::string& key) {
    for (const NumberRange& r : kNumberRanges)
        if (key == r.key) return true;
    return false;
}

void Settings::CheckRanges(const nlohmann::json& doc, const std::string& baseFile, const nlohmann::json* over,
                           const std::string& overrideFile) {
    // Walks a dotted path like Settings::Find, but in a given document, because the merged
    // settings are not installed yet and the override is searched too. A missing key or a step
    // into a non-object gives nullptr.
    auto find = [](const nlohmann::json& root, const char* key) -> const nlohmann::json* {
        const nlohmann::json* node = &root;
        for (std::string_view rest = key; node;) {
            const auto dot = rest.find('.');
            const std::string part(rest.substr(0, dot));
            auto it = node->is_object() ? node->find(part) : node->end();
            node = node->is_object() && it != node->end() ? &*it : nullptr;
            if (dot == std::string_view::npos) break;
            rest.remove_prefix(dot + 1);
        }
        return node;
    };
    for (const NumberRange& r : kNumberRanges) {
        const nlohmann::json* v = find(doc, r.key);
        // An absent key passes: the table limits values that are present and does not require
        // them.
        if (!v) continue;
        // The checked document is already merged, so the override is searched again to name the
        // file behind the value: a port of 70000 set there is reported against the override.
        const std::string& file = over && find(*over, r.key) ? overrideFile : baseFile;
        const std::string range = Number(r.lo) + " to " + Number(r.hi) + " (" + r.means + ")";
        // This must come before get<double>(), which would throw the JSON library's own exception
        // for a string instead of a SettingsError.
        if (!JsonIsFiniteNumber(*v))
            throw SettingsError(file + ": \"" + r.key + "\" must be a number from " + range);
        const double x = v->get<double>();
        // Wholeness is judged by value, not by JSON type: for backend.port, 8080.0 passes and
        // 8080.5 is refused.
        if (x < r.lo || x > r.hi || (r.whole && x != std::floor(x)))
            throw SettingsError(file + ": \"" + r.key + "\" is " + v->dump() + "; it must be " +
                                (r.whole ? "a whole number" : "a number") + " from " + range);
    }
}

nlohmann::json Settings::ParseFile(const std::string& file) {
    nlohmann::json doc;
    try {
        doc = ReadJsonFile(file);
    } catch (const JsonError& e) {
        // Rethrown as SettingsError with the same text, so callers of Load have one exception type
        // to handle for a malformed file.
        throw SettingsError(e.what());
    }
    if (!doc.is_object()) throw SettingsError(file + ":1:1: the settings must be a JSON object");
    return doc;
}

void Settings::Load(const std::string& baseFile, const std::string& overrideFile) {
    nlohmann::json doc = ParseFile(baseFile);
    nlohmann::json over;
    if (!overrideFile.empty()) {
        over = ParseFile(overrideFile);
        MergeChecked(doc, over, "", overrideFile);
    }
    // Runs after the merge, so shipped and overridden values meet the same limits.
    CheckRanges(doc, baseFile, overrideFile.empty() ? nullptr : &over, overrideFile);
    Doc() = std::move(doc);
}

// No merge or range check happens here; the document is taken as given.
void Settings::SetDocument(nlohmann::json doc) { Doc() = std::move(doc); }

// Creates whatever the path lacks and checks neither kind nor range. A non-object in the middle of
// the path is replaced: setting "a.b" while "a" is 3 discards the 3.
void Settings::Set(const std::string& path, nlohmann::json value) {
    nlohmann::json* node = &Doc();
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        // At the last key dot is npos, and substr cuts the oversized count at the end of the
        // string.
        const std::string key = path.substr(start, dot - start);
        if (!node->is_object()) *node = nlohmann::json::object();
        // operator[] inserts a null for a missing key; the next turn makes it an object, or the
        // final assignment fills it.
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    *node = std::move(value);
}

const nlohmann::json& Settings::Document() { return Doc(); }

// A key whose value is JSON null is found and gives a non-null pointer; only a missing key or a
// step into a non-object gives nullptr.
const nlohmann::json* Settings::Find(const std::string& path) {
    const nlohmann::json* node = &Doc();
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        const std::string key = path.substr(start, dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

std::string Settings::GetString(const std::string& path, const std::string& def) {
    const auto* v = Find(path);
    return v && v->is_string() ? v->get<std::string>() : def;
}
// The fit test has to precede the cast, since converting a double beyond int's range is undefined.
// Going through double loses nothing, as it holds each 32-bit integer exactly.
int Settings::GetInt(const std::string& path, int def) {
    const auto* v = Find(path);
    return v && JsonFitsInt(*v) ? static_cast<int>(v->get<double>()) : def;
}
double Settings::GetDouble(const std::string& path, double def) {
    const auto* v = Find(path);
    return v && JsonIsFiniteNumber(*v) ? v->get<double>() : def;
}
// Only JSON true and false count; 1 or "true" gives the default.
bool Settings::GetBool(const std::string& path, bool def) {
    const auto* v = Find(path);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

}  // namespace engine
