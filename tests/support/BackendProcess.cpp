/*
 * Runs the backend program as a child process for a test and talks to it over loopback HTTP.
 * Starting it forks the child, reads the port from its first output line and then polls until a
 * request is answered, so a constructed object is ready for use. The query and control calls all
 * go to that port and throw when the answer is missing or not a 200. Stopping ends and reaps the
 * child before the pipes are released, and the object can then be started again.
 */
#include "support/BackendProcess.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#ifndef HS_BACKEND_EXE
#error "HS_BACKEND_EXE must name the hideseek-backend program"
#endif

namespace testsupport {
namespace {

// Percent-encodes a query value, leaving letters, digits, "-_.~" and the slash as they are:
// "/game-ads" is unchanged and a space (0x20) becomes "%20". The loop variable is unsigned because
// a negative char would be invalid for isalnum and would index outside the hex table.
std::string EncodeQuery(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Reads one line from `fd` within `timeout`; false on end of file or time-out.
bool ReadLine(int fd, std::string* line, std::chrono::milliseconds timeout) {
    // The deadline is fixed once and the remaining time is worked out again for each byte, so a
    // slow trickle of output cannot extend the wait.
    const auto until = std::chrono::steady_clock::now() + timeout;
    line->clear();
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        char c;
        // Reading one byte at a time takes nothing beyond the newline from the pipe. On a false
        // return, the line holds whatever part had arrived.
        const ssize_t r = read(fd, &c, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        if (c == '\n') return true;
        *line += c;
    }
}

}  // namespace

std::string BackendProcess::ExecutablePath() { return HS_BACKEND_EXE; }

// Blocks until the backend answers, or throws. A throwing constructor means the destructor never
// runs, which is why the start cleans up after itself before each throw. The arguments are kept
// for a later restart.
BackendProcess::BackendProcess(std::vector<std::string> extraArgs, int port)
    : _args(std::move(extraArgs)), _port(port) {
    Start();
}

// An exception leaving a destructor would end the test program, so it is swallowed here.
BackendProcess::~BackendProcess() {
    try {
        Stop();
    } catch (...) {
    }
}

std::string BackendProcess::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void BackendProcess::Start() {
    if (IsRunning()) return;
    // A stop waits for the clients' idle connections to time out: the shortest time-out there is
    // (a test's own --idle-timeout comes later and wins).
    std::vector<std::string> args = {ExecutablePath(), "--port", std::to_string(_port), "--watch-stdin",
                                     "--idle-timeout", "1"};
    args.insert(args.end(), _args.begin(), _args.end());
    // These pointers refer into the strings of args, which must not change from here on. The array
    // is built before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The first pipe carries the child's stdout to the test, the second leads to its stdin; index
    // 0 is the reading end. Close-on-exec keeps these descriptors out of executed programs, while
    // the dup2 copies in the child do not inherit the flag and stay open.
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("backend: pipe failed");
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw std::runtime_error("backend: pipe failed");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
        throw std::runtime_error("backend: fork failed");
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(out[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test program; the parent then sees end of file instead of the listening line.
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept the writing end of stdout, a child that
    // died would never show as end of file.
    close(out[1]);
    close(in[0]);
    _pid = pid;
    _exitStatus = -1;
    _stdout = out[0];
    // Nothing is written to this end. It is held open so that the child's stdin reaches end of
    // file when the test closes it or dies.
    _stdin = in[1];

    std::string line;
    const bool gotLine = ReadLine(_stdout, &line, std::chrono::seconds(15));
    const std::string prefix = "listening on 127.0.0.1:";
    // rfind with position 0 tests whether the line starts with the prefix.
    if (!gotLine || line.rfind(prefix, 0) != 0) {
        Stop();
        throw std::runtime_error("backend did not start (" + ExecutablePath() +
                                 "): " + (gotLine ? "first line was \"" + line + "\"" : "no listening line"));
    }
    _port = std::stoi(line.substr(prefix.size()));
    // The server writes nothing else to stdout; keep the pipe drained all the same.
    _drain = std::thread([fd = _stdout] {
        char buf[512];
        while (true) {
            const ssize_t r = read(fd, buf, sizeof buf);
            if (r > 0) continue;
            if (r < 0 && errno == EINTR) continue;
            break;
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
        try {
            Get("/control");
            return;
        } catch (const std::exception& e) {
            // The limit is checked only after a failed request, so the wait can exceed ten seconds
            // by the length of one request.
            if (std::chrono::steady_clock::now() > until) {
                Stop();
                throw std::runtime_error(std::string("backend does not answer: ") + e.what());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Asks the child to end with SIGTERM, polls for up to five seconds, then kills it. Each part is
// guarded by its own field, so a second call, or one after a failed start, does nothing further.
void BackendProcess::Stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        bool reaped = false;
        while (true) {
            const pid_t r = waitpid(_pid, &status, WNOHANG);
            if (r == _pid) {
                reaped = true;
                break;
            }
            // A result of 0 means the child is still running. An error other than an interruption
            // ends the wait with the exit status unknown.
            if (r < 0 && errno != EINTR) break;
            if (std::chrono::steady_clock::now() > until) {
                kill(_pid, SIGKILL);
                pid_t k;
                while ((k = waitpid(_pid, &status, 0)) < 0 && errno == EINTR) {
                }
                reaped = k == _pid;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 137, and
        // -1 means unknown.
        _exitStatus = !reaped               ? -1
                      : WIFEXITED(status)   ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                            : -1;
        _pid = -1;
    }
    if (_stdin >= 0) {
        close(_stdin);
        _stdin = -1;
    }
    // The drain thread ends at end of file, which needs the child gone first. It is joined before
    // the descriptor is closed, since the number could otherwise be reused while the thread still
    // reads from it.
    if (_drain.joinable()) _drain.join();
    if (_stdout >= 0) {
        close(_stdout);
        _stdout = -1;
    }
}

// Each call uses a new client, so no connection is carried over a restart of the backend.
std::string BackendProcess::Get(const std::string& target) const {
    httplib::Client client("127.0.0.1", _port);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(std::chrono::seconds(2));
    client.set_read_timeout(std::chrono::seconds(10));
    auto res = client.Get(target);
    if (!res)
        throw std::runtime_error("backend GET " + target + " failed: " + httplib::to_string(res.error()));
    if (res->status != 200) {
        throw std::runtime_error("backend GET " + target + " answered " + std::to_string(res->status) + ": " +
                                 res->body);
    }
    return res->body;
}

nlohmann::ordered_json BackendProcess::Received(const std::string& path) const {
    return nlohmann::ordered_json::parse(
        Get(path.empty() ? "/received" : "/received?path=" + EncodeQuery(path)));
}

// Rows whose data is not a string are skipped, so the result can be shorter than the list of
// received requests.
std::vector<std::string> BackendProcess::ReceivedData(const std::string& path) const {
    std::vector<std::string> data;
    for (const auto& row : Received(path)) {
        if (row["data"].is_string()) data.push_back(row["data"].get<std::string>());
    }
    return data;
}

nlohmann::ordered_json BackendProcess::Attempts(const std::string& path) const {
    return nlohmann::ordered_json::parse(
        Get(path.empty() ? "/attempts" : "/attempts?path=" + EncodeQuery(path)));
}

// Asks at least once, even with a zero time-out, and checks the count before the deadline. A
// failing request throws instead of returning false.
bool BackendProcess::WaitForReceived(const std::string& path, size_t count,
                                     std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (Received(path).size() >= count) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Works like WaitForReceived, but counts the rows of the attempts list.
bool BackendProcess::WaitForAttempts(const std::string& path, size_t count,
                                     std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (Attempts(path).size() >= count) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

nlohmann::ordered_json BackendProcess::Control() const {
    return nlohmann::ordered_json::parse(Get("/control"));
}

// Posts the change and returns the backend's parsed reply. A refused change throws, so a test
// cannot carry on with settings that were not accepted.
nlohmann::ordered_json BackendProcess::Control(const nlohmann::ordered_json& change) {
    httplib::Client client("127.0.0.1", _port);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(std::chrono::seconds(2));
    client.set_read_timeout(std::chrono::seconds(10));
    auto res = client.Post("/control", change.dump(), "application/json");
    if (!res) throw std::runtime_error("backend POST /control failed: " + httplib::to_string(res.error()));
    if (res->status != 200) throw std::runtime_error("backend refused control change: " + res->body);
    return nlohmann::ordered_json::parse(res->body);
}

}  // namespace testsupport
