// The shared HTTP client against an in-process loopback server: what the client itself
// decides (statuses passed on, the size cap, cancelling, downloads, which hosts are loopback).

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/http/HttpClient.h"

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpError;
using platform::HttpRequest;

// Runs a real server on its own thread for each test. Its handlers run on server threads, which is
// why the flags they share with the test are atomic.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes the method and the body, so a test can tell that both arrived.
        _server.Put("/status", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 418;
            res.set_content(req.method + ":" + req.body, "text/plain");
        });
        // One byte over the cap, the smallest answer that must fail.
        _server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxBody + 1, 'x'), "text/plain");
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            _slowStarted = true;
            // Holds the answer for at most about five seconds (500 waits of 10 ms), or until the
            // teardown releases it.
            for (int i = 0; i < 500 && !_release; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        _server.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // The system picks a free port, so parallel runs don't collide. It is known before the
        // listening thread starts, and Get builds its addresses from it.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // Released before the stop, so that a slow handler still waiting ends soon and the join
        // isn't held up.
        _release = true;
        _server.stop();
        _thread.join();
    }
    HttpRequest Get(const std::string& path) const {
        HttpRequest r;
        r.url = "http://127.0.0.1:" + std::to_string(_port) + path;
        r.timeout = 10s;
        return r;
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _release{false};
    std::atomic<bool> _slowStarted{false};
};

TEST_F(HttpClientTest, AnyStatusComesBackWithItsBody) {
    HttpRequest r = Get("/status");
    r.method = "PUT";
    r.body = "{}";
    const auto answer = HttpClient::Send(r);
    // An error status is an ordinary answer to the client, not an exception.
    EXPECT_EQ(answer.status, 418);
    EXPECT_EQ(answer.body, "PUT:{}");
}

TEST_F(HttpClientTest, AnAnswerOverTheCapFails) {
    try {
        HttpClient::Send(Get("/huge"));
        FAIL() << "no error";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind, HttpError::Kind::Failed);
    }
}

TEST_F(HttpClientTest, TheCancelFlagEndsARequestInFlight) {
    std::atomic<bool> cancel{false};
    HttpRequest r = Get("/slow");
    r.cancel = &cancel;
    std::thread stopper([&] {  // once the request is in flight: the server is answering it
        // The limit makes sure the flag is set and the thread ends even if the request never
        // reaches the server.
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (!_slowStarted && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        HttpClient::Send(r);
        // Not FAIL, which would return from the test with the thread still joinable, and
        // destroying such a thread ends the whole program.
        ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind, HttpError::Kind::Cancelled);
    }
    stopper.join();
    // The server would hold the answer for about five seconds, so finishing within two shows that
    // the flag ended the request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(HttpClientTest, AFailedDownloadKeepsTheOldFile) {
    // The process id keeps runs at the same time from sharing the file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("hs_http_" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::ofstream(file) << "old";
    EXPECT_EQ(HttpClient::Download(Get("/missing"), file), 404);
    std::stringstream kept;
    kept << std::ifstream(file).rdbuf();
    EXPECT_EQ(kept.str(), "old");
    // Nor may a partial file stay behind next to the kept one.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    std::filesystem::remove(file);
}

TEST(HttpClientHosts, OnlyLoopbackNamesAndAddressesAreLoopback) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"localhost", true},
        {"LOCALHOST", true},
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"::1", true},
        {"[::1]", true},
        {"128.0.0.1", false},
        {"127.0.0.256", false},
        {"127.0.0.1.example", false},
        {"localhost.example", false},
        {"", false},
        {"10.0.0.1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::IsLoopbackHost(c.host), c.loopback) << c.host;
}
