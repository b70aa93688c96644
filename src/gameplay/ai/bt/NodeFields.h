#pragma once
// The authored fields of one node while its tree asset is loaded. A node kind's factory reads
// the fields it knows; a field no one read is reported as unknown, so a misspelt field fails
// the load instead of silently keeping its default.

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

namespace BehaviourTreeAI {

class NodeFields {
public:
    NodeFields(const nlohmann::json& object, std::string asset, std::string path, std::string kind);

    bool Has(std::string_view key) const;
    // Each returns `fallback` when the field is absent and fails the load when it has the
    // wrong type.
    float Float(std::string_view key, float fallback);
    int Int(std::string_view key, int fallback);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, std::string fallback);

    // Fails the load at this node with `problem`.
    [[noreturn]] void Fail(const std::string& problem) const;

    const std::string& asset() const { return _asset; }
    const std::string& path() const { return _path; }
    const std::string& kind() const { return _kind; }

    // Marks a field as handled elsewhere (the loader's own keys).
    void MarkRead(std::string_view key);
    // The first field that nobody read, or an empty string.
    std::string FirstUnread() const;

private:
    const nlohmann::json* Find(std::string_view key);

    const nlohmann::json& _object;
    std::string _asset;
    std::string _path;
    std::string _kind;
    std::set<std::string, std::less<>> _read;
};

}  // namespace BehaviourTreeAI
