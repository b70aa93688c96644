// The real program, headless and in real time, against the real local backend: the start-up
// scene starts the telemetry kit, which reports the first run's retention to the warehouse.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/BackendProcess.h"

namespace fs = std::filesystem;

TEST(HeadlessRun, KitStartsAndTheFirstRetentionMessageReachesTheBackend) {
    testsupport::BackendProcess backend;
    const fs::path dir = fs::temp_directory_path() / ("headless-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string url = backend.Url();
    std::ofstream(dir / "settings.json") << nlohmann::json{
        {"endpoints",
         {{"dataWarehouse", url},
          {"configGateway", url},
          {"developerServer", url},
          {"probe", {{"default", url + "/probe"}, {"fa", url + "/probe"}, {"zh", url + "/probe"}}}}}};

    const std::string cmd = std::string(HS_BINARY_DIR) + "/src/app/hideandseek --headless --seconds 8 --seed 3" +
                            " --data-dir " + (dir / "data").string() + " --settings " +
                            (dir / "settings.json").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    ASSERT_TRUE(backend.WaitForReceived("/retention-log", 1, std::chrono::seconds(5)));
    const auto retention = backend.Received("/retention-log");
    const auto data = nlohmann::json::parse(retention.at(0)["data"].get<std::string>());
    EXPECT_TRUE(data.is_object());
    // The program's log shows the kit finished starting (InitComplete).
    std::ifstream log(dir / "data" / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Initialize complete"), std::string::npos) << text;
    fs::remove_all(dir);
}

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stored text under a preference key (read straight from the store file), "" when absent.
std::string StoredText(const fs::path& store, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sval FROM prefs WHERE key = ?1;", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

// A quit signal to a headless run takes the normal quit path: the messages still queued for an
// unreachable warehouse are persisted, and the program exits with status 0 soon after.
class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, PersistsTheQueuedMessagesAndExitsCleanly) {
    const int sig = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("quit-signal-" + std::to_string(::getpid()) + "-" + std::to_string(sig));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Port 1 on loopback refuses at once: every message stays queued.
    const std::string down = "http://127.0.0.1:1";
    std::ofstream(dir / "settings.json") << nlohmann::json{
        {"endpoints",
         {{"dataWarehouse", down},
          {"configGateway", down},
          {"developerServer", down},
          {"probe", {{"default", down + "/probe"}, {"fa", down + "/probe"}, {"zh", down + "/probe"}}}}}};
    const std::string program = std::string(HS_BINARY_DIR) + "/src/app/hideandseek";
    const std::string data = (dir / "data").string(), settings = (dir / "settings.json").string(),
                      out = (dir / "out.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(out.c_str(), "a", stderr);
        execl(program.c_str(), program.c_str(), "--headless", "--seed", "3", "--data-dir", data.c_str(), "--settings",
              settings.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // The first run's retention message has been tried and is back in the queue.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(dir / "data" / "log.txt").find("The connection to server is unstable") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(child, sig);
    const auto sent = std::chrono::steady_clock::now();
    int status = -1;
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto took = std::chrono::steady_clock::now() - sent;
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "still running 20 s after the signal\n" << ReadAll(out);
    }
    const std::string log = ReadAll(dir / "data" / "log.txt");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal\n" << ReadAll(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(out);
    // Sanitizer builds quit more slowly than a player's; the bound only catches a hang.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_NE(log.find("Quit requested by "), std::string::npos) << log;
    const std::string stored = StoredText(dir / "data" / "prefs.sqlite", "Orvane_SDK_Request_Queue_size");
    ASSERT_FALSE(stored.empty()) << log;
    EXPECT_GE(std::stoi(stored), 1) << log;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });

// An endpoint the HTTP client refuses is named at start-up with the reason; loopback and https
// ones are not. (--check-levels ends right after the settings: nothing is ever contacted.)
TEST(ProgramSettings, EndpointsTheClientRefusesAreNamedWithTheReason) {
    const fs::path dir = fs::temp_directory_path() / ("endpoint-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << nlohmann::json{
        {"endpoints",
         {{"dataWarehouse", "http://dwh.example.invalid:8787"},
          {"configGateway", "https://gateway.example.invalid"},
          {"developerServer", "http://localhost:8787"},
          {"probe", {{"default", "ftp://127.0.0.1/probe"}}}}}};
    const std::string cmd = std::string(HS_BINARY_DIR) + "/src/app/hideandseek --check-levels --settings " +
                            (dir / "settings.json").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir / "out.txt");
    std::vector<std::string> warnings;
    for (std::string line; std::getline(in, line);)
        if (line.find("settings: endpoints.") != std::string::npos) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("endpoints.dataWarehouse: Refusing to contact http://dwh.example.invalid:8787: plain "
                               "http is allowed to loopback hosts only"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("endpoints.probe.default: "), std::string::npos) << warnings[1];
    fs::remove_all(dir);
}
