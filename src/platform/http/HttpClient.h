#pragma once
// The process's one HTTP client: blocking requests over a shared pool of connections, so a
// connection opened by one thread is reused by the next request on any thread. Only https is
// spoken to real hosts (certificates checked); plain http goes to loopback hosts only.
// Answers are capped in size. Never call from the main thread: a request may take seconds.
//
//   platform::HttpRequest r;
//   r.method = "POST"; r.url = host + "/path"; r.body = json; r.headers = {{"Game-Id", id}};
//   platform::HttpResponse a = platform::HttpClient::Send(r);   // any status; throws HttpError
//                                                                 // when no answer came

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method = "GET";  // GET, POST or any other verb
    std::string url;
    std::map<std::string, std::string> headers;
    // Sent when not empty, with `contentType`. A POST without a body sends no content type.
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::chrono::milliseconds timeout{100'000};  ///< [Limit: > 0] the whole request, connect to last byte
    // A connection of its own, closed afterwards (reachability probes must not ride on an old one).
    bool freshConnection = false;
    // When set while the request runs, it ends at once with HttpError::Kind::Cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    int status = 0;  // the server's status, whatever it is
    std::string body;
};

// No answer came: connection failure, time-out, cancellation or an answer over the size cap.
class HttpError : public std::runtime_error {
public:
    enum class Kind { Failed, TimedOut, Cancelled };
    HttpError(const std::string& message, Kind kind) : std::runtime_error(message), kind(kind) {}
    Kind kind;
};

class HttpClient {
public:
    // Answers longer than this fail (HttpError, Kind::Failed).
    static constexpr std::size_t kMaxBody = 32u << 20;

    // Throws std::invalid_argument for a URL CheckUrl refuses, HttpError when no answer came.
    static HttpResponse Send(const HttpRequest& request);
    // Writes the answer's body to `destination` (through "<destination>.part", so a failed
    // download leaves the old file) when the status is 2xx; returns the status. Throws like Send.
    static int Download(const HttpRequest& request, const std::string& destination);

    // Closes the pooled connections no request is using (a request under way keeps its own).
    // The next request opens a new one. For the end of a session with a server, so that it is
    // not left waiting for the connection to go idle.
    static void CloseIdleConnections();

    // Throws std::invalid_argument unless the URL is absolute https, or http to a loopback host.
    static void CheckUrl(const std::string& url);
    // localhost, ::1 and 127.x.y.z (any case).
    static bool IsLoopbackHost(std::string host);
};

}  // namespace platform
