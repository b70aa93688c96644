#pragma once
// The record the attribution and analytics stand-ins keep of what they were sent: every event
// (service, name, ordered parameters) is appended as one JSON line to <data dir>/events.jsonl
// and kept in memory, so a run can be read back afterwards and a test can assert on it.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// One parameter of an event; the value is a string or a number.
struct EventParam {
    std::string name;
    nlohmann::json value;
};
using EventParams = std::vector<EventParam>;

struct JournalEntry {
    std::string service;  // "attribution", "analytics"
    std::string name;
    EventParams params;

    // The value of the named parameter, or null when absent.
    nlohmann::json Param(const std::string& paramName) const;
};

class EventJournal {
public:
    static EventJournal& Shared();

    // Thread-safe. The file is opened in the data folder current at the call.
    void Append(const std::string& service, const std::string& name, const EventParams& params = {});

    // Everything appended so far (optionally only one service's), oldest first.
    std::vector<JournalEntry> Entries(const std::string& service = {}) const;
    // Names only, oldest first.
    std::vector<std::string> Names(const std::string& service = {}) const;
    // Forgets the in-memory record (the file keeps its lines).
    void Clear();

    // The JSON line written for an entry (no newline).
    static std::string Line(const JournalEntry& entry);
    static constexpr const char* FileName = "events.jsonl";

    ~EventJournal();

private:
    void WriteLine(const std::string& line);
    mutable std::mutex _mutex;
    std::vector<JournalEntry> _entries;
    std::FILE* _file = nullptr;
    std::string _filePath;
};

}  // namespace platform
