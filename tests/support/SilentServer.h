#pragma once
// A loopback port that accepts connections and never answers: the server that hangs, for
// tests and benchmarks of time-outs and of work that must not wait for the network.

#include <string>

namespace testsupport {

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path = "") const;

private:
    int _fd = -1;
    int _port = 0;
};

}  // namespace testsupport
