/*
 * Formats log lines and hands each to stderr, the open log file and the registered sinks, in that
 * order, under one lock. The Info, Warning, Error and Exception calls all end in Write. Settings,
 * file and sinks share one LogState, and Rotate and WriteStderr take no lock themselves, so their
 * caller must hold its mutex.
 */
#include "engine/core/Log.h"

#include "engine/core/LogColorTags.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, Log::Sink>> sinks;
    std::uint64_t nextSink = 1;
    std::ofstream file;
    std::string dir;
    std::size_t maxBytes = 1 << 20;
    std::size_t written = 0;
    LogLevel stderrLevel = LogLevel::Info;
    int stderrFd = -1;  // -1: the process's stderr
};

LogState& State() {
    static LogState* state = new LogState();  // outlives static destructors of other objects
    return *state;
}

// Works from the oldest file down: log.2.txt replaces log.3.txt, log.1.txt becomes log.2.txt, then
// log.txt becomes log.1.txt. The other direction would overwrite files before they had moved. A
// missing file only sets ec, so early rotations do not throw.
void Rotate(LogState& st) {
    namespace fs = std::filesystem;
    st.file.close();
    std::error_code ec;
    const fs::path dir(st.dir);
    for (int i = 3; i >= 1; --i) {
        fs::path from = i == 1 ? dir / "log.txt" : dir / ("log." + std::to_string(i - 1) + ".txt");
        fs::rename(from, dir / ("log." + std::to_string(i) + ".txt"), ec);
    }
    st.file.open(dir / "log.txt", std::ios::trunc);
    st.written = 0;
}

// "[level] message\n" to the stderr target, colour tags converted or removed.
void WriteStderr(LogState& st, LogLevel level, std::string_view message) {
    const int fd = st.stderrFd >= 0 ? st.stderrFd : STDERR_FILENO;
    // Lives outside the if block because message may become a view into it, which must stay valid
    // until writev.
    std::string converted;
    if (LogColorTags::Has(message)) {
        // Asked anew for every tagged line: the descriptor may have been pointed elsewhere since.
        converted = ::isatty(fd) == 1 ? LogColorTags::ToAnsi(message) : LogColorTags::Strip(message);
        message = converted;
    }
    // The longest prefix, "[exception] ", needs 12 characters plus the terminator. A level name
    // over 12 characters would be cut, yet n would still report the full length.
    char prefix[16];
    const int n = std::snprintf(prefix, sizeof prefix, "[%s] ", Log::LevelName(level));
    iovec parts[3] = {{prefix, static_cast<std::size_t>(n)},
                      {const_cast<char*>(message.data()), message.size()},
                      {const_cast<char*>("\n"), 1}};
    std::fflush(stderr);  // keeps order with anything written through stdio
    [[maybe_unused]] const ssize_t written = ::writev(fd, parts, 3);
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    if (level >= st.stderrLevel) WriteStderr(st, level, message);
    if (st.file.is_open()) {
        st.file << '[' << LevelName(level) << "] " << message << '\n';
        st.file.flush();
        // A flat 12 covers prefix and newline, which take 8 bytes for info and 13 for exception,
        // so the count is approximate.
        st.written += message.size() + 12;
        if (st.written > st.maxBytes) Rotate(st);
    }
    // The mutex is not recursive, so a sink must not log, or add or remove sinks, from inside its
    // call.
    for (auto& [id, sink] : st.sinks) sink(level, message);
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Exception(const std::exception& e, std::string_view context) {
    std::string line;
    if (!context.empty()) line.append(context).append(": ");
    line.append(e.what());
    Write(LogLevel::Exception, line);
}

void Log::Exception(std::exception_ptr e, std::string_view context) {
    try {
        // Rethrowing recovers the stored exception's type for the handlers below; e must not be
        // null.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex, context);
    } catch (...) {
        std::string line(context);
        line.append(line.empty() ? "unknown exception" : ": unknown exception");
        Write(LogLevel::Exception, line);
    }
}

std::uint64_t Log::AddSink(Sink sink) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    st.sinks.emplace_back(st.nextSink, std::move(sink));
    return st.nextSink++;
}

void Log::RemoveSink(std::uint64_t id) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    // The lock waits out a Write in progress on another thread, so the sink is not called after
    // this returns.
    std::erase_if(st.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::OpenFile(const std::string& dir, std::size_t maxBytes) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    st.dir = dir;
    st.maxBytes = maxBytes;
    // Opening a stream that already has a file fails, so an earlier one is closed first.
    st.file.close();
    st.file.open(std::filesystem::path(dir) / "log.txt", std::ios::app);
    // The file is appended to, so bytes from earlier runs count towards the limit.
    st.written = st.file.is_open() ? static_cast<std::size_t>(std::filesystem::file_size(
                                         std::filesystem::path(dir) / "log.txt", ec))
                                   : 0;
}

void Log::CloseFile() {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    st.file.close();
}

void Log::SetStderrTarget(int fd) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    // The descriptor is only borrowed: nothing here closes it, so it must stay open while it is
    // the target.
    st.stderrFd = fd;
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    st.stderrLevel = level;
}

}  // namespace engine
