#include "engine/core/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;    // keys set since the last save
    std::set<std::string, std::less<>> deleted;  // keys deleted since the last save
    bool clearAll = false;
    sqlite3* db = nullptr;
    std::string path;
    // The file was read but takes no writes yet (a full disk, a read-only folder): the changes
    // stay in memory and opening it for writing is tried again.
    bool reopen = false;
    bool failing = false;  // the last save was refused; said once, tried again
    std::chrono::steady_clock::time_point nextTry{};
    std::thread::id owner = std::this_thread::get_id();
};

// How long a refused save waits before the end of a frame tries again.
constexpr auto kRetryEvery = std::chrono::seconds(1);

// The first call creates the store and fixes the owning thread. The check is an assert, so builds
// with NDEBUG do not have it, and there is no lock behind it.
Store& S() {
    static Store store;
    assert(store.owner == std::this_thread::get_id() && "PlayerPrefs is main-thread only");
    return store;
}

// With quiet set, the message is dropped here and the caller reads it from the connection through
// DbError() instead, so a failure is logged once, with its context.
bool Exec(sqlite3* db, const char* sql, bool quiet = false) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        if (!quiet) Log::Error(std::string("PlayerPrefs: ") + (err ? err : "sqlite error"));
        // SQLite allocates the message, so SQLite has to free it; a null pointer is allowed.
        sqlite3_free(err);
        return false;
    }
    return true;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT);";

using Values = std::map<std::string, Value, std::less<>>;

struct Opened {
    std::optional<Values> values;
    std::string fault;     // why the file cannot be used, for the one logged line
    bool damaged = false;  // the file itself is broken; anything else (a full disk, no rights, a lock) is not
};

std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Only SQLite's own word that the file is broken makes it damaged: a full disk, an I/O error,
// a read-only file or folder, a file that cannot be opened or one locked by someone else say
// nothing about the profile inside, which is kept.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A path as an SQLite URI (file:...), for the read-only ways of opening.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

enum class OpenMode { ReadWrite, ReadOnly, Immutable };

// True when the prefs table has exactly our columns and no triggers that could change what a
// save does.
bool HasOurLayout(sqlite3* db) {
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    // In the column order of kCreateTable; the two must change together, or every store would look
    // foreign and be rewritten at each opening.
    static constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"ival", "INTEGER", 0, 0},
                                          {"fval", "REAL", 0, 0},  {"sval", "TEXT", 0, 0}};
    sqlite3_stmt* st = nullptr;
    bool same = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs);", -1, &st, nullptr) == SQLITE_OK;
    std::size_t n = 0;
    while (same && sqlite3_step(st) == SQLITE_ROW) {
        // In a table_info row, column 1 is the name, 2 the type, 3 the not-null flag and 5 the
        // position in the primary key.
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        // The bound check comes first, so a sixth column ends the comparison before kColumns is
        // read past its end.
        same = n < std::size(kColumns) && name && type && std::string(name) == kColumns[n].name &&
               std::string(type) == kColumns[n].type && sqlite3_column_int(st, 3) == kColumns[n].notNull &&
               sqlite3_column_int(st, 5) == kColumns[n].pk;
        ++n;
    }
    sqlite3_finalize(st);
    // Catches a table with too few columns, where each row compared so far did match.
    same = same && n == std::size(kColumns);
    if (same && sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'prefs';",
                                   -1, &st, nullptr) == SQLITE_OK) {
        same = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
        sqlite3_finalize(st);
    }
    return same;
}

