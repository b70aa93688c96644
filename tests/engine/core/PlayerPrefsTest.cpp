#include <gtest/gtest.h>
#include <sqlite3.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "FaultyDisk.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Gives each test its own folder, named after the process and the test, so that runs side by side
// do not share a file.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        dir = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override {
        // Closing can still write pending changes, so it comes before the folder is removed.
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
    // Deleted after the last explicit Save, so only the Close below can carry this to disk.
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();  // saves the delete too

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("Total_money"), 250);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ümit \"the\" seeker");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // The key exists but holds a string, so the integer getter returns the caller's default of 7
    // rather than converting; the next check does the same the other way round.
    EXPECT_EQ(PlayerPrefs::GetInt("name", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Total_money", "x"), "x");
    // Followed by Close without Save, which has to persist the clearing too.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("Total_money"));
}

// A store thrown away after its run (a lab game's) never waits for the disk, from its first
// write on, and still keeps its values across a restart; the game's own store does wait.
TEST_F(Prefs, AStoreThatNeedNotSyncAsksTheDiskForNoSync) {
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        fs::remove_all(dir);
        fs::create_directories(dir);
        testsupport::FaultyDisk disk;
        PlayerPrefs::Open(file, sync);
        for (int frame = 0; frame < 5; ++frame) {
            PlayerPrefs::SetInt("frame", frame);
            PlayerPrefs::EndFrame();
        }
        PlayerPrefs::Close();
        if (sync) EXPECT_GT(testsupport::FaultyDisk::Syncs(), 0);
        else EXPECT_EQ(testsupport::FaultyDisk::Syncs(), 0);
        PlayerPrefs::Open(file, sync);
        EXPECT_EQ(PlayerPrefs::GetInt("frame", -1), 4);
        PlayerPrefs::Close();
    }
}

namespace {
// A value as another reader of the file sees it (-1: absent).
int OnDisk(const std::string& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix");  // the real disk, whatever the test's fault
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1;", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}
}  // namespace

// The engine's end of frame writes what the frame changed, all of it in one go: a game killed
// a moment after a win keeps both its coins and its level.
TEST_F(Prefs, TheEndOfEveryFrameSavesThatFramesChangesTogether) {
    PlayerPrefs::Open(file);
    engine::Engine eng{engine::EngineOptions{}};
    eng.Step();
    PlayerPrefs::SetInt("Total_money", 250);
    PlayerPrefs::SetInt("Current_level", 4);
    EXPECT_EQ(OnDisk(file, "Total_money"), -1) << "nothing is written inside the frame";
    eng.Step();
    EXPECT_EQ(OnDisk(file, "Total_money"), 250);
    EXPECT_EQ(OnDisk(file, "Current_level"), 4);
    PlayerPrefs::DeleteKey("Current_level");
    eng.Step();
    EXPECT_EQ(OnDisk(file, "Current_level"), -1);
}

TEST_F(Prefs, UnsavedChangesAreNotWrittenUntilSave) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 2);
    // Another reader of the file sees only the saved value.
    auto onDisk = [this] {
        // Opens a second, read-only connection to the file, so it sees what is committed and not
        // the store's memory.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = 'a';", -1, &st, nullptr);
        // Gives -1 when there is no row, a value the test never stores.
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        // The statement has to be finalized first, since sqlite3_close refuses a connection that
        // still has one open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    EXPECT_EQ(onDisk(), 1);
    PlayerPrefs::Save();
    EXPECT_EQ(onDisk(), 2);
}

