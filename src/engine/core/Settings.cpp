/*
 * Keeps one JSON document for the whole process and reads it by dotted path. Load parses the base
 * file, merges the override into that copy and only then replaces the shared document. The typed
 * getters go through Find and fall back to the caller's default when a key is missing or has the
 * wrong type, so reading a setting does not report an error.
 */
#include "engine/core/Settings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"

namespace engine {
namespace {

nlohmann::json& Doc() {
    // Built on first use, so settings can be read before any file is loaded; the lookups then find
    // nothing.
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

bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
    // The library gives integers and floats different types, so numbers are matched as a group: an
    // override of 1.5 for a shipped 1 is accepted.
    return (a.is_number() && b.is_number()) || a.type() == b.type();
}

// Merges an override into the shipped settings, which are the schema: a key the shipped file
// lacks is merged with a warning (sections shipped empty, such as "ads", take any key), a
// value of the wrong kind keeps the shipped one with a warning, except for the endpoints,
// where falling back would quietly talk to another host than the one asked for.
void MergeChecked(nlohmann::json& into, const nlohmann::json& from, const std::string& prefix,
                  const std::string& file) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        // The full dotted path serves the messages and the endpoints test; the lookup itself uses
        // the bare key at this level.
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
        // Only objects merge key by key. An array is replaced whole: shipped [1, 2, 3] with
        // override [4] gives [4].
        if (found->is_object()) {
            MergeChecked(*found, it.value(), key, file);
        } else {
            *found = it.value();
        }
    }
}

}  // namespace

nlohmann::json Settings::ParseFile(const std::string& file) {
    nlohmann::json doc;
    try {
        doc = ReadJsonFile(file);
    } catch (const JsonError& e) {
        // Turned into SettingsError so that callers have one type to catch for a bad settings
        // file.
        throw SettingsError(e.what());
    }
    if (!doc.is_object()) throw SettingsError(file + ":1:1: the settings must be a JSON object");
    return doc;
}

void Settings::Load(const std::string& baseFile, const std::string& overrideFile) {
    // The work is done on a local copy, so when either file throws, the settings in use stay as
    // they were.
    nlohmann::json doc = ParseFile(baseFile);
    if (!overrideFile.empty()) {
        const nlohmann::json over = ParseFile(overrideFile);
        MergeChecked(doc, over, "", overrideFile);
    }
    Doc() = std::move(doc);
}

void Settings::SetDocument(nlohmann::json doc) { Doc() = std::move(doc); }

void Settings::Set(const std::string& path, nlohmann::json value) {
    nlohmann::json* node = &Doc();
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        const std::string key = path.substr(start, dot - start);
        // A missing step was just created as null, and a plain value may stand in the way; both
        // become an object. Setting "a.b" while a is 5 drops the 5.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    *node = std::move(value);
}

const nlohmann::json& Settings::Document() { return Doc(); }

// The pointer leads into the shared document, so it must not be kept across a Load, SetDocument or
// Set.
const nlohmann::json* Settings::Find(const std::string& path) {
    const nlohmann::json* node = &Doc();
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        // For "a.b" this cuts out "a", then "b"; at the last key dot is npos and the oversized
        // length runs to the end of the path.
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
int Settings::GetInt(const std::string& path, int def) {
    // Read as a double, which holds each 32-bit integer exactly.
    const auto* v = Find(path);
    return v && JsonFitsInt(*v) ? static_cast<int>(v->get<double>()) : def;
}
double Settings::GetDouble(const std::string& path, double def) {
    const auto* v = Find(path);
    return v && JsonIsFiniteNumber(*v) ? v->get<double>() : def;
}
bool Settings::GetBool(const std::string& path, bool def) {
    const auto* v = Find(path);
    // No conversion takes place: a 1 or the string "true" gives the default.
    return v && v->is_boolean() ? v->get<bool>() : def;
}

}  // namespace engine
