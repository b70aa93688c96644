#include "platform/logconsole/StderrCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"

namespace platform {

bool StderrCapture::Start(LineHandler handler) {
    if (running()) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::fflush(stderr);
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0 || ::dup2(fds[1], STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    ::close(fds[1]);
    _saved = saved;
    _read = fds[0];
    _handler = std::move(handler);
    _stop = false;
    engine::Log::SetStderrTarget(_saved);
    _reader = std::thread([this] { Read(); });
    return true;
}

void StderrCapture::Stop() {
    if (!running()) return;
    std::fflush(stderr);
    engine::Log::SetStderrTarget(-1);
    ::dup2(_saved, STDERR_FILENO);  // also drops the pipe's writing end held at stderr
    // A child that inherited the old stderr may keep the pipe open, so the reader also
    // watches the flag instead of waiting for the end of the stream.
    _stop = true;
    if (_reader.joinable()) _reader.join();
    ::close(_read);
    ::close(_saved);
    _read = _saved = -1;
}

void StderrCapture::Read() {
    std::string pending;
    char buf[4096];
    while (true) {
        pollfd p{_read, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready <= 0) {
            if (_stop) break;
            continue;
        }
        const ssize_t n = ::read(_read, buf, sizeof buf);
        if (n <= 0) break;
        [[maybe_unused]] const ssize_t passed = ::write(_saved, buf, static_cast<std::size_t>(n));
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n', start)) {
            _handler(std::string_view(pending).substr(start, nl - start));
            start = nl + 1;
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) _handler(pending);
}

}  // namespace platform
