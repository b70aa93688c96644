#pragma once
// What the local backend received: every accepted request (path, time, exact body) and every
// attempt with its outcome, kept in SQLite (a file, or memory by default).

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct sqlite3;

namespace backend {

struct StoredMessage {
    std::string path;
    std::string body;                 // the request body exactly as it arrived
    std::optional<std::string> data;  // an envelope's "data" text
    std::optional<std::string> url;   // an envelope's "URL"
    std::optional<std::int64_t> failCount;
    std::optional<std::string> gameId;  // the "Game-Id" header, where one was sent
};

class MessageStore {
public:
    // Opens (and creates) the store; ":memory:" or an empty name keeps it in memory.
    // Throws std::runtime_error when the file cannot be opened or is not a store.
    explicit MessageStore(const std::string& file);
    ~MessageStore();
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    // Returns the new message's id.
    std::int64_t Add(const StoredMessage& message);
    // outcome: "accepted", "rejected", "fault" or "dropped"; status 0 when no answer was sent.
    // The request's content type (none when it sent no such header) and body size go with it.
    void AddAttempt(const std::string& path, const std::string& outcome, int status,
                    const std::string& reason, const std::optional<std::string>& contentType = std::nullopt,
                    std::int64_t bodyBytes = 0);

    // Messages in arrival order, optionally of one path and with an id above `sinceId`.
    nlohmann::ordered_json List(const std::optional<std::string>& path, std::int64_t sinceId) const;
    nlohmann::ordered_json Attempts(const std::optional<std::string>& path, std::int64_t sinceId) const;

    std::int64_t CountMessages() const;
    std::int64_t CountAttempts() const;
    void Clear();

private:
    void Exec(const char* sql) const;

    sqlite3* _db = nullptr;
    mutable std::mutex _mutex;
};

// UTC time of now as ISO-8601 text with milliseconds, for example 2026-01-02T03:04:05.678Z.
std::string NowIsoUtc();

}  // namespace backend
