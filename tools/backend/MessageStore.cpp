/*
 * Keeps accepted messages and a log of request attempts in SQLite, either in a file or in memory
 * when no file name is given. The constructor opens the database, creates the tables and upgrades
 * older files before any other method can run. After that each public method takes the one mutex,
 * prepares a short-lived Statement, binds its values and steps through it. Reads come back as JSON
 * arrays in id order, so a caller can pass the last id it saw to get only newer rows.
 */
#include "MessageStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace backend {
namespace {

// Owns one prepared statement; values are always bound, never spliced into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries such as
    // NowIsoUtc(), which are gone by the time Step runs.
    void Bind(int i, const std::string& s) {
        sqlite3_bind_text(_stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, const std::optional<std::string>& s) {
        if (s)
            Bind(i, *s);
        else
            sqlite3_bind_null(_stmt, i);
    }
    void Bind(int i, std::int64_t v) { sqlite3_bind_int64(_stmt, i, v); }
    void Bind(int i, const std::optional<std::int64_t>& v) {
        if (v)
            Bind(i, *v);
        else
            sqlite3_bind_null(_stmt, i);
    }
    // True means a row is ready to read, false that the statement has finished. An INSERT does its
    // work in a single call and returns false; any other result code becomes an exception.
    bool Step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(_db));
    }
    nlohmann::ordered_json Column(int i) const {
        switch (sqlite3_column_type(_stmt, i)) {
            case SQLITE_NULL:
                return nullptr;
            case SQLITE_INTEGER:
                return sqlite3_column_int64(_stmt, i);
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, i));
                // Built from the byte count, not up to a terminator, so text with embedded NUL
                // characters keeps its full length.
                return std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, i)));
            }
        }
    }
    std::int64_t Int(int i) const { return sqlite3_column_int64(_stmt, i); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Runs one of two queries, depending on whether a path is given, and turns each row into an
// object. The names are matched to columns by position, so their order must follow the SELECT list
// in both queries. sinceId is exclusive: 0 returns everything, since generated ids start at 1, and
// 7 starts with the first id above 7.
nlohmann::ordered_json Rows(sqlite3* db, const char* sqlAll, const char* sqlPath,
                            const std::optional<std::string>& path, std::int64_t sinceId,
                            std::initializer_list<const char*> names) {
    Statement st(db, path ? sqlPath : sqlAll);
    st.Bind(1, sinceId);
    if (path) st.Bind(2, *path);
    auto rows = nlohmann::ordered_json::array();
    while (st.Step()) {
        nlohmann::ordered_json row;
        int i = 0;
        for (const char* name : names) row[name] = st.Column(i++);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Splits one millisecond reading into whole seconds and a remainder, so both parts belong to the
// same instant: 5250 ms gives 5 s and 250, printed as "05.250Z". tm_year counts from 1900 and
// tm_mon from 0, hence the offsets.
std::string NowIsoUtc() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return buf;
}

MessageStore::MessageStore(const std::string& file) {
    const std::string name = file.empty() ? ":memory:" : file;
    if (sqlite3_open_v2(name.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle. It holds the error text, so the message is
        // copied before the handle is closed.
        const std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open store " + name + ": " + reason);
    }
    // The destructor does not run for an object whose constructor throws, so the handle has to be
    // closed here on failure.
    try {
        sqlite3_busy_timeout(_db, 2000);
        // Write-ahead logging needs a database file, so the in-memory store skips these settings.
        if (name != ":memory:") {
            Exec("PRAGMA journal_mode=WAL");
            Exec("PRAGMA synchronous=NORMAL");
        }
        Exec(
            "CREATE TABLE IF NOT EXISTS messages("
            " id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL, received_at TEXT NOT NULL,"
            " game_id TEXT, body TEXT NOT NULL, data TEXT, url TEXT, fail_count INTEGER)");
        Exec("CREATE INDEX IF NOT EXISTS messages_by_path ON messages(path, id)");
        Exec(
            "CREATE TABLE IF NOT EXISTS attempts("
            " id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL, received_at TEXT NOT NULL,"
            " outcome TEXT NOT NULL, status INTEGER NOT NULL, reason TEXT, content_type TEXT,"
            " body_bytes INTEGER NOT NULL DEFAULT 0)");
        Exec("CREATE INDEX IF NOT EXISTS attempts_by_path ON attempts(path, id)");
        // Store files made before attempts kept the request's content type and size.
        bool hasContentType = false;
        {
            // CREATE TABLE IF NOT EXISTS leaves an existing table as it was, so its real columns
            // are looked up. The inner block finalizes this statement before the table is altered.
            Statement info(_db, "SELECT name FROM pragma_table_info('attempts')");
            while (info.Step()) hasContentType = hasContentType || info.Column(0) == "content_type";
        }
        if (!hasContentType) {
            Exec("ALTER TABLE attempts ADD COLUMN content_type TEXT");
            // SQLite accepts a NOT NULL column on an existing table only with a non-null default;
            // older rows read as 0 bytes here and as null for the content type.
            Exec("ALTER TABLE attempts ADD COLUMN body_bytes INTEGER NOT NULL DEFAULT 0");
        }
    } catch (...) {
        sqlite3_close(_db);
        throw;
    }
}

MessageStore::~MessageStore() { sqlite3_close(_db); }

// Takes no lock itself: the constructor runs before the store is shared, and Clear already holds
// the mutex.
void MessageStore::Exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string reason = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("store: " + reason);
    }
}

std::int64_t MessageStore::Add(const StoredMessage& m) {
    std::lock_guard lock(_mutex);
    Statement st(_db,
                 "INSERT INTO messages(path, received_at, game_id, body, data, url, fail_count)"
                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.Bind(1, m.path);
    st.Bind(2, NowIsoUtc());
    st.Bind(3, m.gameId);
    st.Bind(4, m.body);
    st.Bind(5, m.data);
    st.Bind(6, m.url);
    st.Bind(7, m.failCount);
    st.Step();
    // The last row id belongs to the connection, not the statement, so the lock must cover both
    // the insert and this read, or another thread's insert could supply the id.
    return sqlite3_last_insert_rowid(_db);
}

void MessageStore::AddAttempt(const std::string& path, const std::string& outcome, int status,
                              const std::string& reason, const std::optional<std::string>& contentType,
                              std::int64_t bodyBytes) {
    std::lock_guard lock(_mutex);
    Statement st(_db,
                 "INSERT INTO attempts(path, received_at, outcome, status, reason, content_type, body_bytes)"
                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.Bind(1, path);
    st.Bind(2, NowIsoUtc());
    st.Bind(3, outcome);
    st.Bind(4, static_cast<std::int64_t>(status));
    // An empty reason is stored as NULL, so listings show null instead of "".
    st.Bind(5, reason.empty() ? std::optional<std::string>{} : std::optional<std::string>{reason});
    st.Bind(6, contentType);
    st.Bind(7, bodyBytes);
    st.Step();
}

nlohmann::ordered_json MessageStore::List(const std::optional<std::string>& path,
                                          std::int64_t sinceId) const {
    std::lock_guard lock(_mutex);
    // The filtered query can use the (path, id) index both to find the path's rows and to return
    // them in id order.
    return Rows(_db,
                "SELECT id, path, received_at, game_id, body, data, url, fail_count FROM messages"
                " WHERE id > ?1 ORDER BY id",
                "SELECT id, path, received_at, game_id, body, data, url, fail_count FROM messages"
                " WHERE id > ?1 AND path = ?2 ORDER BY id",
                path, sinceId, {"id", "path", "receivedAt", "gameId", "body", "data", "URL", "FailCount"});
}

nlohmann::ordered_json MessageStore::Attempts(const std::optional<std::string>& path,
                                              std::int64_t sinceId) const {
    std::lock_guard lock(_mutex);
    return Rows(
        _db,
        "SELECT id, path, received_at, outcome, status, reason, content_type, body_bytes FROM attempts"
        " WHERE id > ?1 ORDER BY id",
        "SELECT id, path, received_at, outcome, status, reason, content_type, body_bytes FROM attempts"
        " WHERE id > ?1 AND path = ?2 ORDER BY id",
        path, sinceId,
        {"id", "path", "receivedAt", "outcome", "status", "reason", "contentType", "bodyBytes"});
}

std::int64_t MessageStore::CountMessages() const {
    std::lock_guard lock(_mutex);
    Statement st(_db, "SELECT COUNT(*) FROM messages");
    // COUNT(*) yields one row even for an empty table, so an empty store gives 0 through the first
    // branch.
    return st.Step() ? st.Int(0) : 0;
}

std::int64_t MessageStore::CountAttempts() const {
    std::lock_guard lock(_mutex);
    Statement st(_db, "SELECT COUNT(*) FROM attempts");
    return st.Step() ? st.Int(0) : 0;
}

// Deleting rows does not reset the AUTOINCREMENT counters. If the last id was 12, the next message
// gets 13 or higher, so a caller still holding sinceId 12 misses nothing that arrives after the
// clear.
void MessageStore::Clear() {
    std::lock_guard lock(_mutex);
    Exec("DELETE FROM messages; DELETE FROM attempts");
}

}  // namespace backend
