/*
 * Decides whether a request path is known and whether a body or configuration has the expected
 * shape. The body checks first go through one shared parsing step, then test fields in sequence
 * and return the first reason that applies, so the order of the tests decides which message a
 * sender sees. The envelope check also parses the JSON text nested inside the envelope and
 * compares the path of its URL with the path it was sent to. Nothing here keeps state between
 * calls; results leave only through return values and out parameters.
 */
#include "WireChecks.h"

#include <algorithm>
#include <cctype>

#include "engine/json/JsonReader.h"

namespace backend {
namespace {

// On failure only `reason` is written and `out` keeps its old value; on success it is the other
// way round.
bool ParseObject(const std::string& body, nlohmann::ordered_json* out, std::string* reason) {
    // `all_of` is true for an empty range, so a zero-length body and one of only whitespace both
    // get this reason instead of the JSON one.
    if (std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
        *reason = "empty body";
        return false;
    }
    nlohmann::ordered_json j;
    if (std::string fault; !engine::TryReadOrderedJson(body, j, fault)) {
        *reason = "body is not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        *reason = "body must be a JSON object";
        return false;
    }
    *out = std::move(j);
    return true;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because `std::tolower` is undefined for negative values,
    // which bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// The match is exact: "/ads-log" is found, while "/ads-log/" or "/Ads-Log" is not.
bool IsWarehousePath(std::string_view path) {
    return std::find(kWarehousePaths.begin(), kWarehousePaths.end(), path) != kWarehousePaths.end();
}

bool IsStoredPath(std::string_view path) {
    return IsWarehousePath(path) || path == kConfigPath || path == kGameAdsPath;
}

std::optional<std::string> UrlPath(const std::string& url) {
    const std::string lower = Lower(url.substr(0, 8));
    size_t start;
    if (lower.rfind("http://", 0) == 0)
        start = 7;
    else if (lower.rfind("https://", 0) == 0)
        start = 8;
    else
        return std::nullopt;
    const size_t slash = url.find('/', start);
    if (slash == start) return std::nullopt;  // no host
    if (slash == std::string::npos) return std::string("/");
    std::string path = url.substr(slash);
    const size_t query = path.find_first_of("?#");
    if (query != std::string::npos) path.resize(query);
    return path;
}

std::string CheckEnvelope(std::string_view path, const std::string& body, Envelope* out) {
    nlohmann::ordered_json j;
    std::string reason;
    if (!ParseObject(body, &j, &reason)) return reason;
    static const std::array<const char*, 3> keys = {"data", "URL", "FailCount"};
    // Checking the size first keeps `keys[i++]` in range below, and the loop then proves that all
    // three keys exist before they are read by name.
    if (j.size() != keys.size()) return "envelope must have exactly the keys data, URL, FailCount";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) {
        if (key != keys[i++]) return "envelope keys must be data, URL, FailCount in this order";
    }
    if (!j["data"].is_string()) return "envelope \"data\" must be a string";
    if (!j["URL"].is_string()) return "envelope \"URL\" must be a string";
    if (!j["FailCount"].is_number_integer()) return "envelope \"FailCount\" must be a whole number";
    if (j["FailCount"].get<std::int64_t>() < 0) return "envelope \"FailCount\" must not be negative";
    const std::string data = j["data"].get<std::string>();
    nlohmann::ordered_json inner;
    if (std::string fault; !engine::TryReadOrderedJson(data, inner, fault)) return "envelope \"data\" is not valid JSON";
    if (!inner.is_object()) return "envelope \"data\" must hold a JSON object";
    const std::string url = j["URL"].get<std::string>();
    const auto urlPath = UrlPath(url);
    if (!urlPath) return "envelope \"URL\" is not an http(s) URL";
    if (*urlPath != path)
        return "envelope \"URL\" names " + *urlPath + " but was sent to " + std::string(path);
    // Filled only after every test has passed, so a refused envelope leaves `out` untouched; a
    // null `out` just validates.
    if (out) {
        out->data = data;
        out->url = url;
        out->failCount = j["FailCount"].get<std::int64_t>();
    }
    return {};
}

std::string CheckExceptionReport(const std::string& body) {
    nlohmann::ordered_json j;
    std::string reason;
    if (!ParseObject(body, &j, &reason)) return reason;
    if (j.size() != 1 || !j.contains("message")) return "exception report must be {\"message\": text}";
    // A null message is accepted as well as text.
    if (!j["message"].is_string() && !j["message"].is_null())
        return "exception report \"message\" must be text";
    return {};
}

std::string CheckReceiveConfig(const nlohmann::ordered_json& config) {
    if (!config.is_object()) return "configuration must be a JSON object";
    // `contains` must come first: `config` is const, and the const `operator[]` must not be given
    // a missing key.
    if (!config.contains("runningABTesting") || !config["runningABTesting"].is_string()) {
        return "configuration needs \"runningABTesting\" as text";
    }
    if (!config.contains("configs") || !config["configs"].is_array()) {
        return "configuration needs \"configs\" as an array";
    }
    size_t index = 0;
    for (const auto& entry : config["configs"]) {
        const std::string where = "configs[" + std::to_string(index++) + "]";
        if (!entry.is_object()) return where + " must be an object";
        if (!entry.contains("name") || !entry["name"].is_string()) return where + " needs \"name\" as text";
        if (!entry.contains("value")) return where + " needs a \"value\"";
        bool flag = false;
        // Every key is visited, so if an entry holds two spellings of the name, both values must
        // be booleans.
        for (const auto& [key, value] : entry.items()) {
            if (Lower(key) == "abtesting") {
                if (!value.is_boolean()) return where + " \"AbTesting\" must be true or false";
                flag = true;
            }
        }
        if (!flag) return where + " needs \"AbTesting\"";
    }
    return {};
}

// Other keys are ignored, unlike in the envelope and exception checks, which limit the key count.
std::string CheckBasePost(const std::string& body) {
    nlohmann::ordered_json j;
    std::string reason;
    if (!ParseObject(body, &j, &reason)) return reason;
    if (!j.contains("package_name") || !j["package_name"].is_string())
        return "request needs \"package_name\" as text";
    if (!j.contains("platform_name") || !j["platform_name"].is_string()) {
        return "request needs \"platform_name\" as text";
    }
    return {};
}

std::string CheckJsonObject(const std::string& body) {
    nlohmann::ordered_json j;
    std::string reason;
    if (!ParseObject(body, &j, &reason)) return reason;
    return {};
}

}  // namespace backend