// One stored row as a value; nullopt for a row we never write (no key, an unknown kind, a
// value of another type or size than its kind).
std::optional<std::pair<std::string, Value>> ReadRow(sqlite3_stmt* st, std::string& clamped) {
    // SQLite columns can hold values of other types than declared, so the stored type is checked
    // before each read rather than letting SQLite convert silently.
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) return std::nullopt;
    // The byte count is passed along so that a key containing a zero byte is not cut short.
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    // The kind is the index of the alternative in Value: 0 int, 1 float, 2 string. Reordering the
    // variant would change the meaning of stored rows.
    switch (sqlite3_column_int64(st, 1)) {
        case 0: {
            if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) return std::nullopt;
            // A whole number beyond 32 bits (written by another program) is brought into range
            // rather than cut to its low bits.
            constexpr sqlite3_int64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // For example, 3000000000 is kept as 2147483647. The note in clamped makes the caller
            // rewrite the table and name the key in its warning.
            if (v < lo || v > hi)
                clamped = "\"" + key + "\" held " + std::to_string(v) + ", kept as " + std::to_string(std::clamp(v, lo, hi));
            return std::pair{std::move(key), Value(static_cast<int>(std::clamp(v, lo, hi)))};
        }
        case 1: {
            const int type = sqlite3_column_type(st, 3);
            // A whole number is accepted too, since a table in another layout may store 1 rather
            // than 1.0.
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
            const double v = sqlite3_column_double(st, 3);
            // Converting a finite double outside float's range is undefined in C++, so such a row
            // is dropped; infinities convert cleanly and pass.
            if (std::isfinite(v) && std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
            return std::pair{std::move(key), Value(static_cast<float>(v))};
        }
        case 2: {
            const int type = sqlite3_column_type(st, 4);
            if (type != SQLITE_TEXT && type != SQLITE_NULL) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            // A NULL text reads as an empty string, with a byte count of 0.
            return std::pair{std::move(key),
                             Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 4))))};
        }
        default: return std::nullopt;
    }
}

// Writes the values into a fresh table of our own layout, in one transaction.
bool Rebuild(sqlite3* db, const Values& values) {
    // Dropping the table also removes its triggers. Because the drop is inside the transaction, a
    // failure further on brings the old table back with its rows.
    bool ok = Exec(db, "BEGIN IMMEDIATE;", true) && Exec(db, "DROP TABLE prefs;", true) && Exec(db, kCreateTable, true);
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5);", -1,
                                  &put, nullptr) == SQLITE_OK;
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        sqlite3_bind_text(put, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, static_cast<int>(it->second.index()));
        // A reset statement keeps its earlier bindings, so the three value columns are nulled
        // before the one that fits is bound; otherwise a row would carry over data from the row
        // before.
        sqlite3_bind_null(put, 3);
        sqlite3_bind_null(put, 4);
        sqlite3_bind_null(put, 5);
        if (const int* i = std::get_if<int>(&it->second)) sqlite3_bind_int(put, 3, *i);
        if (const float* f = std::get_if<float>(&it->second)) sqlite3_bind_double(put, 4, *f);
        if (const std::string* str = std::get_if<std::string>(&it->second))
            sqlite3_bind_text(put, 5, str->data(), static_cast<int>(str->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    // Finalized on success and failure alike; the pointer is still null, which is allowed, when
    // preparing failed.
    sqlite3_finalize(put);
    ok = ok && Exec(db, "COMMIT;", true);
    if (!ok) Exec(db, "ROLLBACK;", true);
    return ok;
}

// Whether saves wait for the disk (the last Open's say).
bool g_syncToDisk = true;

// Opens the file for writing, in WAL mode, with our table; nullptr (and the reason) when it
// cannot be.
sqlite3* OpenForWriting(const std::string& path, Opened& result) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        // Without waiting for the disk from the first write on: the switch to WAL writes too.
        const bool pragmas = g_syncToDisk ? Exec(db, "PRAGMA journal_mode=WAL;", true) &&
                                                Exec(db, "PRAGMA synchronous=NORMAL;", true)
                                          : Exec(db, "PRAGMA synchronous=OFF;", true) &&
                                                Exec(db, "PRAGMA journal_mode=WAL;", true);
        if (!pragmas || !Exec(db, kCreateTable, true))
            rc = sqlite3_errcode(db);
        // A file SQLite opened read-only (no write permission) takes no saves either.
        else if (sqlite3_db_readonly(db, "main") == 1)
            rc = SQLITE_READONLY;
    }
    if (rc == SQLITE_OK) {
        // Saves run at the end of a frame: one held up by someone else's lock gives up soon and
        // is tried again later rather than stalling the game.
        sqlite3_busy_timeout(db, 100);
        return db;
    }
    result.fault = rc == SQLITE_READONLY && db && sqlite3_errcode(db) == SQLITE_OK ? "the file is read-only" : DbError(db);
    result.damaged = IsDamage(rc);
    sqlite3_close(db);
    return nullptr;
}

