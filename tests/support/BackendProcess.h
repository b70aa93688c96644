#pragma once
// Runs the real local backend (hideseek-backend) for a test: started on a free loopback port,
// ready once it answers, stopped (killed if need be) when the object goes away. It runs with
// --idle-timeout 1, so that its stop waits at most a second for clients' idle connections; pass
// {"--idle-timeout", "5"} for the server's own time-outs.
//
//   testsupport::BackendProcess backend;                       // or ({"--config", file})
//   settings["endpoints"]["dataWarehouse"] = backend.Url();     // http://127.0.0.1:PORT
//   ... run the code under test ...
//   ASSERT_TRUE(backend.WaitForReceived("/level-log", 1, std::chrono::seconds(10)));
//   std::string data = backend.Received("/level-log")[0]["data"];   // the message JSON text
//   backend.SetFaults({{"status", 500}});                        // every service request fails
//   backend.SetFaults({{"dropConnections", true}, {"failNext", 2}, {"paths", {"/level-log"}}});
//   backend.ClearFaults();
//   backend.Stop(); ... backend.Start();                         // down and up on the same port
//
// What the server lists (every value as it arrived):
//   Received(path): [{"id", "path", "receivedAt", "gameId", "body", "data", "URL", "FailCount"}]
//     "body" is the exact request body, "data" the envelope's message text (null for other
//     bodies), "gameId" the "Game-Id" header of configuration requests. Paths: the nine
//     warehouse paths, the configuration gateway path, "/game-ads".
//   Attempts(path): [{"id", "path", "receivedAt", "outcome", "status", "reason", "contentType",
//     "bodyBytes"}], one per request to a service path (also "/probe"); outcome "accepted",
//     "rejected" (400/403 with the reason), "fault" (an injected status) or "dropped"
//     (connection closed, status 0); "contentType" is null when the request sent none.
//
// Control keys (POST /control, through Control/SetFaults; each change is partial):
//   "status" (int, 0 = off)  answer selected requests with this status and "failBody"
//   "dropConnections" (bool) close selected connections without an answer
//   "failRate" (0..1, 1)     share of selected requests that meet the fault
//   "failNext" (int, 0)      > 0: only that many more requests fail, then the fault turns off
//                            ("failRate"/"failNext" alone switch status 500 on)
//   "delayMs" (int)          delay every selected request (answer or fault) this long
//   "failBody" (text)        body of a fault answer (default {"error":"injected fault"})
//   "paths" (array)          paths the faults apply to; empty = every service path (write two
//                            or more as json::array({"/a", "/b"}): a braced pair reads as an object)
//   "reset" (bool)           all faults off before the rest of the change applies
//   "clear" (bool)           forget everything received
//   "config" (object)        the gateway's ReceiveConfig answer from now on
//   "versionCode", "gameAdsCode" (int)  "version_code" and "code" of the "/game-ads" answer
// The control, /received and /attempts endpoints never meet faults. An injected status answer
// carries the header "X-Backend-Fault: injected".

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class BackendProcess {
public:
    // Starts the backend at once with these extra command-line arguments (for example
    // {"--config", path, "--version-code", "7"}); port 0 picks a free one.
    // Throws std::runtime_error when it does not come up within a few seconds.
    explicit BackendProcess(std::vector<std::string> extraArgs = {}, int port = 0);
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Starts it again after Stop, on the same port as before.
    void Start();
    // Ends it (SIGTERM, then SIGKILL after 5 s) and waits for it; a no-op when not running.
    void Stop();
    bool IsRunning() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }
    // How the last run ended: its exit code (0 after a clean stop), 128 + signal when it was
    // killed, -1 while it has not ended yet.
    int ExitStatus() const { return _exitStatus; }

    int Port() const { return _port; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path = "") const;

    // What arrived, in order; an empty path lists every path.
    nlohmann::ordered_json Received(const std::string& path = "") const;
    // The "data" texts of the envelopes that arrived on `path`, in order.
    std::vector<std::string> ReceivedData(const std::string& path) const;
    nlohmann::ordered_json Attempts(const std::string& path = "") const;
    // Polls until at least `count` messages arrived on `path` (every path when empty).
    bool WaitForReceived(const std::string& path, size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Polls until at least `count` attempts were made on `path`.
    bool WaitForAttempts(const std::string& path, size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // GET /control: {"port", "faults": {...}, "config", "versionCode", "gameAdsCode",
    // "received", "attempts"}.
    nlohmann::ordered_json Control() const;
    // POST /control with `change`; returns the new state. Throws with the server's reason on a 400.
    // (Ordered, so a "config" answer keeps the key order it was written in.)
    nlohmann::ordered_json Control(const nlohmann::ordered_json& change);
    void SetFaults(const nlohmann::ordered_json& faults) { Control(faults); }
    void ClearFaults() { Control(nlohmann::ordered_json{{"reset", true}}); }
    void ClearReceived() { Control(nlohmann::ordered_json{{"clear", true}}); }

    // Path of the hideseek-backend program this build made.
    static std::string ExecutablePath();

private:
    std::string Get(const std::string& target) const;

    std::vector<std::string> _args;
    int _port;
    pid_t _pid = -1;
    int _exitStatus = -1;
    int _stdout = -1;
    int _stdin = -1;  // held open: the server stops when it closes, even if this process dies
    std::thread _drain;
};

}  // namespace testsupport
