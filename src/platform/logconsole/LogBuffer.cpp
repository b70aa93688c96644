/*
 * Splits log messages into lines and keeps the newest ones under a single mutex. Add stores lines
 * but counts messages, and it bumps the version once per message so that a reader can poll for
 * changes cheaply. Collect copies the wanted lines out, so the reader works on them without the
 * lock.
 */
#include "platform/logconsole/LogBuffer.h"

namespace platform {

LogKind LogBuffer::KindOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info: return LogKind::Info;
        case engine::LogLevel::Warning: return LogKind::Warning;
        case engine::LogLevel::Error:
        case engine::LogLevel::Exception: return LogKind::Error;
    }
    return LogKind::Info;
}

// "a\r\nb\n" becomes "a" with first set and "b" without it; the final newline adds no empty third
// line. An empty message still gives one empty line.
void LogBuffer::Add(LogKind kind, std::string_view message) {
    std::lock_guard lock(_mutex);
    bool first = true;
    while (true) {
        const std::size_t end = message.find('\n');
        std::string_view line = message.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        _lines.push_back({++_seq, kind, first, std::string(line)});
        if (_lines.size() > _capacity) _lines.pop_front();
        first = false;
        if (end == std::string_view::npos || end + 1 == message.size()) break;
        message.remove_prefix(end + 1);
    }
    ++_counts[static_cast<std::size_t>(kind)];
    if (kind == LogKind::Error) ++_errorsSeen;
    ++_version;
}

void LogBuffer::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
    // _seq and _errorsSeen carry on, so numbers a reader remembered from before the clear stay
    // comparable.
    _counts = {};
    ++_version;
}

std::uint64_t LogBuffer::version() const {
    std::lock_guard lock(_mutex);
    return _version;
}

std::array<int, kLogKinds> LogBuffer::Counts() const {
    std::lock_guard lock(_mutex);
    return _counts;
}

std::uint64_t LogBuffer::errorsSeen() const {
    std::lock_guard lock(_mutex);
    return _errorsSeen;
}

void LogBuffer::Collect(unsigned mask, std::vector<LogLine>& out) const {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (const LogLine& line : _lines) {
        if (!(mask & (1u << static_cast<unsigned>(line.kind)))) continue;
        if (n < out.size()) {
            out[n] = line;  // reuses the string's storage
        } else {
            out.push_back(line);
        }
        ++n;
    }
    // Cuts off leftovers when the previous result was longer.
    out.resize(n);
}

}  // namespace platform