// Opens the file and reads every row. A store in another layout than ours, or holding rows we
// never write, keeps every usable value and is rewritten in our layout (with one warning); a
// file that is not a usable store gives no values and the reason. The read-only modes only
// read: the database stays closed afterwards (*out is left alone).
Opened OpenAndRead(const std::string& path, sqlite3** out, OpenMode mode = OpenMode::ReadWrite) {
    Opened result;
    sqlite3* db = nullptr;
    if (mode == OpenMode::ReadWrite) {
        db = OpenForWriting(path, result);
        if (!db) return result;
    } else {
        const std::string uri = FileUri(path, mode == OpenMode::ReadOnly ? "mode=ro" : "immutable=1");
        if (const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            rc != SQLITE_OK) {
            result.fault = DbError(db);
            result.damaged = IsDamage(rc);
            sqlite3_close(db);
            return result;
        }
        sqlite3_busy_timeout(db, 2000);
    }
    auto fail = [&](std::string fault, bool damaged) {
        result.fault = fault.empty() ? DbError(db) : std::move(fault);
        result.damaged = damaged || IsDamage(sqlite3_errcode(db));
        sqlite3_close(db);
        return result;
    };
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) return fail({}, false);
    const int checked = sqlite3_step(check);
    const bool healthy = checked == SQLITE_ROW && sqlite3_column_type(check, 0) == SQLITE_TEXT &&
                         std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    // The check itself failing to run (an I/O error) is not a verdict on the file.
    if (checked != SQLITE_ROW) return fail({}, false);
    if (!healthy) return fail("the integrity check failed", true);

    if (mode != OpenMode::ReadWrite) {
        // A read-only file without our table (never saved to) holds no preferences.
        sqlite3_stmt* has = nullptr;
        bool present = false;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs';", -1, &has,
                               nullptr) == SQLITE_OK)
            present = sqlite3_step(has) == SQLITE_ROW;
        sqlite3_finalize(has);
        if (!present) {
            sqlite3_close(db);
            result.values = Values{};
            return result;
        }
    }
    const bool ourLayout = HasOurLayout(db);
    sqlite3_stmt* st = nullptr;
    // A prefs table we cannot read at all is a store of someone else's making: as good as damaged.
    if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs;", -1, &st, nullptr) != SQLITE_OK)
        return fail({}, (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR);
    Values values;
    std::size_t rows = 0;
    std::string clamped;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        std::string rowClamped;
        if (auto row = ReadRow(st, rowClamped)) {
            if (!rowClamped.empty()) clamped += (clamped.empty() ? "" : ", ") + rowClamped;
            values.insert_or_assign(std::move(row->first), std::move(row->second));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail({}, false);
    if (mode != OpenMode::ReadWrite) {
        sqlite3_close(db);
        result.values = std::move(values);
        return result;
    }
    if (!ourLayout || values.size() != rows || !clamped.empty()) {
        if (!Rebuild(db, values)) return fail("the prefs table is not in our layout and could not be rewritten (" +
                                              DbError(db) + ")", false);
        std::string what = "PlayerPrefs: " + path + ": ";
        if (!ourLayout || values.size() != rows)
            what += "the prefs table was not in the expected form; " + std::to_string(values.size()) +
                    " values kept, " + std::to_string(rows - values.size()) + " unusable or repeated rows dropped";
        if (!clamped.empty())
            what += std::string(what.back() == ' ' ? "" : "; ") + "whole numbers beyond 32 bits: " + clamped;
        Log::Warning(what);
    }
    *out = db;
    result.values = std::move(values);
    return result;
}

// Moves a store that cannot be used out of the way; false (and the reason) when it could not.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    namespace fs = std::filesystem;
    // Seconds since the epoch go into the new name, so files set aside at different times are kept
    // side by side.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The write-ahead log and its shared-memory index belong to the moved database; left behind,
    // they would sit beside the fresh file under the names SQLite expects for it. Errors are
    // ignored here, as the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return true;
}

}  // namespace

