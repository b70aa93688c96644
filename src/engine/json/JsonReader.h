#pragma once
// Reads JSON text that came from outside the program (a file, a resource, a request body).
// Every refusal is a JsonError with a one-line reason that names the source and, where the
// text has one, the line and column: malformed text, a number a double cannot hold, nesting
// deeper than a fixed limit, or a document larger than the limit.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonError : public std::runtime_error {
public:
    JsonError(std::string source, std::string reason, std::size_t line = 0, std::size_t column = 0,
              std::size_t byte = 0);
    const std::string& source() const { return _source; }
    const std::string& reason() const { return _reason; }
    std::size_t line() const { return _line; }      // 1-based; 0 when the fault has no place
    std::size_t column() const { return _column; }
    std::size_t byte() const { return _byte; }      // 1-based offset into the text; 0 as above

private:
    std::string _source, _reason;
    std::size_t _line, _column, _byte;
};

struct JsonLimits {
    std::size_t maxBytes = 16u << 20;  // 16 MiB: far above any asset or message we read
    int maxDepth = 64;                  // arrays and objects inside each other
};

// what() reads "source:line:column: reason" (or "source: reason" for faults without a
// position); callers that report in their own words use the parts.
nlohmann::json ReadJson(std::string_view text, const std::string& source, const JsonLimits& limits = {});
nlohmann::ordered_json ReadOrderedJson(std::string_view text, const std::string& source,
                                       const JsonLimits& limits = {});

// The same checks without an exception: false with the reason in `error` (no source prefix).
bool TryReadOrderedJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                        const JsonLimits& limits = {});

// Reads a whole file through ReadJson; a missing or unreadable file, a directory or an empty
// path is a JsonError naming it.
nlohmann::json ReadJsonFile(const std::string& path, const JsonLimits& limits = {});

// Typed reads that never narrow silently: a whole number (integral floats too) that fits an int.
bool JsonFitsInt(const nlohmann::json& v);
bool JsonIsFiniteNumber(const nlohmann::json& v);

}  // namespace engine
