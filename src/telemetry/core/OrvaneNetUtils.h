#pragma once
// The kit's single door to the network: blocking HTTP requests, a reachability probe and a file
// download, in the kit's terms (failure statuses and missing answers as the kit's exceptions).
// A thin face over the process's one HTTP client (platform/http/HttpClient.h), which pools
// connections, speaks https only to real hosts and plain http to loopback hosts only.
// Never call from the main thread.

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>

// The server answered with a status outside 200-299. The message is the status name
// followed directly by the body, e.g. NotFound{"e":1}.
class OrvaneHttpException : public std::runtime_error {
public:
    OrvaneHttpException(int statusCode, const std::string& body);
    int StatusCode;
    std::string Body;
};

// No answer came: connection failure, time-out or cancellation.
class OrvaneConnectionException : public std::runtime_error {
public:
    OrvaneConnectionException(const std::string& message, bool timedOut, bool cancelled = false)
        : std::runtime_error(message), TimedOut(timedOut), Cancelled(cancelled) {}
    bool TimedOut;
    bool Cancelled;  // cut short by the kit's stop (the app quitting)
};

class OrvaneNetUtils {
public:
    using Headers = std::map<std::string, std::string>;
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout DefaultTimeout{100'000};

    static std::string DoRequest(const std::string& requestType, const std::string& url, const Headers& headers,
                                 const std::string& jsonBody, Timeout timeout);
    static std::string DoRequest(const std::string& requestType, const std::string& url, const Headers& headers,
                                 Timeout timeout);
    static std::string DoRequest(const std::string& requestType, const std::string& url, const std::string& jsonBody,
                                 Timeout timeout);
    static std::string DoRequest(const std::string& requestType, const std::string& url, Timeout timeout);

    // True when the probe site (chosen by the device language) answered at all. An empty
    // `url` returns false without any traffic. Never throws.
    static bool HasInternet(int timeoutMs, const std::string& url);
    // Downloads `url` into `destination`, replacing it; failures throw.
    static void GetFile(const std::string& url, const std::string& destination);

    // The name of an HTTP status code ("NotFound"); the number itself when it has none.
    static std::string StatusName(int statusCode);
    // Throws std::invalid_argument for a URL the kit must not contact.
    static void CheckUrl(const std::string& url);

    // Set while the kit shuts down: requests in flight end at once.
    static inline std::atomic<bool> CancelAll{false};
};