static bool Write(Store& s, std::string& error);
static bool TryReopen(Store& s);
static bool Pending(const Store& s) { return !s.dirty.empty() || !s.deleted.empty() || s.clearAll; }

void PlayerPrefs::Open(const std::string& path, bool syncToDisk) {
    Close();
    g_syncToDisk = syncToDisk;
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = false;
    s.reopen = false;
    s.failing = false;
    s.path = path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const bool existed = std::filesystem::exists(path, ec);
    Opened opened = OpenAndRead(path, &s.db);
    if (!opened.values && existed && opened.damaged) {
        std::string aside, error;
        if (MoveAside(path, aside, error)) {
            Log::Error("PlayerPrefs: the store " + path + " could not be used (" + opened.fault + "); it was moved to " +
                       aside + " and a fresh store started");
            opened = OpenAndRead(path, &s.db);
        } else {
            Log::Error("PlayerPrefs: the store " + path + " could not be used (" + opened.fault +
                       ") nor moved aside (" + error + "); preferences stay in memory this run");
            s.db = nullptr;
            return;
        }
    } else if (!opened.values && existed) {
        // A healthy file that takes no writes (a full disk, a read-only folder, a lock): read it
        // without writing, play on, and keep trying to save.
        Opened read = OpenAndRead(path, &s.db, OpenMode::ReadOnly);
        // Without a write-ahead log holding anything, the main file alone is the whole store.
        if (!read.values) {
            const auto walSize = std::filesystem::file_size(path + "-wal", ec);
            if (ec || walSize == 0) read = OpenAndRead(path, &s.db, OpenMode::Immutable);
        }
        if (!read.values) {
            Log::Error("PlayerPrefs: the store " + path + " could not be read (" + opened.fault +
                       "); it is left as it is, and preferences stay in memory this run");
            s.db = nullptr;
            return;
        }
        Log::Error("PlayerPrefs: the store " + path + " cannot be written (" + opened.fault +
                   "); the profile was read, the game goes on and saving is tried again");
        s.values = std::move(*read.values);
        s.reopen = true;
        s.failing = true;
        s.nextTry = std::chrono::steady_clock::now() + kRetryEvery;
        return;
    }
    if (!opened.values) {
        Log::Error("PlayerPrefs: could not create " + path + " (" + opened.fault +
                   "); preferences stay in memory this run");
        s.db = nullptr;
        return;
    }
    s.values = std::move(*opened.values);
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.reopen && !TryReopen(s) && Pending(s))
        Log::Error("PlayerPrefs: " + s.path + " took no writes to the end; the changes of this run are lost");
    s.reopen = false;
    s.failing = false;
    if (!s.db) return;
    if (std::string error; !Write(s, error)) {
        Log::Error("PlayerPrefs: saving to " + s.path + " failed at exit (" + error +
                   "); the changes since the last save are lost");
    }
    sqlite3_close(s.db);
    s.db = nullptr;
}

const std::string& PlayerPrefs::path() { return S().path; }

// Replaces a value of any type under the key. Taking the key out of deleted matters when it was
// removed and set again before a save, because it must then only be written.
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store& s = S();
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Store& s = S();
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store& s = S();
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

