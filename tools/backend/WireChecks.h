#pragma once
// The contract the game's kits speak with this backend: paths and the checks of each body.
// Every check returns an empty text when the body is fine, otherwise the reason for a 400.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

inline constexpr std::array<std::string_view, 9> kWarehousePaths = {
    "/session-log", "/level-log",    "/funnel-log",    "/resource-log", "/ads-log",
    "/iap-log",     "/proprety-log", "/retention-log", "/exception-log"};
inline constexpr std::string_view kConfigPath =
    "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";
inline constexpr std::string_view kGameAdsPath = "/game-ads";
inline constexpr std::string_view kProbePath = "/probe";

bool IsWarehousePath(std::string_view path);
// Paths whose requests are stored and listed by /received.
bool IsStoredPath(std::string_view path);

struct Envelope {
    std::string data;
    std::string url;
    std::int64_t failCount = 0;
};

// The envelope {"data","URL","FailCount"}: exactly these keys in this order, "data" a string
// that parses as a JSON object, "URL" a string whose path is `path`, "FailCount" a whole
// number of zero or more.
std::string CheckEnvelope(std::string_view path, const std::string& body, Envelope* out);

// An exception report {"message": text}.
std::string CheckExceptionReport(const std::string& body);

// The configuration gateway's answer shape {"runningABTesting": text, "configs": [{"name",
// "value", "AbTesting"}...]}; "AbTesting" is matched whatever its letter case.
std::string CheckReceiveConfig(const nlohmann::ordered_json& config);

// The developer server's request {"package_name": text, "platform_name": text}.
std::string CheckBasePost(const std::string& body);

// A JSON object body (the configuration request).
std::string CheckJsonObject(const std::string& body);

// The path of an absolute http(s) URL ("/" when it has none), or nothing when it is not one.
std::optional<std::string> UrlPath(const std::string& url);

}  // namespace backend
