#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace backend {
namespace {

using Clock = std::chrono::steady_clock;

// What the loop and the handlers of one connection share: a connection is served on one
// worker thread from its first request to its close.
struct ConnectionState {
    bool closeAfterAnswer = false;
    bool headTimedOut = false;
};
thread_local ConnectionState tConnection;

// Waits until `fd` is ready for `events` or `deadline` passes; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        const auto remaining = deadline - Clock::now();
        if (remaining <= Clock::duration::zero()) return false;
        // Rounded up: a wait that ends, ends at or after the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

void Address(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if ((peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
              : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len)) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One connection's bytes, buffered across its requests (a pipelined request is kept for the
// next round). While a request head is being read, every wait also ends at the head's
// deadline.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int fd, std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout,
                     std::chrono::seconds headTimeout)
        : _fd(fd), _readTimeout(readTimeout), _writeTimeout(writeTimeout), _headTimeout(headTimeout) {}

    // The next request's first byte is here (buffered or on the socket) within `idle`; false
    // when the connection stays silent, is closed, or the server stops.
    bool WaitForRequest(std::chrono::seconds idle, const std::atomic<socket_t>& serverSocket) {
        if (_begin < _end) return true;
        const auto deadline = Clock::now() + idle;
        while (serverSocket != INVALID_SOCKET) {
            // In short slices, so a stopping server is noticed soon.
            if (WaitFor(_fd, POLLIN, std::min(deadline, Clock::now() + std::chrono::milliseconds(100)))) return true;
            if (Clock::now() >= deadline) return false;
        }
        return false;
    }

    // A request begins: its head must be complete within the head time-out from now.
    void BeginRequest() {
        _inHead = true;
        _tail = 0;
        _headDeadline = Clock::now() + _headTimeout;
        tConnection = {};
    }

    bool is_readable() const override {
        return _begin < _end || WaitFor(_fd, POLLIN, ReadDeadline());
    }
    bool is_writable() const override { return WaitFor(_fd, POLLOUT, Clock::now() + _writeTimeout); }

    ssize_t read(char* ptr, size_t size) override {
        if (_begin == _end) {
            if (!WaitFor(_fd, POLLIN, ReadDeadline())) {
                if (_inHead && Clock::now() >= _headDeadline) tConnection.headTimedOut = true;
                return -1;
            }
            ssize_t n;
            do n = ::recv(_fd, _buffer, sizeof _buffer, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            _begin = 0;
            _end = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, _end - _begin);
        std::memcpy(ptr, _buffer + _begin, n);
        _begin += n;
        if (_inHead) NoteHead(ptr, n);
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(_fd, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(_fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(_fd, false, ip, port); }
    socket_t socket() const override { return _fd; }

private:
    Clock::time_point ReadDeadline() const {
        const auto deadline = Clock::now() + _readTimeout;
        return _inHead ? std::min(deadline, _headDeadline) : deadline;
    }

    // The head ends with its first empty line (CR LF CR LF, or a bare LF LF).
    void NoteHead(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n && _inHead; ++i) {
            const char c = bytes[i];
            if (c == '\n') {
                if (_tail == 1 || _tail == 3 || _tail == 4) _inHead = false;  // "\n\n", "\r\n\r\n", "\n\r\n"
                else _tail = _tail == 2 ? 3 : 1;
            } else if (c == '\r') {
                _tail = _tail == 1 || _tail == 3 ? 4 : 2;
            } else {
                _tail = 0;
            }
        }
    }

    const int _fd;
    const std::chrono::microseconds _readTimeout, _writeTimeout;
    const std::chrono::seconds _headTimeout;
    char _buffer[4096];
    std::size_t _begin = 0, _end = 0;
    bool _inHead = false;
    // The end of what was read of the head: 0 text, 1 "\n", 2 "\r", 3 "\r\n", 4 "\n\r" / "\r\n\r".
    int _tail = 0;
    Clock::time_point _headDeadline{};
};

// Closes after the last answer: the sending side first, then what the client still sends is
// read for a moment (up to a little), so that closing with unread bytes does not reset the
// connection and throw away the answer before the client has read it. A client that floods
// on is reset.
void LingeringClose(int fd) {
    ::shutdown(fd, SHUT_WR);
    char scratch[4096];
    const auto until = Clock::now() + std::chrono::milliseconds(200);
    for (std::size_t drained = 0; drained < (256u << 10) && WaitFor(fd, POLLIN, until);) {
        const ssize_t n = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n <= 0) break;
        drained += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

void HttpServer::CloseAfterThisAnswer() { tConnection.closeAfterAnswer = true; }

bool HttpServer::HeadTimedOut() { return tConnection.headTimedOut; }

bool HttpServer::process_and_close_socket(socket_t sock) {
    if (_open.fetch_add(1) >= _maxConnections) {
        RefuseBusy(sock);
    } else {
        ConnectionStream stream(sock, std::chrono::seconds(read_timeout_sec_) + std::chrono::microseconds(read_timeout_usec_),
                                std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_),
                                std::chrono::seconds(_headTimeoutSeconds));
        for (std::size_t served = 0; served < keep_alive_max_count_; ++served) {
            if (!stream.WaitForRequest(std::chrono::seconds(keep_alive_timeout_sec_), svr_sock_)) break;
            stream.BeginRequest();
            bool closed = false;
            const bool lastOne = served + 1 == keep_alive_max_count_;
            if (!process_request(stream, lastOne, closed, nullptr) || closed || tConnection.closeAfterAnswer) break;
        }
    }
    LingeringClose(sock);
    _open.fetch_sub(1);
    return true;
}

// Past the cap: "503" at once, without reading the request.
void HttpServer::RefuseBusy(socket_t sock) const {
    const std::string body = "{\"error\":\"server busy: " + std::to_string(_maxConnections) +
                             " connections are open, try again\"}";
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + std::to_string(body.size()) +
                               "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + body;
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    for (std::size_t sent = 0; sent < answer.size() && WaitFor(sock, POLLOUT, deadline);) {
        const ssize_t n = ::send(sock, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace backend