// A value of another type counts as missing and is not converted: after SetInt("volume", 1),
// GetFloat("volume", 0.5f) returns 0.5.
int PlayerPrefs::GetInt(const std::string& key, int def) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    // A key that is not in the map leaves no mark. One that was set and deleted between two saves
    // is marked although the file may not hold it, and deleting it there simply matches no row.
    if (s.values.erase(key)) {
        s.dirty.erase(key);
        s.deleted.insert(key);
    }
}

// Earlier marks are dropped because clearing the table covers them. Keys set afterwards become
// dirty again and are inserted after the clearing.
void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = true;
}

// Brings the file in line with the map, in the order clear, delete, insert. On failure error is
// filled and the marks stay, so the same changes can be sent again.
static bool Write(Store& s, std::string& error) {
    // Without a database there is nothing to catch up with, so the marks are dropped and the save
    // counts as successful.
    if (!s.db) {
        s.dirty.clear();
        s.deleted.clear();
        s.clearAll = false;
        return true;
    }
    if (s.dirty.empty() && s.deleted.empty() && !s.clearAll) return true;
    // Takes the write lock up front, so a busy database is noticed before any change is made.
    bool ok = Exec(s.db, "BEGIN IMMEDIATE;", true);
    if (ok && s.clearAll) ok = Exec(s.db, "DELETE FROM prefs;", true);
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1;", -1, &del, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5);",
                            -1, &put, nullptr) == SQLITE_OK;
    for (auto it = s.deleted.begin(); ok && it != s.deleted.end(); ++it) {
        sqlite3_bind_text(del, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
    }
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        const Value& v = s.values.at(*it);
        sqlite3_bind_text(put, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        // Stores the variant index as the kind that ReadRow() switches on.
        sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
        sqlite3_bind_null(put, 3);
        sqlite3_bind_null(put, 4);
        sqlite3_bind_null(put, 5);
        if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(put, 3, *i);
        if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 4, *f);
        if (const std::string* str = std::get_if<std::string>(&v))
            sqlite3_bind_text(put, 5, str->data(), static_cast<int>(str->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (ok) ok = Exec(s.db, "COMMIT;", true);
    if (!ok) {
        // Read before the rollback, since a further call on the connection replaces the message.
        error = DbError(s.db);
        Exec(s.db, "ROLLBACK;", true);
        return false;
    }
    // Reached only after the commit, so a mark is not lost before its change is in the file.
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = false;
    return true;
}

// The file was read without writing at the start; opens it for writing now, if it lets us.
static bool TryReopen(Store& s) {
    Opened opened;
    s.db = OpenForWriting(s.path, opened);
    if (s.db) s.reopen = false;
    return s.db != nullptr;
}

// One attempt: the changes in one transaction. A refusal is said once, with the reason, until a
// save goes through again; the changes stay pending meanwhile.
static bool Attempt(Store& s) {
    std::string error;
    bool ok;
    if (s.reopen && !TryReopen(s)) {
        ok = false;
        error = "the file still takes no writes";
    } else {
        ok = Write(s, error);
    }
    if (ok) {
        if (s.failing) Log::Info("PlayerPrefs: saving to " + s.path + " works again");
        s.failing = false;
        return true;
    }
    if (!s.failing)
        Log::Error("PlayerPrefs: saving to " + s.path + " failed (" + error +
                   "); the changes are kept and saving is tried again");
    s.failing = true;
    s.nextTry = std::chrono::steady_clock::now() + kRetryEvery;
    return false;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (!Pending(s)) return true;
    return Attempt(s);
}

void PlayerPrefs::EndFrame() {
    Store& s = S();
    if (!Pending(s)) return;
    if (s.failing && std::chrono::steady_clock::now() < s.nextTry) return;
    Attempt(s);
}

bool PlayerPrefs::Saving() { return !S().failing; }

}  // namespace engine
