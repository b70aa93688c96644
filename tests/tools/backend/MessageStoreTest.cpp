/*
 * Exercises the message store through its public calls: messages and attempts go in, and the
 * listings that come back as JSON rows are compared field by field. Some tests only need one store
 * object, while others open a file in the temp directory, close the store by leaving a scope and
 * open the file again to see what survived. Ids are expected to count up from 1, so several checks
 * depend on the order in which rows were added.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "MessageStore.h"

namespace backend {
namespace {

// The process id in the name keeps test processes that run side by side from opening each other's
// files.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("hs-backend-store-" + std::to_string(getpid()) + "-" + name);
}

// Sets the path and body only. The envelope fields stay as the struct leaves them, which the first
// test expects to see listed as null data.
StoredMessage Message(const std::string& path, const std::string& body) {
    StoredMessage m;
    m.path = path;
    m.body = body;
    return m;
}

TEST(MessageStore, ListsByPathInArrivalOrder) {
    MessageStore store("");
    StoredMessage level = Message("/level-log", R"({"data":"{}","URL":"u","FailCount":1})");
    level.data = "{}";
    level.url = "u";
    level.failCount = 1;
    EXPECT_EQ(store.Add(level), 1);
    store.Add(Message("/session-log", "s"));
    store.Add(Message("/level-log", "second"));

    const auto levels = store.List(std::string("/level-log"), 0);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["body"], level.body);
    EXPECT_EQ(levels[0]["data"], "{}");
    EXPECT_EQ(levels[0]["FailCount"], 1);
    EXPECT_TRUE(levels[1]["data"].is_null());
    EXPECT_EQ(levels[1]["body"], "second");
    EXPECT_EQ(store.List(std::nullopt, 0).size(), 3u);
    // The three messages have ids 1, 2 and 3, so since = 2 leaves only id 3.
    EXPECT_EQ(store.List(std::nullopt, 2).size(), 1u) << "since skips ids up to and including it";
    EXPECT_EQ(std::string(levels[0]["receivedAt"]).back(), 'Z');
}

TEST(MessageStore, ValuesAreDataNotSql) {
    MessageStore store("");
    // The quote would end a text literal if the path were pasted into a statement. Finding the row
    // by the same string, with the count still 1, shows that both insert and lookup treat it as a
    // plain value.
    const std::string sneaky = "/level-log'; DROP TABLE messages; --";
    store.Add(Message(sneaky, "x'); DELETE FROM messages; --"));
    EXPECT_EQ(store.List(sneaky, 0).size(), 1u);
    EXPECT_EQ(store.CountMessages(), 1);
}

TEST(MessageStore, AttemptsAndClear) {
    MessageStore store("");
    store.AddAttempt("/level-log", "fault", 500, "injected fault");
    store.AddAttempt("/level-log", "dropped", 0, "");
    const auto attempts = store.Attempts(std::string("/level-log"), 0);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0]["outcome"], "fault");
    EXPECT_EQ(attempts[0]["status"], 500);
    // An attempt added with an empty reason is listed with a null reason, not with empty text.
    EXPECT_TRUE(attempts[1]["reason"].is_null());
    store.Add(Message("/ads-log", "a"));
    store.Clear();
    EXPECT_EQ(store.CountMessages(), 0);
    EXPECT_EQ(store.CountAttempts(), 0);
}

TEST(MessageStore, AFileKeepsMessagesAcrossRuns) {
    const auto file = TempFile("keep.sqlite");
    std::filesystem::remove(file);
    {
        MessageStore store(file.string());
        store.Add(Message("/retention-log", "r1"));
    }
    {
        MessageStore store(file.string());
        store.Add(Message("/retention-log", "r2"));
        const auto rows = store.List(std::string("/retention-log"), 0);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]["body"], "r1");
        // The second store object continues the numbering of the first: r1 has id 1, so r2 gets 2.
        EXPECT_EQ(rows[1]["id"], 2);
    }
    // SQLite may leave "-wal" and "-shm" files beside the database in write-ahead mode. Removing a
    // file that does not exist only returns false, so the loop needs no check.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

TEST(MessageStore, AnOlderFileGainsTheNewAttemptColumns) {
    const auto file = TempFile("old.sqlite");
    std::filesystem::remove(file);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(
                db,
                "CREATE TABLE attempts(id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL,"
                " received_at TEXT NOT NULL, outcome TEXT NOT NULL, status INTEGER NOT NULL, reason TEXT);"
                "INSERT INTO attempts(path, received_at, outcome, status) VALUES('/ads-log', 't', "
                "'accepted', 200)",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    {
        MessageStore store(file.string());
        store.AddAttempt("/ads-log", "rejected", 400, "empty body", std::string("application/json"), 0);
        const auto rows = store.Attempts(std::string("/ads-log"), 0);
        ASSERT_EQ(rows.size(), 2u);
        // The row written before the column existed has no value for it and reads as null.
        EXPECT_TRUE(rows[0]["contentType"].is_null());
        EXPECT_EQ(rows[1]["contentType"], "application/json");
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

TEST(MessageStore, AFileThatIsNoStoreIsRefused) {
    const auto file = TempFile("garbage.sqlite");
    // The temporary stream is destroyed at the end of this statement, which flushes the 4096 bytes
    // before the store opens the file.
    std::ofstream(file) << std::string(4096, 'x');
    EXPECT_THROW(MessageStore(file.string()), std::runtime_error);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace backend
