#pragma once
// The lines the log console lists: the engine's log and, while captured, the process's own
// stderr, kept in a bounded ring (oldest dropped first). Added from any thread; read on the
// main thread.

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace platform {

// What a line is, for colours and the filter.
enum class LogKind : std::uint8_t { Info = 0, Warning = 1, Error = 2, Stderr = 3 };
inline constexpr int kLogKinds = 4;

struct LogLine {
    std::uint64_t seq = 0;  // increases by one per line ever added
    LogKind kind = LogKind::Info;
    bool first = true;  // the first line of its message (later ones are its continuation)
    std::string text;
};

class LogBuffer {
public:
    explicit LogBuffer(std::size_t capacity = 2000) : _capacity(capacity) {}

    static LogKind KindOf(engine::LogLevel level);
    // One message; a message of several lines becomes several lines of the same kind.
    void Add(LogKind kind, std::string_view message);
    void Clear();

    // Changes with every Add and Clear.
    std::uint64_t version() const;
    // Messages of each kind added since the last Clear (continuation lines not counted).
    std::array<int, kLogKinds> Counts() const;
    // Error messages ever added (Clear keeps it): the console opens itself when it grows.
    std::uint64_t errorsSeen() const;
    // The lines whose kind is in `mask` (bit 1 << kind), oldest first, into `out` (reused).
    void Collect(unsigned mask, std::vector<LogLine>& out) const;

private:
    mutable std::mutex _mutex;
    std::size_t _capacity;
    std::deque<LogLine> _lines;
    std::uint64_t _seq = 0;
    std::uint64_t _version = 0;
    std::uint64_t _errorsSeen = 0;
    std::array<int, kLogKinds> _counts{};
};

}  // namespace platform
