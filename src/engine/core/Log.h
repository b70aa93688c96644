#pragma once
// The engine's log: thread-safe, written to stderr, to a rotating file in the data directory
// and to any sink added (the in-game console, tests). The file and the sinks get lines as
// given; on stderr the colour tags some lines carry ("<color=#rrggbb>") become ANSI colours
// when it is a terminal and are removed otherwise.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : std::uint8_t { Info, Warning, Error, Exception };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& e, std::string_view context = {});
    static void Exception(std::exception_ptr e, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message);

    // Sinks are called under the log's lock, on the thread that logged.
    static std::uint64_t AddSink(Sink sink);
    static void RemoveSink(std::uint64_t id);

    // Starts writing to `<dir>/log.txt`, rotated to log.1.txt .. log.3.txt past `maxBytes`.
    static void OpenFile(const std::string& dir, std::size_t maxBytes = 1 << 20);
    static void CloseFile();
    // Lowest level written to stderr (tests keep stderr quiet); sinks and the file get all.
    static void SetStderrLevel(LogLevel level);
    // Writes the stderr lines to `fd` instead of the process's stderr (-1: back to stderr).
    // The log console uses it while it captures what else the process writes to stderr.
    static void SetStderrTarget(int fd);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
