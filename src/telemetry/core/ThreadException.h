#pragma once
// Raised when a hand-off between the kit's worker threads and the main thread does not
// complete in time (or cannot be made at all).

#include <stdexcept>
#include <string>

class ThreadException : public std::runtime_error {
public:
    explicit ThreadException(const std::string& message, bool quitting = false)
        : std::runtime_error(message), _quitting(quitting) {}
    // The hand-off was given up because the app is quitting: part of a normal quit, not a fault.
    bool Quitting() const { return _quitting; }

private:
    bool _quitting;
};
