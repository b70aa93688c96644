#pragma once
// The kit's one door to the network: a blocking request to the developer server or a probe
// site. Call it from a worker thread, never from the main thread. It goes through the game's
// shared HTTP client (one connection cache, plain http to loopback hosts only).

#include <chrono>
#include <string>

namespace QuorrixNet {

struct Answer {
    bool answered = false;  // the server answered at all (any status)
    int status = 0;         // HTTP status when answered
    std::string body;
    std::string error;      // why nothing (or no success) came back
    bool ok() const { return answered && status >= 200 && status < 300; }
};

// POST with a JSON body, or GET when `jsonBody` is empty and `method` is "GET".
Answer Send(const std::string& method, const std::string& url, const std::string& jsonBody,
            std::chrono::milliseconds timeout);

}  // namespace QuorrixNet
