#pragma once
// Collects what the engine's log writes while it lives (from any thread: the kits log from
// their workers), for tests that assert on log lines:
//
//   testsupport::LogCapture log;                     // or a fixture member
//   ... run the code under test ...
//   EXPECT_TRUE(log.Contains("Change state "));
//   EXPECT_EQ(log.Count("not loaded", engine::LogLevel::Error), 1);
//   EXPECT_TRUE(log.AtLeast(engine::LogLevel::Error).empty());

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    // Every line as "<Level>: <text>".
    std::vector<std::string> Formatted() const {
        std::vector<std::string> out;
        for (const Line& l : Lines()) out.push_back(std::string(engine::Log::LevelName(l.level)) + ": " + l.text);
        return out;
    }
    // The texts of the lines that start with `prefix`.
    std::vector<std::string> StartingWith(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const Line& l : Lines())
            if (std::string_view(l.text).substr(0, prefix.size()) == prefix) out.push_back(l.text);
        return out;
    }
    // The texts of the lines at exactly `level`.
    std::vector<std::string> Of(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& l : Lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    // The texts of the lines at `level` or more severe.
    std::vector<std::string> AtLeast(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& l : Lines())
            if (l.level >= level) out.push_back(l.text);
        return out;
    }
    // Lines containing `part`, of any level or of one level.
    int Count(std::string_view part) const {
        int n = 0;
        for (const Line& l : Lines()) n += l.text.find(part) != std::string::npos;
        return n;
    }
    int Count(std::string_view part, engine::LogLevel level) const {
        int n = 0;
        for (const Line& l : Lines()) n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    std::uint64_t _sink = 0;
};

}  // namespace testsupport
