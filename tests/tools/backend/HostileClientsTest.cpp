// The real backend process against clients that misbehave: idle and slow connections, a
// chunked body far past the limit, header bytes that are not UTF-8. Each time the server
// keeps answering, and what was stored before is still listed.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "support/BackendProcess.h"

namespace {

using nlohmann::ordered_json;
using testsupport::BackendProcess;
using Clock = std::chrono::steady_clock;

// Hostile clients meet the server's real time-outs, not the short ones of other tests.
const std::vector<std::string> kRealTimeouts = {"--idle-timeout", "5"};

constexpr const char* kGatewayPath = "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";

int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// True when the server closes the connection within `limit` (recv sees the end or a reset).
bool ClosedWithin(int fd, std::chrono::seconds limit) {
    timeval tv{static_cast<time_t>(limit.count()), 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[4096];
    while (true) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n == 0) return true;
        if (n < 0) return errno == ECONNRESET;
    }
}

std::string EnvelopeBody(const BackendProcess& b, const std::string& path, const std::string& data) {
    ordered_json e;
    e["data"] = data;
    e["URL"] = b.Url(path);
    e["FailCount"] = 0;
    return e.dump();
}

// Peak resident memory of a process, in MiB.
long PeakMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

}  // namespace

TEST(HostileClients, IdleAndSlowConnectionsLeaveTheListingAndControlAnswering) {
    BackendProcess b(kRealTimeouts);
    httplib::Client sender("127.0.0.1", b.Port());
    ASSERT_EQ(sender.Post("/level-log", EnvelopeBody(b, "/level-log", "{\"level\":1}"), "application/json")->status, 200);

    std::vector<int> idle, slow;
    for (int i = 0; i < 500; ++i) idle.push_back(Connect(b.Port()));
    for (int i = 0; i < 100; ++i) {
        slow.push_back(Connect(b.Port()));
        SendAll(slow.back(), "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    for (int fd : idle) ASSERT_GE(fd, 0);
    for (int fd : slow) ASSERT_GE(fd, 0);
    // The slow ones keep trickling header bytes, each well inside the read time-out, until the
    // rounds are over (or an assertion leaves early: the thread is stopped and joined either way).
    struct Trickle {
        std::atomic<bool> on{true};
        std::thread thread;
        explicit Trickle(const std::vector<int>& fds)
            : thread([this, &fds] {
                  while (on) {
                      for (int fd : fds) send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                      std::this_thread::sleep_for(std::chrono::milliseconds(300));
                  }
              }) {}
        ~Trickle() {
            on = false;
            thread.join();
        }
    };
    {
        Trickle trickle(slow);
        // A starved server never answers at all while the slow ones trickle: they would hold its
        // workers for good. A healthy one answers at once, though on a loaded machine with
        // sanitizers it may still be starting workers for the 600 connections ahead of this one,
        // so the wait is generous.
        httplib::Client reader("127.0.0.1", b.Port());
        reader.set_connection_timeout(std::chrono::seconds(20));
        reader.set_read_timeout(std::chrono::seconds(20));
        for (int round = 0; round < 3; ++round) {
            auto received = reader.Get("/received?path=/level-log");
            ASSERT_TRUE(received) << "round " << round;
            EXPECT_EQ(received->status, 200);
            EXPECT_EQ(ordered_json::parse(received->body).size(), 1u);
            auto control = reader.Get("/control");
            ASSERT_TRUE(control) << "round " << round;
            EXPECT_EQ(control->status, 200);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }

    // Connections that send nothing, or stop half-way through a head, are closed by the
    // server's time-outs (5 s) and give their workers back.
    EXPECT_TRUE(ClosedWithin(slow.front(), std::chrono::seconds(15)));
    EXPECT_TRUE(ClosedWithin(idle.back(), std::chrono::seconds(15)));
    for (int fd : idle) close(fd);
    for (int fd : slow) close(fd);
    EXPECT_EQ(sender.Post("/level-log", EnvelopeBody(b, "/level-log", "{\"level\":2}"), "application/json")->status, 200);
}

TEST(HostileClients, AChunkedBodyPastTheLimitIsRefusedEarly) {
    BackendProcess b(kRealTimeouts);
    const int fd = Connect(b.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n"));
    // 300 MB in 64 KiB chunks, made on the fly; the server must stop reading long before.
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    constexpr std::size_t kTotal = 300u << 20;
    std::size_t sent = 0;
    while (sent < kTotal && SendAll(fd, chunk)) sent += 0x10000;
    close(fd);
    EXPECT_LT(sent, 64u << 20) << "the server read " << (sent >> 20) << " MB";
    ASSERT_TRUE(b.WaitForAttempts("/level-log", 1));
    const auto attempts = b.Attempts("/level-log");
    EXPECT_EQ(attempts[0]["status"], 413);
    EXPECT_EQ(attempts[0]["outcome"], "rejected");
    EXPECT_NE(attempts[0]["reason"].get<std::string>().find("request body too large"), std::string::npos);
    EXPECT_LT(PeakMiB(b.Pid()), 250) << "the body was not held in memory";
    // A chunked body inside the limit is read and stored as usual.
    httplib::Client client("127.0.0.1", b.Port());
    const std::string body = EnvelopeBody(b, "/level-log", "{\"level\":3}");
    auto res = client.Post(
        "/level-log",
        [&](size_t offset, httplib::DataSink& sink) {
            if (offset < body.size()) sink.write(body.data() + offset, std::min<size_t>(7, body.size() - offset));
            if (offset + 7 >= body.size()) sink.done();
            return true;
        },
        "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(b.ReceivedData("/level-log"), std::vector<std::string>{"{\"level\":3}"});
}

TEST(HostileClients, HeaderBytesThatAreNotUtf8AreStoredAndListed) {
    BackendProcess b(kRealTimeouts);
    httplib::Client client("127.0.0.1", b.Port());
    struct Case {
        std::string path, header, value, type;
        int status;
    } cases[] = {
        {kGatewayPath, "Game-Id", "game-\xff\xfe-id", "application/json", 200},
        {kGatewayPath, "Game-Id", "\xc3\x28", "application/json", 200},  // a broken two-byte sequence
        {"/level-log", "X-Note", "ok", "application/\xffjson", 400},     // the content type is on record
        {kGatewayPath, "Game-Id", "ok-id", "application/json", 200},
    };
    for (const auto& c : cases) {
        auto res = client.Post(c.path, {{c.header, c.value}}, c.path == kGatewayPath ? "{}" : EnvelopeBody(b, c.path, "{}"),
                               c.type);
        ASSERT_TRUE(res) << c.value;
        EXPECT_EQ(res->status, c.status) << res->body;
    }
    // Every listing still answers, with replacement characters where the bytes were not text.
    auto received = client.Get("/received");
    ASSERT_TRUE(received);
    ASSERT_EQ(received->status, 200) << received->body;
    const auto rows = ordered_json::parse(received->body);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["gameId"], "game-\xef\xbf\xbd\xef\xbf\xbd-id");
    EXPECT_EQ(rows[2]["gameId"], "ok-id");
    auto attempts = client.Get("/attempts");
    ASSERT_TRUE(attempts);
    ASSERT_EQ(attempts->status, 200) << attempts->body;
    EXPECT_EQ(ordered_json::parse(attempts->body).size(), 4u);
    EXPECT_EQ(client.Get("/control")->status, 200);
}

namespace {

// Reads what the server answers until it closes the connection (or `limit` passes).
struct Answered {
    std::string bytes;
    bool closed = false;
};
Answered ReadToClose(int fd, std::chrono::seconds limit) {
    Answered a;
    const auto deadline = Clock::now() + limit;
    timeval tv{0, 200'000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[4096];
    while (Clock::now() < deadline) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            a.bytes.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno == ECONNRESET) {
            a.closed = true;
            break;
        }
    }
    return a;
}

std::string PostRequest(const std::string& body) {
    return "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

// A refused request closes its connection: the bytes after it (here whole requests that would
// be stored) are the rest of what was refused and never read as requests of their own.
TEST(HostileClients, AfterARefusedBodyTheConnectionIsClosed) {
    BackendProcess b;
    const std::string smuggled = PostRequest(EnvelopeBody(b, "/level-log", "{\"smuggled\":1}"));
    // Over the limit in chunks, with the smuggled request inside the chunks' data past it.
    std::string chunked = "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
    for (int i = 0; i < 8; ++i) chunked += chunk;
    chunked += "400\r\n" + smuggled + std::string(0x400 - smuggled.size(), ' ') + "\r\n0\r\n\r\n" + smuggled;
    const struct {
        const char* name;
        std::string bytes;
        const char* status;
    } cases[] = {
        {"a chunked body past the limit", chunked, "HTTP/1.1 413 "},
        {"a chunk of no size", "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + smuggled,
         "HTTP/1.1 400 "},
        {"a malformed head", "POST /level-log HTTP/1.1\r\nno colon here\r\n\r\n" + smuggled, "HTTP/1.1 400 "},
    };
    for (const auto& c : cases) {
        const int fd = Connect(b.Port());
        ASSERT_GE(fd, 0);
        SendAll(fd, c.bytes);  // the server may close before it has read everything
        const Answered a = ReadToClose(fd, std::chrono::seconds(20));
        close(fd);
        EXPECT_EQ(a.bytes.rfind(c.status, 0), 0u) << c.name << ": " << a.bytes.substr(0, 200);
        EXPECT_EQ(a.bytes.find("HTTP/1.1", 1), std::string::npos) << c.name << ": a second answer: " << a.bytes;
        EXPECT_TRUE(a.closed) << c.name;
    }
    // Nothing of it was stored; the server carries on.
    httplib::Client client("127.0.0.1", b.Port());
    ASSERT_EQ(client.Post("/level-log", EnvelopeBody(b, "/level-log", "{\"level\":1}"), "application/json")->status, 200);
    EXPECT_EQ(b.ReceivedData("/level-log"), std::vector<std::string>{"{\"level\":1}"});
}

// A head trickled in byte by byte, each well inside the read time-out, is cut at the head's
// time limit with 408, while others are answered as usual.
TEST(HostileClients, AHeadThatTricklesInIsCutAtItsTimeLimit) {
    BackendProcess b(kRealTimeouts);
    const int fd = Connect(b.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const auto start = Clock::now();
    httplib::Client client("127.0.0.1", b.Port());
    client.set_read_timeout(std::chrono::seconds(10));
    Answered a;
    while (!a.closed && Clock::now() - start < std::chrono::seconds(40)) {
        send(fd, "X", 1, MSG_NOSIGNAL);
        EXPECT_EQ(client.Get("/control")->status, 200);
        const Answered part = ReadToClose(fd, std::chrono::seconds(1));
        a.bytes += part.bytes;
        a.closed = part.closed;
    }
    close(fd);
    const auto took = Clock::now() - start;
    EXPECT_TRUE(a.closed) << "still open after 40 s";
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_EQ(a.bytes.rfind("HTTP/1.1 408 ", 0), 0u) << a.bytes;
    EXPECT_NE(a.bytes.find("request head not sent within 10 s"), std::string::npos) << a.bytes;
}

// Past the cap of open connections a new one is answered 503 at once instead of waiting for
// a worker; once the unfinished heads are cut, requests are served again.
TEST(HostileClients, PastTheConnectionCapAConnectionGets503AtOnce) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max < 1300) GTEST_SKIP() << "this process may open only " << files.rlim_max << " files";
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, 1300);
    setrlimit(RLIMIT_NOFILE, &files);
    BackendProcess b(kRealTimeouts);  // started after the limit was raised: it inherits it
    std::vector<int> slow;
    for (int i = 0; i < 1100; ++i) {
        const int fd = Connect(b.Port());
        ASSERT_GE(fd, 0) << i;
        SendAll(fd, "GET /control HTTP/1.1\r\n");
        slow.push_back(fd);
    }
    // The server takes up the 1100 connections in turn; the cap is reached within a moment.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::string busy;
    while (busy.empty() && Clock::now() < deadline) {
        const int fd = Connect(b.Port());
        ASSERT_GE(fd, 0);
        SendAll(fd, "GET /control HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const Answered a = ReadToClose(fd, std::chrono::seconds(5));
        close(fd);
        if (a.bytes.rfind("HTTP/1.1 503 ", 0) == 0) busy = a.bytes;
    }
    EXPECT_NE(busy.find("server busy: 1024 connections are open"), std::string::npos) << busy;
    // The heads that stopped half-way are cut (by the read time-out here) and the workers come back.
    httplib::Client client("127.0.0.1", b.Port());
    bool served = false;
    while (!served && Clock::now() < deadline + std::chrono::seconds(20)) {
        auto res = client.Get("/control");
        served = res && res->status == 200;
    }
    EXPECT_TRUE(served);
    for (int fd : slow) close(fd);
}
