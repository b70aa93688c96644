#include "engine/core/PlayerPrefs.h"

#include <sqlite3.h>

#include <cassert>
#include <chrono>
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
    std::thread::id owner = std::this_thread::get_id();
};

Store& S() {
    static Store store;
    assert(store.owner == std::this_thread::get_id() && "PlayerPrefs is main-thread only");
    return store;
}

bool Exec(sqlite3* db, const char* sql, bool quiet = false) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        if (!quiet) Log::Error(std::string("PlayerPrefs: ") + (err ? err : "sqlite error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the file and reads every row; nullopt when the file is not a healthy store.
std::optional<std::map<std::string, Value, std::less<>>> OpenAndRead(const std::string& path, sqlite3** out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 2000);
    std::map<std::string, Value, std::less<>> values;
    // Failures here are reported once, by the caller, as an unreadable store.
    bool ok = Exec(db, "PRAGMA journal_mode=WAL;", true) && Exec(db, "PRAGMA synchronous=NORMAL;", true) &&
              Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "ival INTEGER, fval REAL, sval TEXT);", true);
    sqlite3_stmt* check = nullptr;
    if (ok && sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK) {
        ok = sqlite3_step(check) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    } else {
        ok = false;
    }
    sqlite3_finalize(check);
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs;", -1, &st, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            switch (sqlite3_column_int(st, 1)) {
                case 0: values[key] = sqlite3_column_int(st, 2); break;
                case 1: values[key] = static_cast<float>(sqlite3_column_double(st, 3)); break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
                    values[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 4)));
                }
            }
        }
        ok = rc == SQLITE_DONE;
    } else {
        ok = false;
    }
    sqlite3_finalize(st);
    if (!ok) {
        sqlite3_close(db);
        return std::nullopt;
    }
    *out = db;
    return values;
}

void MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) fs::rename(path + suffix, aside + suffix, ec);
    Log::Error("PlayerPrefs: the store " + path + " could not be read; it was moved to " + aside +
               " and a fresh store started");
}

}  // namespace

void PlayerPrefs::Open(const std::string& path) {
    Close();
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = false;
    s.path = path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    auto values = OpenAndRead(path, &s.db);
    if (!values) {
        MoveAside(path);
        values = OpenAndRead(path, &s.db);
    }
    if (!values) {
        Log::Error("PlayerPrefs: could not create " + path + "; preferences stay in memory this run");
        s.db = nullptr;
        return;
    }
    s.values = std::move(*values);
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (!s.db) return;
    Save();
    sqlite3_close(s.db);
    s.db = nullptr;
}

const std::string& PlayerPrefs::path() { return S().path; }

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
    if (s.values.erase(key)) {
        s.dirty.erase(key);
        s.deleted.insert(key);
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (!s.db) {
        s.dirty.clear();
        s.deleted.clear();
        s.clearAll = false;
        return true;
    }
    if (s.dirty.empty() && s.deleted.empty() && !s.clearAll) return true;
    bool ok = Exec(s.db, "BEGIN IMMEDIATE;");
    if (ok && s.clearAll) ok = Exec(s.db, "DELETE FROM prefs;");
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
    if (ok) ok = Exec(s.db, "COMMIT;");
    if (!ok) {
        Exec(s.db, "ROLLBACK;");
        Log::Error("PlayerPrefs: saving to " + s.path + " failed; changes are kept and saved again later");
        return false;
    }
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = false;
    return true;
}

}  // namespace engine
