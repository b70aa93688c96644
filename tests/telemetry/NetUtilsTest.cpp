// HTTP over the shared client against an in-process loopback server.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Settings.h"
#include "platform/http/HttpClient.h"
#include "telemetry/core/OrvaneAppInfo.h"
#include "telemetry/core/OrvaneNetUtils.h"

using namespace std::chrono_literals;

// Requests are sent through OrvaneNetUtils to a small httplib server that each test of the fixture
// starts on a loopback port chosen by the system. The handlers record what arrived or answer with
// a fixed status, body or delay, and the tests compare that with the returned text or the
// exception type. Connections belong to a client shared by the whole process and outlive a single
// request, so TearDown closes the idle ones before it stops the server. A test that stops the
// server itself must leave a joinable thread behind for TearDown.
class NetUtils : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's own threads, and several may run at once in the
            // concurrent test, so the recorded values are written under the lock.
            std::lock_guard lock(_mutex);
            _lastBody = req.body;
            // The marker tells a header that was not sent from one that was sent empty.
            _lastType = req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "<none>";
            _lastGameId = req.has_header("Game-Id") ? req.get_header_value("Game-Id") : "<none>";
            // The client's port identifies the connection: two requests with the same remote port
            // came over the same one.
            _ports.push_back(req.remote_port);
            res.set_content("ok:" + req.body, "text/plain");
        });
        _server.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"e":1})", "application/json");
        });
        _server.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("down", "text/plain");
        });
        _server.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        _server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("up", "text/plain"); });
        _server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("file body", "application/octet-stream");
        });
        // Binding before the thread starts means that _port is known by the time Url() is used.
        // The loop below then holds the test back until the server is running.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The shared client keeps its connections to this server open; a stop would wait for each
    // to go idle (the server's keep-alive of 5 s) before it returns.
    void TearDown() override {
        platform::HttpClient::CloseIdleConnections();
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::string _lastBody, _lastType, _lastGameId;
    std::vector<int> _ports;
};

TEST_F(NetUtils, JsonBodyIsSentWithItsMediaTypeAndHeaders) {
    const auto body = OrvaneNetUtils::DoRequest("POST", Url("/echo"), {{"Game-Id", "Com.Game"}}, R"({"a":1})", 5s);
    EXPECT_EQ(body, R"(ok:{"a":1})");
    EXPECT_EQ(_lastType, "application/json; charset=utf-8");
    EXPECT_EQ(_lastGameId, "Com.Game");
}

TEST_F(NetUtils, ABlankBodyIsNotSent) {
    // A body of white space counts as no body, so no media type is sent either and the echo has
    // nothing after "ok:".
    EXPECT_EQ(OrvaneNetUtils::DoRequest("POST", Url("/echo"), "   \n", 5s), "ok:");
    EXPECT_EQ(_lastBody, "");
    EXPECT_EQ(_lastType, "<none>");
}

TEST_F(NetUtils, AFailureStatusBecomesItsNameFollowedByTheBody) {
    try {
        OrvaneNetUtils::DoRequest("POST", Url("/missing"), R"({"x":2})", 5s);
        // FAIL() records the failure and returns from the test without throwing, so the catch
        // below cannot swallow it.
        FAIL() << "no exception";
    } catch (const OrvaneHttpException& e) {
        // The status name and the response body are joined with nothing in between, while the
        // number stays available in StatusCode.
        EXPECT_STREQ(e.what(), R"(NotFound{"e":1})");
        EXPECT_EQ(e.StatusCode, 404);
    }
    try {
        OrvaneNetUtils::DoRequest("POST", Url("/broken"), 5s);
        FAIL() << "no exception";
    } catch (const OrvaneHttpException& e) {
        EXPECT_STREQ(e.what(), "InternalServerErrordown");
    }
    EXPECT_EQ(OrvaneNetUtils::StatusName(400), "BadRequest");
    // A status without a name of its own is given as its digits.
    EXPECT_EQ(OrvaneNetUtils::StatusName(599), "599");
}

TEST_F(NetUtils, TimeOutsEndTheRequestAndZeroMeansTheLongDefault) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(OrvaneNetUtils::DoRequest("POST", Url("/slow"), 500ms), OrvaneConnectionException);
    // The handler takes 1500 ms, so ending before 1400 ms shows that the client gave up by itself
    // and did not wait for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1400ms);
    // A time-out of 0 does not end the request at once: the same slow handler is waited for and
    // its text arrives.
    EXPECT_EQ(OrvaneNetUtils::DoRequest("POST", Url("/slow"), 0ms), "late");
}

TEST_F(NetUtils, NoAnswerIsAConnectionFailure) {
    _server.stop();
    _thread.join();
    // TearDown joins _thread again, and joining a thread that was already joined throws. An empty
    // thread gives it something to join.
    _thread = std::thread([] {});
    EXPECT_THROW(OrvaneNetUtils::DoRequest("POST", Url("/echo"), "{}", 2s), OrvaneConnectionException);
}

