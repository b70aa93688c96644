/*
 * Turns each event into one line of JSON, keeps the entry in memory and appends the line to a file
 * in the current data folder. One mutex covers both the list and the file, so the two receive
 * events in the same order. Reads return copies taken under that lock, and the list is emptied
 * when the engine stops.
 */
#include "platform/sdk/EventJournal.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

namespace {
// The record in memory is the engine's run's: the next engine starts with none (the file keeps
// its lines).
HS_CLEAR_AT_STOP([] { EventJournal::Shared().Clear(); });
}  // namespace

nlohmann::json JournalEntry::Param(const std::string& paramName) const {
    for (const auto& p : params)
        if (p.name == paramName) return p.value;
    return nullptr;
}

EventJournal& EventJournal::Shared() {
    static EventJournal journal;
    return journal;
}

EventJournal::~EventJournal() {
    if (_file) std::fclose(_file);
}

std::string EventJournal::Line(const JournalEntry& entry) {
    // The ordered object keeps parameters in the order they were sent. A repeated name keeps its
    // first position but takes the last value, whereas Param returns the first.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : entry.params) params[p.name] = p.value;
    nlohmann::ordered_json line;
    line["service"] = entry.service;
    line["event"] = entry.name;
    line["params"] = std::move(params);
    return line.dump();
}

void EventJournal::Append(const std::string& service, const std::string& name, const EventParams& params) {
    JournalEntry entry{service, name, params};
    // Built before the entry is moved into the list, and outside the lock.
    std::string line = Line(entry);
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(entry));
    WriteLine(line);
}

// The caller must hold _mutex.
void EventJournal::WriteLine(const std::string& line) {
    const std::string& dir = engine::Application::persistentDataPath();
    if (dir.empty()) return;
    std::string path = dir + "/" + FileName;
    // Reopens only when the data folder changes. The path is remembered even if opening fails, so
    // the warning comes once per path and later lines stay in memory only.
    if (path != _filePath) {
        if (_file) std::fclose(_file);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        _file = std::fopen(path.c_str(), "a");
        _filePath = path;
        if (!_file) engine::Log::Warning("Event journal: cannot open " + path);
    }
    if (!_file) return;
    std::fputs(line.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}

std::vector<JournalEntry> EventJournal::Entries(const std::string& service) const {
    std::lock_guard lock(_mutex);
    if (service.empty()) return _entries;
    std::vector<JournalEntry> out;
    for (const auto& e : _entries)
        if (e.service == service) out.push_back(e);
    return out;
}

std::vector<std::string> EventJournal::Names(const std::string& service) const {
    std::vector<std::string> out;
    // Entries takes the lock; taking it here as well would lock a non-recursive mutex twice.
    for (const auto& e : Entries(service)) out.push_back(e.name);
    return out;
}

void EventJournal::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace platform
