// The real hideseek-backend process on a free loopback port, driven over HTTP.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/BackendProcess.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using testsupport::BackendProcess;

constexpr const char* kConfigPath = "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";

// Every call makes its own client, so requests do not share a connection. The result is empty when
// no HTTP answer arrives, as with a dropped connection or a time-out, so callers test it before
// they look at the status.
httplib::Result Post(const BackendProcess& b, const std::string& path, const std::string& body,
                     httplib::Headers headers = {},
                     const std::string& type = "application/json; charset=utf-8") {
    httplib::Client client("127.0.0.1", b.Port());
    client.set_tcp_nodelay(true);
    // Longer than the longest delay set in these tests, 4000 ms, so an answer that is merely held
    // back is not taken for a missing one.
    client.set_read_timeout(std::chrono::seconds(10));
    return client.Post(path, headers, body, type);
}

// The data is itself JSON text and is put in as a string, so its quotes and backslashes are
// escaped once more. The ordered object keeps data, URL and FailCount in this sequence, and equal
// arguments give equal text, which lets a test rebuild a body and compare it with the stored one.
std::string EnvelopeFor(const BackendProcess& b, const std::string& path, const std::string& data,
                        int failCount = 0) {
    ordered_json e;
    e["data"] = data;
    // The server compares the path in this URL with the path it was posted to, so both must come
    // from the same argument in a valid message.
    e["URL"] = b.Url(path);
    e["FailCount"] = failCount;
    return e.dump();
}

// The process id and the test's name keep files of parallel runs apart. It may be called only
// inside a running test, since current_test_info is null elsewhere.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("hs-backend-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name))
        .string();
}

TEST(BackendServer, StoresEveryWarehouseMessageWithItsExactText) {
    BackendProcess b;
    ASSERT_GT(b.Port(), 0);
    const std::string level =
        R"({"level":3,"duration":41,"wave":1,"difficulty":"Hide \"easy\" \u00e9\\","status":"Pass","gameId":null})";
    // The paths must match the server's letter for letter, "/proprety-log" included.
    const std::vector<std::string> paths = {"/session-log",  "/level-log",     "/funnel-log",
                                            "/resource-log", "/ads-log",       "/iap-log",
                                            "/proprety-log", "/retention-log", "/exception-log"};
    for (const auto& path : paths) {
        const std::string body = EnvelopeFor(b, path, level, 1);
        auto res = Post(b, path, body);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path << ": " << res->body;
    }
    const auto rows = b.Received("/level-log");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["path"], "/level-log");
    EXPECT_EQ(rows[0]["body"], EnvelopeFor(b, "/level-log", level, 1));
    EXPECT_EQ(rows[0]["data"], level);
    EXPECT_EQ(rows[0]["URL"], b.Url("/level-log"));
    EXPECT_EQ(rows[0]["FailCount"], 1);
    // Without a path the listing covers all of them: nine messages, one for each path posted to.
    EXPECT_EQ(b.Received().size(), paths.size());
    EXPECT_EQ(b.ReceivedData("/proprety-log"), std::vector<std::string>{level});
}

TEST(BackendServer, ExceptionReportsArePlainMessages) {
    BackendProcess b;
    // This body has no envelope, yet the path takes it, just as it takes an enveloped message in
    // the test above. With no envelope there is no inner text, so "data" is listed as null while
    // "body" keeps the message.
    auto res = Post(b, "/exception-log", R"({"message":"NullReferenceException: x"})");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto rows = b.Received("/exception-log");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["body"], R"({"message":"NullReferenceException: x"})");
    EXPECT_TRUE(rows[0]["data"].is_null());
}

