#include "engine/core/Settings.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

nlohmann::json& Doc() {
    static nlohmann::json doc = nlohmann::json::object();
    return doc;
}

void Merge(nlohmann::json& into, const nlohmann::json& from) {
    if (!into.is_object() || !from.is_object()) {
        into = from;
        return;
    }
    for (auto it = from.begin(); it != from.end(); ++it) Merge(into[it.key()], it.value());
}

}  // namespace

nlohmann::json Settings::ParseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    try {
        auto doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw SettingsError(file + ":1:1: the settings must be a JSON object");
        return doc;
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        const std::size_t at = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string reason = e.what();
        if (auto pos = reason.find("parse error"); pos != std::string::npos) reason = reason.substr(pos);
        throw SettingsError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason);
    }
}

void Settings::Load(const std::string& baseFile, const std::string& overrideFile) {
    nlohmann::json doc = ParseFile(baseFile);
    if (!overrideFile.empty()) Merge(doc, ParseFile(overrideFile));
    Doc() = std::move(doc);
}

void Settings::SetDocument(nlohmann::json doc) { Doc() = std::move(doc); }

void Settings::Set(const std::string& path, nlohmann::json value) {
    nlohmann::json* node = &Doc();
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        const std::string key = path.substr(start, dot - start);
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    *node = std::move(value);
}

const nlohmann::json& Settings::Document() { return Doc(); }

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
int Settings::GetInt(const std::string& path, int def) {
    const auto* v = Find(path);
    return v && v->is_number() ? v->get<int>() : def;
}
double Settings::GetDouble(const std::string& path, double def) {
    const auto* v = Find(path);
    return v && v->is_number() ? v->get<double>() : def;
}
bool Settings::GetBool(const std::string& path, bool def) {
    const auto* v = Find(path);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

}  // namespace engine
