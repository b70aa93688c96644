/*
 * Parses JSON text into nlohmann documents under a size and a depth limit and turns failures into
 * one-line reasons. Read makes the checks in order of cost (size, depth, then the parse) and
 * describes a refusal in a Fault. The throwing readers pass through ReadOrThrow, where MakeError
 * turns the fault's offset into a line and column; TryReadOrderedJson hands out the bare reason
 * instead. ReadJsonFile checks the file itself before giving its text to the same path, and the
 * two predicates at the end test a value before it is narrowed.
 */
#include "engine/json/JsonReader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {
namespace {

// Finds nesting deeper than the limit before the parser sees the text, so no later walk over
// the document (ours or the library's) can be driven arbitrarily deep. Returns the offset of
// the opening bracket that went too deep, or npos.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    // Both kinds of bracket share one counter; whether they match is left to the parser. With a
    // limit of 2, "[[[" is refused at offset 2, the third bracket.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still taken as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > maxDepth) return i;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return std::string_view::npos;
}

// The library's message without its "[json.exception...] " tag.
std::string Reason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    // Cuts at the first "] " only, so brackets later in the message survive; a message without a
    // tag comes back whole.
    if (const auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    return what;
}

struct Fault {
    std::string reason;
    std::size_t offset = std::string_view::npos;  // 0-based; npos when the fault has no place
};

template <class Json>
bool Read(std::string_view text, Json& out, Fault& fault, const JsonLimits& limits) {
    // Comes first, so neither the depth scan nor the parser runs over an oversized text.
    if (text.size() > limits.maxBytes) {
        fault.reason = "document too large (" + std::to_string(text.size()) + " bytes, limit " +
                       std::to_string(limits.maxBytes) + ")";
        return false;
    }
    if (const auto at = TooDeepAt(text, limits.maxDepth); at != std::string_view::npos) {
        fault = {"nested deeper than " + std::to_string(limits.maxDepth) + " levels", at};
        return false;
    }
    try {
        // When parse throws, the assignment does not happen and `out` keeps its former value.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        std::string reason = Reason(e);
        // The library counts its own lines; ours are said once, in front.
        if (const auto pos = reason.find(": "); reason.rfind("parse error at", 0) == 0 && pos != std::string::npos)
            reason = "parse error: " + reason.substr(pos + 2);
        // The library counts bytes from 1, so byte 5 becomes offset 4, and 0 (no position) becomes
        // the start. The clamp covers input that ends too early, where the reported byte can lie
        // beyond the text.
        fault = {reason, std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size())};
    } catch (const nlohmann::json::out_of_range& e) {
        // A number JSON can spell but a double cannot hold (1e400): the library names the token.
        const std::string reason = Reason(e);
        std::string token;
        // Takes what stands between the first and last quote of the message. b > a demands two
        // separate quotes; otherwise the token stays empty and the fault has no place.
        if (const auto a = reason.find('\''), b = reason.rfind('\''); a != std::string::npos && b > a)
            token = reason.substr(a + 1, b - a - 1);
        fault.reason = "number out of range" + (token.empty() ? std::string() : " (" + token + ")");
        fault.offset = token.empty() ? std::string_view::npos : text.find(token);
    } catch (const nlohmann::json::exception& e) {
        // Base class of the two types above, so this handler has to come last. Other exceptions,
        // such as a failed allocation, pass through to the caller.
        fault.reason = Reason(e);
    }
    return false;
}

JsonError MakeError(std::string_view text, const std::string& source, const Fault& fault) {
    if (fault.offset == std::string_view::npos) return JsonError(source, fault.reason);
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < fault.offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return JsonError(source, fault.reason, line, column, fault.offset + 1);
}

template <class Json>
Json ReadOrThrow(std::string_view text, const std::string& source, const JsonLimits& limits) {
    Json out;
    Fault fault;
    if (!Read(text, out, fault, limits)) throw MakeError(text, source, fault);
    return out;
}

}  // namespace

JsonError::JsonError(std::string source, std::string reason, std::size_t line, std::size_t column, std::size_t byte)
    : std::runtime_error(line ? source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason
                              : source + ": " + reason),
      _source(std::move(source)),
      _reason(std::move(reason)),
      _line(line),
      _column(column),
      _byte(byte) {}

nlohmann::json ReadJson(std::string_view text, const std::string& source, const JsonLimits& limits) {
    return ReadOrThrow<nlohmann::json>(text, source, limits);
}

nlohmann::ordered_json ReadOrderedJson(std::string_view text, const std::string& source, const JsonLimits& limits) {
    return ReadOrThrow<nlohmann::ordered_json>(text, source, limits);
}

// On success `error` is left untouched; on failure `out` is. The position of the fault is not
// passed on.
bool TryReadOrderedJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                        const JsonLimits& limits) {
    Fault fault;
    if (Read(text, out, fault, limits)) return true;
    error = fault.reason;
    return false;
}

nlohmann::json ReadJsonFile(const std::string& path, const JsonLimits& limits) {
    namespace fs = std::filesystem;
    if (path.empty()) throw JsonError("(empty path)", "no file named");
    std::error_code ec;
    // The error code keeps this check from throwing; a missing path falls through to file_size,
    // whose error is reported below.
    if (fs::is_directory(path, ec)) throw JsonError(path, "is a directory, not a file");
    const auto size = fs::file_size(path, ec);
    if (ec) throw JsonError(path, "cannot be read (" + ec.message() + ")");
    // Checked before opening, so a huge file is never loaded. Read measures the text again once it
    // is in memory.
    if (size > limits.maxBytes)
        throw JsonError(path, "document too large (" + std::to_string(size) + " bytes, limit " +
                                  std::to_string(limits.maxBytes) + ")");
    // Binary mode keeps line endings as they are, so reported byte offsets match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError(path, "cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ReadJson(ss.str(), path, limits);
}

// Integers are finite by nature, so only floats need the test; a value that is not a number gives
// false.
bool JsonIsFiniteNumber(const nlohmann::json& v) {
    return v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()));
}

bool JsonFitsInt(const nlohmann::json& v) {
    // Has to precede the signed branch, because is_number_integer is also true for unsigned
    // values, and one above the int64 range would turn negative there and could pass.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 passes and 3.5 fails on the floor comparison; the bounds then keep out whole numbers
        // such as 1e10.
        return std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
               d <= std::numeric_limits<int>::max();
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    return false;
}

}  // namespace engine
