#pragma once
// The kit's one door to the network: a blocking request to the developer server or a probe
// site through the game's shared HTTP client. Call it from a worker thread, never from the
// main thread. Every request in flight ends at once when the kit shuts down.

#include <atomic>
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

// POST with a JSON body, or GET when `method` is "GET". `fresh` opens a connection of its own
// (connectivity checks must not ride on an old one).
Answer Send(const std::string& method, const std::string& url, const std::string& jsonBody,
            std::chrono::milliseconds timeout, bool fresh = false);

// Set while the kit shuts down: requests in flight end at once, new ones fail.
inline std::atomic<bool> Cancel{false};

}  // namespace QuorrixNet
