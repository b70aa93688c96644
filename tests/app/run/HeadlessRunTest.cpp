// The real program, headless and in real time, against the real local backend: the start-up
// scene starts the telemetry kit, which reports the first run's retention to the warehouse.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BackendProcess.h"
#include "support/GameProgram.h"

// The run goes on until the message has arrived (however slow the machine), then quits as a
// player's would; --seconds only bounds a run that never gets there.
TEST(HeadlessRun, KitStartsAndTheFirstRetentionMessageReachesTheBackend) {
    testsupport::BackendProcess backend;
    testsupport::GameProgram game("headless-run", backend.Url());
    game.Start({"--headless", "--seconds", "240", "--seed", "3"});
    const bool arrived = backend.WaitForReceived("/retention-log", 1, std::chrono::seconds(180));
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(60))) << game.Errors();
    ASSERT_TRUE(arrived) << game.Log();
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
    const auto retention = backend.Received("/retention-log");
    const auto data = nlohmann::json::parse(retention.at(0)["data"].get<std::string>());
    EXPECT_TRUE(data.is_object());
    // The program's log shows the kit finished starting (InitComplete).
    const std::string text = game.Log();
    EXPECT_NE(text.find("Initialize complete"), std::string::npos) << text;
}

// A quit signal to a headless run takes the normal quit path: the messages still queued for an
// unreachable warehouse are persisted, and the program exits with status 0 soon after.
class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, PersistsTheQueuedMessagesAndExitsCleanly) {
    const int sig = GetParam();
    // Port 1 on loopback refuses at once: every message stays queued.
    testsupport::GameProgram game("quit-signal-" + std::to_string(sig), "http://127.0.0.1:1");
    game.Start({"--headless", "--seed", "3"});
    // The first run's retention message has been tried and is back in the queue.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (game.Log().find("The connection to server is unstable") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    game.Signal(sig);
    const auto sent = std::chrono::steady_clock::now();
    const bool ended = game.WaitForExit(std::chrono::seconds(20));
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(ended) << "still running 20 s after the signal\n" << game.Errors();
    const std::string log = game.Log();
    ASSERT_FALSE(game.EndedBySignal()) << "ended by a signal\n" << game.Errors();
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
    // Sanitizer builds quit more slowly than a player's; the bound only catches a hang.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_NE(log.find("Quit requested by "), std::string::npos) << log;
    const std::string stored = game.StoredText("Orvane_SDK_Request_Queue_size");
    ASSERT_FALSE(stored.empty()) << log;
    EXPECT_GE(std::stoi(stored), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });

// An endpoint the HTTP client refuses is named at start-up with the reason; loopback and https
// ones are not. (--check-levels ends right after the settings: nothing is ever contacted.)
TEST(ProgramSettings, EndpointsTheClientRefusesAreNamedWithTheReason) {
    testsupport::GameProgram game("endpoint-check",
                                  nlohmann::json{{"endpoints",
                                                  {{"dataWarehouse", "http://dwh.example.invalid:8787"},
                                                   {"configGateway", "https://gateway.example.invalid"},
                                                   {"developerServer", "http://localhost:8787"},
                                                   {"probe", {{"default", "ftp://127.0.0.1/probe"}}}}}});
    ASSERT_EQ(game.Run({"--check-levels"}), 0) << game.Errors();
    std::istringstream in(game.Output() + game.Errors());
    std::vector<std::string> warnings;
    for (std::string line; std::getline(in, line);)
        if (line.find("settings: endpoints.") != std::string::npos) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("endpoints.dataWarehouse: Refusing to contact http://dwh.example.invalid:8787: plain "
                               "http is allowed to loopback hosts only"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("endpoints.probe.default: "), std::string::npos) << warnings[1];
}