TEST_F(Prefs, KilledInTheMiddleOfABurstLeavesAConsistentStore) {
    // The child reports through this pipe that it is well under way, so the parent need not guess
    // how long the start takes.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // Opened after the fork, so no SQLite connection is carried from one process into the
        // other.
        PlayerPrefs::Open(file);
        for (int i = 1;; ++i) {
            PlayerPrefs::SetInt("counter", i);
            // The text repeats the counter, so a store holding one key from save 57 and the other
            // from 58 would be noticed. The padding makes each save write more.
            PlayerPrefs::SetString("echo", "value-" + std::to_string(i) + std::string(2000, 'x'));
            PlayerPrefs::Save();
            // Signals once, after 20 finished saves, and goes on saving; the loop ends only by the
            // kill, which can therefore land at any point of a save.
            if (i == 20) {
                const char byte = 1;
                // Leaves by _exit so that the child does not run the test framework's clean-up or
                // the parent's exit handlers.
                if (write(ready[1], &byte, 1) != 1) _exit(3);
            }
        }
    }
    // While the parent held its own copy of the write end, the death of the child would not show
    // as a hang-up and poll would sit out its full time.
    close(ready[1]);
    // Kill it once it is well into its burst of saves, whatever the machine's load.
    pollfd pfd{ready[0], POLLIN, 0};
    // Waits up to 30 seconds; the short sleep after a signal lets more saves pass before the kill.
    const int polled = poll(&pfd, 1, 30000);
    if (polled == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child before the store is opened here, so the writer is certain to be gone. The
    // assertion comes after this so that a failure leaves no process running.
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
        // The inner scope closes the stream, so all bytes are in the file before the store opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that were left here" << std::string(5000, '\x7f');
    }
    std::vector<std::string> errors;
    {
        // Captures just the opening, so the single error counted below comes from there.
        testsupport::LogCapture log;
        PlayerPrefs::Open(file);
        errors = log.Of(engine::LogLevel::Error);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved to"), std::string::npos);
    PlayerPrefs::SetInt("fresh", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    // Counts files whose name begins with the aside prefix; exactly one means the old bytes were
    // kept and moved once.
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        asides += entry.path().filename().string().find("prefs.sqlite.corrupt-") == 0 ? 1 : 0;
    EXPECT_EQ(asides, 1);
    // Reopening shows that the replacement store lives on disk under the original path, not just
    // in memory.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

// Stores that are valid SQLite but not quite ours: every usable value is kept, the table is
// rewritten in our layout with one warning, and the next start is clean.
TEST_F(Prefs, ForeignStoresKeepTheirGoodValuesAndTheNextStartIsClean) {
    struct Case {
        const char* name;
        const char* sql;  // run on an empty file before the store opens it
        // Shows how each oddity is resolved. Text in the integer column makes the row unusable, so
        // the key is absent and reads -1; of two rows with one key the later wins, 250 over 1; and
        // 5000000000 is held to the largest int, 2147483647.
        int keptMoney;    // Total_money read back (-1: absent)
    } cases[] = {
        {"null key", "CREATE TABLE prefs(key TEXT, kind INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                     "INSERT INTO prefs VALUES(NULL, 0, 5, NULL, NULL);"
                     "INSERT INTO prefs VALUES('Total_money', 0, 250, NULL, NULL);", 250},
        {"unknown kind", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                         "INSERT INTO prefs VALUES('odd', 9, 1, NULL, NULL);"
                         "INSERT INTO prefs VALUES('Total_money', 0, 250, NULL, NULL);", 250},
        {"value of another type", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                                  "INSERT INTO prefs VALUES('Total_money', 0, 'lots', NULL, NULL);"
                                  "INSERT INTO prefs VALUES('name', 2, NULL, NULL, 'Ann');", -1},
        {"repeated keys", "CREATE TABLE prefs(key TEXT, kind INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                          "INSERT INTO prefs VALUES('Total_money', 0, 1, NULL, NULL);"
                          "INSERT INTO prefs VALUES('Total_money', 0, 250, NULL, NULL);", 250},
        {"extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT, note TEXT);"
                         "INSERT INTO prefs VALUES('Total_money', 0, 250, NULL, NULL, 'x');", 250},
        {"trigger", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                    "INSERT INTO prefs VALUES('Total_money', 0, 250, NULL, NULL);"
                    "CREATE TRIGGER no_writes BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;", 250},
        {"coins beyond 32 bits", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                                 "INSERT INTO prefs VALUES('Total_money', 0, 5000000000, NULL, NULL);", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case still has its store open, so it is closed before its folder is wiped.
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // The planting connection is closed before the store opens the file, so the two do not
        // compete for it.
        sqlite3_close(db);

        testsupport::LogCapture log;
        PlayerPrefs::Open(file);
        std::vector<std::string> lines = log.AtLeast(engine::LogLevel::Warning);
        ASSERT_GE(lines.size(), 1u);
        EXPECT_NE(lines.back().find(file), std::string::npos) << lines.back();
        EXPECT_EQ(PlayerPrefs::GetInt("Total_money", -1), c.keptMoney);
        // The store works: a change saves and survives, and the next start says nothing.
        PlayerPrefs::SetString("after", "yes");
        // In the trigger case each insert into the planted table would abort, so a successful save
        // also shows that the trigger no longer applies.
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        // Empties the capture so that the second opening is judged by its own messages.
        log.Clear();
        PlayerPrefs::Open(file);
        lines = log.AtLeast(engine::LogLevel::Warning);
        // The message is evaluated only when the check fails, and then the list has a first line
        // to show.
        EXPECT_TRUE(lines.empty()) << lines[0];
        EXPECT_EQ(PlayerPrefs::GetString("after"), "yes");
        EXPECT_EQ(PlayerPrefs::GetInt("Total_money", -1), c.keptMoney);
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << "nothing moved aside";
    }
}

// Stores that cannot be used at all: moved aside, and the message says so only when it was.
TEST_F(Prefs, AnUnusableStoreIsMovedAsideAndTheMessageSaysWhatHappened) {
    // Each preparation builds its own kind of bad store and hands back the path to open, since the
    // last one needs a path other than the usual file.
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // returns the store path to open
        bool moved;
    } cases[] = {
        {"a table without our columns",
         [this] {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             // The table has the expected name but none of the columns the store reads, so there
             // is no value to rescue.
             sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return file;
         },
         true},
        {"bytes that are not a database",
         [this] {
             std::ofstream(file, std::ios::binary) << std::string(4096, '\x7f');
             return file;
         },
         true},
        {"a folder that cannot be made",
         [this] {
             // A regular file stands where the path needs a folder, so neither the folder nor the
             // database can be created, and there is nothing to move aside.
             std::ofstream(dir / "plain-file") << "x";
             return (dir / "plain-file" / "prefs.sqlite").string();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Runs after the wipe, because it writes into the new folder.
        const std::string path = c.prepare();
        std::vector<std::string> errors;
        {
            testsupport::LogCapture log;
            PlayerPrefs::Open(path);
            errors = log.Of(engine::LogLevel::Error);
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        // Compares two truth values, so it fails both when a move goes unmentioned and when one is
        // claimed that did not happen.
        EXPECT_EQ(errors[0].find("moved to") != std::string::npos, c.moved) << errors[0];
        // Either way the game goes on with a working (perhaps memory-only) store.
        PlayerPrefs::SetInt("fresh", 3);
        // Save reports success even where the path could not be created, so callers need no
        // special case for a store without a file.
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 3);
    }
}

// A store the disk will not take writes for is kept as it is, never moved aside: the profile in
// it is read (without writing, when opening for writing is refused), the game goes on, the
// refusal is said once however many frames try, and once the disk takes writes again every
// change of the run is saved. Only a damaged file is moved aside.
TEST_F(Prefs, OnlyADamagedStoreIsMovedAsideAndARefusingDiskLosesNothing) {
    using Fault = testsupport::FaultyDisk::Fault;
    struct Case {
        const char* name;
        Fault fault;
        bool lock;    // another program holds the file's write lock
        bool damage;  // overwrite part of the file's pages instead
    } cases[] = {
        {"a full disk", Fault::Full, false, false},
        {"an I/O error on every write", Fault::WriteError, false, false},
        {"a read-only folder and file", Fault::ReadOnly, false, false},
        {"a lock another program holds", Fault::None, true, false},
        {"damaged pages", Fault::None, false, true},
    };
    testsupport::FaultyDisk disk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt("Total_money", 250);
        for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("filler" + std::to_string(i), std::string(200, 'f'));
        PlayerPrefs::Close();
        if (c.damage) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(4096 * 3);
            f << std::string(4096 * 4, '\x5a');
        }

        testsupport::FaultyDisk::Set(c.fault);
        sqlite3* other = nullptr;
        if (c.lock) {
            ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET ival = ival WHERE key = 'x';", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
        }
        testsupport::LogCapture log;
        PlayerPrefs::Open(file);
        int asides = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            asides += entry.path().filename().string().find("corrupt") != std::string::npos ? 1 : 0;
        if (c.damage) {
            EXPECT_EQ(asides, 1) << "a damaged store is moved aside";
            EXPECT_EQ(PlayerPrefs::GetInt("Total_money", -1), -1) << "and a fresh one starts";
            testsupport::FaultyDisk::Set(Fault::None);
            continue;
        }
        EXPECT_EQ(asides, 0) << "a healthy store stays where it is";
        std::string said;
        for (const auto& line : log.Lines()) said += line.text + "\n";
        EXPECT_EQ(PlayerPrefs::GetInt("Total_money", -1), 250) << "the profile was read\n" << said;

        // Play on: every frame's save is refused, and said once.
        PlayerPrefs::SetInt("Total_money", 300);
        EXPECT_FALSE(PlayerPrefs::Save());
        for (int frame = 0; frame < 30; ++frame) PlayerPrefs::EndFrame();
        PlayerPrefs::SetString("Username", "Ann");
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::Saving());
        const auto errors = log.AtLeast(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        EXPECT_EQ(OnDisk(file, "Total_money"), 250);

        // The disk takes writes again: everything of the run is saved.
        testsupport::FaultyDisk::Set(Fault::None);
        if (other) {
            sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(PlayerPrefs::Saving());
        EXPECT_TRUE(log.Contains("works again"));
        PlayerPrefs::Close();
        PlayerPrefs::Open(file);
        EXPECT_EQ(PlayerPrefs::GetInt("Total_money", -1), 300);
        EXPECT_EQ(PlayerPrefs::GetString("Username"), "Ann");
        EXPECT_EQ(PlayerPrefs::GetString("filler399"), std::string(200, 'f'));
    }
}
