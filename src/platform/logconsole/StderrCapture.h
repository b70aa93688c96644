#pragma once
// Captures what the process writes to its stderr (libraries, drivers, sanitizers): stderr is
// pointed into a pipe, a reader thread passes every byte on to the real stderr and hands each
// complete line to a handler. The engine's log keeps writing to the real stderr directly, so
// its lines are not captured twice.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class StderrCapture {
public:
    // Called on the reader thread.
    using LineHandler = std::function<void(std::string_view line)>;

    StderrCapture() = default;
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() { Stop(); }

    // False (and nothing changed) when the pipe cannot be made.
    bool Start(LineHandler handler);
    // Puts stderr back and ends the reader; a partial last line is handed over first.
    void Stop();
    bool running() const { return _saved >= 0; }

private:
    void Read();
    LineHandler _handler;
    int _saved = -1;  // the real stderr
    int _read = -1;   // the pipe's reading end
    std::atomic<bool> _stop{false};
    std::thread _reader;
};

}  // namespace platform