TEST_F(NetUtils, PlainHttpOnlyToLoopbackHosts) {
    EXPECT_NO_THROW(OrvaneNetUtils::CheckUrl("http://127.0.0.1:1/x"));
    EXPECT_NO_THROW(OrvaneNetUtils::CheckUrl("http://localhost:1/x"));
    EXPECT_NO_THROW(OrvaneNetUtils::CheckUrl("http://[::1]:1/x"));
    EXPECT_NO_THROW(OrvaneNetUtils::CheckUrl("https://warehouse.example/x"));
    EXPECT_THROW(OrvaneNetUtils::CheckUrl("http://warehouse.example/x"), std::invalid_argument);
    // The scheme is checked too: a loopback host does not make ftp acceptable.
    EXPECT_THROW(OrvaneNetUtils::CheckUrl("ftp://127.0.0.1/x"), std::invalid_argument);
    // DoRequest applies the same check itself. A private network address is not loopback, so the
    // call ends with invalid_argument and not with a connection failure.
    EXPECT_THROW(OrvaneNetUtils::DoRequest("POST", "http://10.1.2.3/x", "{}", 1s), std::invalid_argument);
}

TEST_F(NetUtils, HasInternetProbesTheConfiguredSite) {
    EXPECT_FALSE(OrvaneNetUtils::HasInternet(1000, ""));
    // The site is chosen by the device language, so all three settings point at this server and
    // the result does not depend on the machine's locale.
    engine::Settings::Set("endpoints.probe.default", Url("/probe"));
    engine::Settings::Set("endpoints.probe.fa", Url("/probe"));
    engine::Settings::Set("endpoints.probe.zh", Url("/probe"));
    EXPECT_TRUE(OrvaneNetUtils::HasInternet(1000, "any"));
    _server.stop();
    _thread.join();
    _thread = std::thread([] {});
    EXPECT_FALSE(OrvaneNetUtils::HasInternet(1000, "any"));
}

TEST_F(NetUtils, GetFileReplacesTheDestination) {
    // The port in the name keeps runs that go on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("orvane_get_" + std::to_string(_port));
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // download replaces it.
    std::ofstream(path) << "old";
    OrvaneNetUtils::GetFile(Url("/file"), path.string());
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "file body");
    // No handler is registered for this path, so the server answers 404, which surfaces as an HTTP
    // exception and not as a connection failure.
    EXPECT_THROW(OrvaneNetUtils::GetFile(Url("/nothing"), path.string()), OrvaneHttpException);
    std::filesystem::remove(path);
}

TEST_F(NetUtils, ConcurrentRequestsShareTheClient) {
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int j = 0; j < 5; ++j)
                if (OrvaneNetUtils::DoRequest("POST", Url("/echo"), "{\"i\":" + std::to_string(i) + "}", 5s)
                        .starts_with("ok:"))
                    ++ok;
        });
    for (auto& t : threads) t.join();
    // 8 threads with 5 requests each make 40, so one failed or mixed-up answer is enough to miss
    // the total.
    EXPECT_EQ(ok, 40);
}

TEST_F(NetUtils, AConnectionOpenedByOneThreadIsReusedByTheNext) {
    // Joining before the next thread starts makes the requests strictly sequential, so the first
    // connection is idle again when the second request looks for one.
    std::thread([&] { OrvaneNetUtils::DoRequest("POST", Url("/echo"), "{}", 5s); }).join();
    std::thread([&] { OrvaneNetUtils::DoRequest("POST", Url("/echo"), "{}", 5s); }).join();
    ASSERT_EQ(_ports.size(), 2u);
    EXPECT_EQ(_ports[0], _ports[1]);
    // Closed while idle, it is not reused: the next request comes on a new connection.
    platform::HttpClient::CloseIdleConnections();
    OrvaneNetUtils::DoRequest("POST", Url("/echo"), "{}", 5s);
    ASSERT_EQ(_ports.size(), 3u);
    // A different client port shows that a new connection was opened after the idle one was
    // closed.
    EXPECT_NE(_ports[2], _ports[1]);
}

TEST(ProbeChoice, TheProbeSiteFollowsTheDeviceLanguage) {
    engine::Settings::Set("endpoints.probe.fa", "https://fa.example/");
    engine::Settings::Set("endpoints.probe.zh", "https://zh.example/");
    engine::Settings::Set("endpoints.probe.default", "https://any.example/");
    // The region part is ignored, so "fa-IR" matches the "fa" site. A language without a site of
    // its own, such as "en", gets the default.
    EXPECT_EQ(OrvaneAppInfo::ProbeUrlFor("fa-IR"), "https://fa.example/");
    EXPECT_EQ(OrvaneAppInfo::ProbeUrlFor("zh"), "https://zh.example/");
    EXPECT_EQ(OrvaneAppInfo::ProbeUrlFor("en"), "https://any.example/");
}
