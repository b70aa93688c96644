#pragma once
// The HTTP library's server with the backend's own connection loop. The library serves a
// connection request after request until it is closed; this loop adds three rules it lacks:
// a request head must arrive whole within a time limit however slowly it trickles in (a
// client sending a byte every second would hold a worker for good), a connection past the cap
// gets "503" at once instead of waiting for a worker, and after a refused request (a body
// too large, a malformed head) the connection is closed, since what follows on it is the rest
// of the refused body, not a new request. The library's time-outs (read, write, keep-alive)
// keep their meaning.

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <ctime>

namespace backend {

class HttpServer : public httplib::Server {
public:
    HttpServer(std::size_t maxConnections, time_t headTimeoutSeconds)
        : _maxConnections(maxConnections), _headTimeoutSeconds(headTimeoutSeconds) {}

    // From a handler or the error handler: the connection of the request being answered is
    // closed after the answer.
    static void CloseAfterThisAnswer();
    // In the error handler: the request failed because its head did not arrive in time.
    static bool HeadTimedOut();

    std::size_t openConnections() const { return _open.load(); }
    std::size_t maxConnections() const { return _maxConnections; }
    time_t headTimeoutSeconds() const { return _headTimeoutSeconds; }

private:
    bool process_and_close_socket(socket_t sock) override;
    void RefuseBusy(socket_t sock) const;

    const std::size_t _maxConnections;
    const time_t _headTimeoutSeconds;
    std::atomic<std::size_t> _open{0};
};

}  // namespace backend
