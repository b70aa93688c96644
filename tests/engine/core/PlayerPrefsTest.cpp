#include <gtest/gtest.h>
#include <sqlite3.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        dir = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
};

TEST_F(Prefs, ValuesSurviveARestartAndWrongTypesReadTheDefault) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("Total_money", 250);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "Ümit \"the\" seeker");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();  // saves the delete too

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("Total_money"), 250);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ümit \"the\" seeker");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("name", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Total_money", "x"), "x");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("Total_money"));
}

TEST_F(Prefs, UnsavedChangesAreNotWrittenUntilSave) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 2);
    // Another reader of the file sees only the saved value.
    auto onDisk = [this] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = 'a';", -1, &st, nullptr);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    EXPECT_EQ(onDisk(), 1);
    PlayerPrefs::Save();
    EXPECT_EQ(onDisk(), 2);
}

TEST_F(Prefs, KilledInTheMiddleOfABurstLeavesAConsistentStore) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        PlayerPrefs::Open(file);
        for (int i = 1;; ++i) {
            PlayerPrefs::SetInt("counter", i);
            PlayerPrefs::SetString("echo", "value-" + std::to_string(i) + std::string(2000, 'x'));
            PlayerPrefs::Save();
            if (i == 20) {
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1) _exit(3);
            }
        }
    }
    close(ready[1]);
    // Kill it once it is well into its burst of saves, whatever the machine's load.
    pollfd pfd{ready[0], POLLIN, 0};
    const int polled = poll(&pfd, 1, 30000);
    if (polled == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_EQ(polled, 1) << "the writer never got going";

    PlayerPrefs::Open(file);
    const int counter = PlayerPrefs::GetInt("counter");
    EXPECT_GT(counter, 0);
    // Both keys come from the same save.
    EXPECT_EQ(PlayerPrefs::GetString("echo"), "value-" + std::to_string(counter) + std::string(2000, 'x'));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST_F(Prefs, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that were left here" << std::string(5000, '\x7f');
    }
    std::vector<std::string> errors;
    auto sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    PlayerPrefs::Open(file);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved to"), std::string::npos);
    PlayerPrefs::SetInt("fresh", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        asides += entry.path().filename().string().find("prefs.sqlite.corrupt-") == 0 ? 1 : 0;
    EXPECT_EQ(asides, 1);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}