TEST(BackendServer, MalformedRequestsGet400WithAReasonAndTheServerCarriesOn) {
    BackendProcess b;
    struct Case {
        // The reason is compared with the whole "error" text of the answer, so rewording a message
        // on the server means changing it here too.
        std::string path, body, type, reason;
    };
    // The order matters for the checks after the loop. Five of the rows go to /level-log and
    // become attempts 0 to 4 there; the first has the empty body, the second the nine bytes of
    // "{not json".
    const std::vector<Case> cases = {
        {"/level-log", "", "application/json", "empty body"},
        {"/level-log", "{not json", "application/json", "body is not valid JSON"},
        {"/level-log", R"({"data":"{}","URL":"x"})", "application/json",
         "envelope must have exactly the keys data, URL, FailCount"},
        {"/level-log", EnvelopeFor(b, "/level-log", "{\"level\":"), "application/json",
         "envelope \"data\" is not valid JSON"},
        {"/ads-log", EnvelopeFor(b, "/level-log", "{}"), "application/json",
         "envelope \"URL\" names /level-log but was sent to /ads-log"},
        {"/level-log", EnvelopeFor(b, "/level-log", "{}"), "text/plain",
         "content type must be application/json"},
        {"/game-ads", R"({"package_name":"com.x"})", "application/json",
         "request needs \"platform_name\" as text"},
        {kConfigPath, "{}", "application/json", "missing Game-Id header"},
    };
    for (const auto& c : cases) {
        auto res = Post(b, c.path, c.body, {}, c.type);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 400) << c.body;
        EXPECT_EQ(json::parse(res->body)["error"], c.reason) << c.body;
    }
    EXPECT_TRUE(b.Received().empty()) << "nothing refused is stored";
    // A refused request is missing from the received messages but is still listed as an attempt,
    // with its outcome and reason.
    const auto attempts = b.Attempts("/level-log");
    ASSERT_EQ(attempts.size(), 5u);
    EXPECT_EQ(attempts[0]["outcome"], "rejected");
    EXPECT_EQ(attempts[0]["reason"], "empty body");
    EXPECT_EQ(attempts[0]["bodyBytes"], 0);
    EXPECT_EQ(attempts[1]["contentType"], "application/json");
    EXPECT_EQ(attempts[1]["bodyBytes"], 9);

    // A POST without a body or content type (what a sender does with a blank body) is on record as such.
    httplib::Client bare("127.0.0.1", b.Port());
    ASSERT_EQ(bare.Post("/funnel-log")->status, 400);
    const auto funnel = b.Attempts("/funnel-log");
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_TRUE(funnel[0]["contentType"].is_null()) << funnel.dump();
    EXPECT_EQ(funnel[0]["bodyBytes"], 0);

    // Bytes that are not HTTP at all, and a connection that hangs up mid-request.
    for (const std::string& raw : {std::string("\x01\x02garbage\r\n\r\n", 13),
                                   std::string("POST /level-log HTTP/1.1\r\nContent-Length: 100\r\n\r\n{")}) {
        // Raw sockets are used because an HTTP client would not send such input. The first text is
        // 13 bytes without a request line; the second announces 100 bytes, sends one and hangs up.
        // No answer is read: what counts is that later requests still work.
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(b.Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // With MSG_NOSIGNAL a connection already closed by the server makes send return an error;
        // otherwise SIGPIPE could end the test program.
        ASSERT_EQ(send(fd, raw.data(), raw.size(), MSG_NOSIGNAL), static_cast<ssize_t>(raw.size()));
        close(fd);
    }
    // A POST without any length carries no body: refused, with the reason.
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(b.Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // Written by hand so that the request has neither a Content-Length nor a Transfer-Encoding
        // header. "Connection: close" asks the server to hang up after its answer, which is what
        // ends the receive loop below.
        const std::string head = "POST /level-log HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
        std::string answer;
        char buf[512];
        // One recv may return only part of the answer, so pieces are joined until it reports 0 for
        // a closed connection or -1 for an error.
        for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
        close(fd);
        // With start position 0, rfind can match only at the very beginning, so this tests for a
        // prefix.
        EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
        EXPECT_NE(answer.find("{\"error\":\"empty body\"}"), std::string::npos) << answer;
    }
    httplib::Client client("127.0.0.1", b.Port());
    // An unknown path gives 404, a known path with the wrong method 405, and a known path with
    // unusable parameters 400. The control endpoint refuses a body that is not an object and a
    // fail rate of 7.
    EXPECT_EQ(client.Get("/nowhere")->status, 404);
    EXPECT_EQ(client.Get("/level-log")->status, 405);
    EXPECT_EQ(client.Get("/received?path=/nowhere")->status, 400);
    EXPECT_EQ(client.Get("/received?since=-3")->status, 400);
    EXPECT_EQ(client.Post("/control", "[1]", "application/json")->status, 400);
    EXPECT_EQ(client.Post("/control", R"({"failRate":7})", "application/json")->status, 400);
    // An ordinary message at the end shows that the same process still serves after all the bad
    // input.
    auto ok = Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST(BackendServer, ConfigurationGatewayAnswersTheConfiguredReceiveConfig) {
    const std::string file = TempPath("config.json");
    const std::string config =
        R"({"runningABTesting":"test_a","configs":[{"name":"config1","value":5,"AbTesting":true},)"
        R"({"name":"config2","value":"x","AbTesting":false}]})";
    std::ofstream(file) << config;
    BackendProcess b({"--config", file, "--game-id", "com.orvane.hideandseek"});
    // The file is gone before the first request, so the answers must come from what the process
    // read when it started.
    std::filesystem::remove(file);

    const std::string request = R"({"NumberOfVideo":-1,"Level":-1,"createdDate":1700000000})";
    auto res = Post(b, kConfigPath, request, {{"Game-Id", "com.orvane.hideandseek"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The answer is compared as text, so the configuration above has to be written without spaces
    // and in the key order the server sends.
    EXPECT_EQ(res->body, config);
    const auto rows = b.Received(kConfigPath);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["gameId"], "com.orvane.hideandseek");
    EXPECT_EQ(rows[0]["body"], request);

    // A Game-Id other than the one given at the start is answered with 403, while a missing header
    // is a 400, as the table of malformed requests shows.
    res = Post(b, kConfigPath, request, {{"Game-Id", "com.someone.else"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);

    // Replaces the configuration while the process runs. The ordered type keeps "runningABTesting"
    // ahead of "configs", on which the text comparison below depends.
    b.Control(ordered_json{{"config", ordered_json::parse(R"({"runningABTesting":"","configs":[]})")}});
    res = Post(b, kConfigPath, request, {{"Game-Id", "com.orvane.hideandseek"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"({"runningABTesting":"","configs":[]})");
    // The new configuration has a number where the list belongs and no running test name. Control
    // reports the refusal by throwing.
    EXPECT_THROW(b.Control(json{{"config", json{{"configs", 1}}}}), std::runtime_error);
}

TEST(BackendServer, GatewayWithoutConfigAnswersNoEntries) {
    BackendProcess b;
    // This process was started without --game-id, so a Game-Id of any kind is taken here instead
    // of being refused.
    auto res = Post(b, kConfigPath, "{}", {{"Game-Id", "com.any.game"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"runningABTesting":"","configs":[]})");
}

TEST(BackendServer, GameAdsAnswersTheVersionCode) {
    BackendProcess b({"--version-code", "42"});
    const std::string request = R"({"package_name":"com.orvane.hideandseek","platform_name":"Android"})";
    auto res = Post(b, "/game-ads", request);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"code":200,"data":{"ad_type":"","ad_game_id":"","ad_fullscreen_id":"",)"
                         R"("ad_reward_id":"","version_code":42}})");
    // Both values change without a restart. The game ads code is the "code" field inside the
    // answer's body, which was 200 before this call and is 500 after it.
    b.Control(json{{"gameAdsCode", 500}, {"versionCode", 43}});
    res = Post(b, "/game-ads", request);
    ASSERT_TRUE(res);
    const auto answer = json::parse(res->body);
    EXPECT_EQ(answer["code"], 500);
    EXPECT_EQ(answer["data"]["version_code"], 43);
    EXPECT_EQ(b.Received("/game-ads").size(), 2u);
}

TEST(BackendServer, ProbePageAnswers) {
    BackendProcess b;
    httplib::Client client("127.0.0.1", b.Port());
    auto res = client.Get("/probe");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("<html>"), std::string::npos);
    EXPECT_EQ(client.Get("/probe/fa")->status, 200);
    EXPECT_EQ(client.Head("/probe")->status, 200);
    // The ".." must not lead out of the probe pages to the listing at /received, which does exist.
    EXPECT_EQ(client.Get("/probe/../received")->status, 404);
    // Of the four requests above, three are on record under /probe, the HEAD request among them.
    EXPECT_EQ(b.Attempts("/probe").size(), 3u);

    b.SetFaults(json{{"dropConnections", true}, {"paths", json::array({"/probe"})}});
    // The path filter limits the fault to the probe, and the empty result means that no HTTP
    // answer came at all.
    EXPECT_FALSE(client.Get("/probe")) << "a probe can be made to fail like the network";
}

TEST(BackendServer, InjectedStatusCarriesItsBody) {
    BackendProcess b({"--status", "404", "--fail-body", R"({"e":1})"});
    auto res = Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(res->body, R"({"e":1})");
    // The header tells an injected answer from one the server gives by itself, such as its own 404
    // for an unknown path.
    EXPECT_EQ(res->get_header_value("X-Backend-Fault"), "injected");
    // A request that meets the fault is not stored, although its envelope is valid; it shows up
    // only among the attempts, with the outcome "fault".
    EXPECT_TRUE(b.Received().empty());
    b.SetFaults(json{{"status", 502}, {"failBody", ""}});
    res = Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 502);
    EXPECT_EQ(res->body, "") << "an injected empty body stays empty";
    const auto attempts = b.Attempts("/level-log");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0]["outcome"], "fault");
    EXPECT_EQ(attempts[0]["status"], 404);

    b.ClearFaults();
    res = Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(BackendServer, DroppedConnectionsGetNoAnswer) {
    BackendProcess b;
    // The fault is narrowed twice: to one path, and by failNext to two requests. The third post to
    // /session-log must therefore succeed without the test clearing anything.
    b.SetFaults(json{{"dropConnections", true}, {"failNext", 2}, {"paths", json::array({"/session-log"})}});
    const std::string session = EnvelopeFor(b, "/session-log", "{}");
    for (int i = 0; i < 2; ++i) {
        auto res = Post(b, "/session-log", session);
        EXPECT_FALSE(res) << "attempt " << i << " was answered with " << (res ? res->status : 0);
    }
    auto other = Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "only the chosen path meets the fault";
    auto res = Post(b, "/session-log", session);
    ASSERT_TRUE(res) << "the fault ends after failNext requests";
    EXPECT_EQ(res->status, 200);

    const auto attempts = b.Attempts("/session-log");
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[0]["outcome"], "dropped");
    EXPECT_EQ(attempts[1]["outcome"], "dropped");
    EXPECT_EQ(attempts[2]["outcome"], "accepted");
    // All three posts are attempts, but only the third is stored. A sender that repeats a dropped
    // message therefore does not leave a duplicate here.
    EXPECT_EQ(b.Received("/session-log").size(), 1u);
    // Once the two requests are used up, the server itself has switched the fault off, and the
    // control endpoint shows that.
    EXPECT_FALSE(b.Control()["faults"]["dropConnections"].get<bool>());
}

TEST(BackendServer, DelayHoldsTheAnswerBack) {
    BackendProcess b;
    // Long enough that an undelayed answer on a busy machine still comes well before it.
    b.SetFaults(json{{"delayMs", 1500}});
    // Taken before the request is sent, so the measured time includes the whole delay. The steady
    // clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    auto res = Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));

    // A client that gives up first sees a time-out, and the control endpoint is never delayed.
    httplib::Client impatient("127.0.0.1", b.Port());
    // Far below the 1500 ms delay, so the client stops waiting long before an answer could come.
    impatient.set_read_timeout(std::chrono::milliseconds(100));
    EXPECT_FALSE(impatient.Post("/level-log", EnvelopeFor(b, "/level-log", "{}"), "application/json"));
    const auto controlStart = std::chrono::steady_clock::now();
    b.Control();
    EXPECT_LT(std::chrono::steady_clock::now() - controlStart, std::chrono::milliseconds(1500));
}

TEST(BackendServer, ListingAndControlAnswerWhileManyRequestsAreStalled) {
    BackendProcess b({"--quiet"});
    // The stalled requests are held far longer than the listing and control take on a busy machine.
    b.SetFaults(json{{"delayMs", 4000}});
    // Counts the posts that have returned, with or without an answer. The threads use it and the
    // process by reference, so they must be joined before either goes out of scope.
    std::atomic<int> finished{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 20; ++i) {  // more than the library's default number of workers
        senders.emplace_back([&] {
            Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"));
            ++finished;
        });
    }
    // Until all of them are held by the delay: the control endpoint answers meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // "delayed" is the number of requests held at the moment. Polling until it reaches 20 avoids
    // guessing how long the threads take to start, and the time limit keeps a failure from hanging
    // the test.
    while (b.Control()["delayed"].get<int>() < 20 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(b.Control()["delayed"].get<int>(), 20);
    b.Received("/level-log");
    // Still zero after both the control answer and the listing have come back, so neither had to
    // wait for a stalled request to finish.
    EXPECT_EQ(finished, 0) << "the control endpoint answered only after the stalled requests";
    b.ClearFaults();
    for (auto& t : senders) t.join();
    // The delay holds back the answer but does not lose the message: all 20 are in the store after
    // the join.
    EXPECT_EQ(b.Received("/level-log").size(), 20u);
}

TEST(BackendServer, DownAndUpAgainOnTheSamePort) {
    // The messages go to a file, so they outlive the process that stored them.
    const std::string db = TempPath("messages.sqlite");
    BackendProcess b({"--db", db});
    const int port = b.Port();
    ASSERT_EQ(Post(b, "/retention-log", EnvelopeFor(b, "/retention-log", "{\"day\":0}"))->status, 200);
    b.Stop();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(Post(b, "/retention-log", EnvelopeFor(b, "/retention-log", "{}"))) << "nobody listens";
    b.Start();
    // The first start picked a free port, and the restart has to come back on it, so that
    // addresses handed out earlier stay valid.
    EXPECT_EQ(b.Port(), port);
    ASSERT_EQ(Post(b, "/retention-log", EnvelopeFor(b, "/retention-log", "{\"day\":1}"))->status, 200);
    // The listing has the message from before the stop and the one from after the restart, in
    // order of arrival. The "{}" sent in between reached nobody and left no trace.
    EXPECT_EQ(b.ReceivedData("/retention-log"), (std::vector<std::string>{"{\"day\":0}", "{\"day\":1}"}))
        << "a store file keeps what arrived before";
    b.Stop();
    EXPECT_EQ(b.ExitStatus(), 0);
    // SQLite can keep -wal and -shm files beside the database. Removing a file that is not there
    // is no error, so all three names can be tried.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
}

TEST(BackendServer, ConcurrentSendersAreAllStored) {
    BackendProcess b({"--quiet"});
    constexpr int kThreads = 6, kEach = 20;
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop goes on changing its own copy
        // while the thread runs.
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", b.Port());
            // Each thread sends its 20 messages through one client with keep-alive, so connections
            // are reused and not opened anew for every message.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = 0; i < kEach; ++i) {
                const auto res = client.Post(
                    "/ads-log", EnvelopeFor(b, "/ads-log", "{\"n\":" + std::to_string(t * 100 + i) + "}"),
                    "application/json");
                if (res && res->status == 200) ++ok;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, kThreads * kEach);
    const auto rows = b.Received("/ads-log");
    ASSERT_EQ(rows.size(), static_cast<size_t>(kThreads * kEach));
    // The process is new and only this path was used, so the ids must run from 1 to 120 without a
    // gap or a repeat, in the order listed.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]["id"], static_cast<int>(i + 1));
    EXPECT_EQ(b.Received("/ads-log").size(), b.Control()["received"].get<size_t>());
    b.ClearReceived();
    EXPECT_TRUE(b.Received().empty());
}

// The program itself: first line, exit status, bad arguments, and it follows its parent out.
TEST(BackendServer, ProgramStartsStopsAndRefusesBadArguments) {
    const std::string exe = BackendProcess::ExecutablePath();
    // Runs the program through the shell and returns its exit status. If the time limit strikes,
    // timeout itself returns 124, which matches none of the expected values; -1 means that the
    // shell did not end normally.
    auto run = [&](const std::string& args) {
        // `timeout` so that a server that wrongly comes up fails the test instead of hanging it.
        const int status = std::system(("timeout 10 " + exe + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Three outcomes are told apart: 0 for help, 2 for arguments that cannot be used, and 1,
    // below, for a start that fails although the arguments are fine.
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("--port nope"), 2);
    EXPECT_EQ(run("--bogus"), 2);

    // Keeps its port occupied for as long as it lives, so the second program is refused the
    // address.
    BackendProcess holder;
    EXPECT_EQ(run("--port " + std::to_string(holder.Port())), 1) << "a port in use is an error, not a hang";

    // Started with --watch-stdin on a pipe: closing the pipe (the parent dying) stops it cleanly.
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    // The child becomes the backend. The first pipe serves as its standard input, the second as
    // its standard output.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The child must give up its copy of the write end. While it held one, its own input would
        // never reach the end, and closing the parent's copy would not stop it.
        close(in[1]);
        close(out[0]);
        execl(exe.c_str(), exe.c_str(), "--port", "0", "--watch-stdin", "--quiet",
              static_cast<char*>(nullptr));
        // execl returns only when it fails. Without an immediate exit the child would go on
        // running the rest of the test as a second copy.
        _exit(127);
    }
    close(in[0]);
    // With the parent's copy of this end closed, a child that dies early makes the read below
    // report the end of the stream; otherwise it would block for good.
    close(out[1]);
    // Collects the first line one byte at a time and stops at the newline, so nothing beyond it is
    // consumed. With --port 0 the program picks the port itself, so only the part before the
    // number is compared.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    EXPECT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    // This was the last open write end, so the child's standard input now reaches its end.
    close(in[1]);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t r = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running and its process id once it
    // has ended, which allows a time limit of ten seconds.
    while ((r = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (r == 0) {
        // A child that did not stop is killed and then waited for, so that neither a running
        // server nor a zombie stays behind. This has to come before FAIL, which leaves the test.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the backend outlived its closed standard input";
    }
    EXPECT_TRUE(WIFEXITED(status));
    // The exit status has a meaning only if the process ended by itself, which the line above
    // checks; a signal would fail there.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(out[0]);
}

TEST(BackendServer, SigtermEndsItWithStatusZero) {
    BackendProcess b;
    // Stop sends SIGTERM and waits; a crash or a hang would show as a kill or a failure here.
    const int port = b.Port();
    ASSERT_EQ(Post(b, "/level-log", EnvelopeFor(b, "/level-log", "{}"))->status, 200);
    b.Stop();
    EXPECT_EQ(b.ExitStatus(), 0) << "a clean stop, with nothing left behind for the leak checker";
    httplib::Client client("127.0.0.1", port);
    // Nobody listens on the remembered port any more, so the request yields an empty result and
    // not a status.
    EXPECT_FALSE(client.Get("/control"));
}

}  // namespace
