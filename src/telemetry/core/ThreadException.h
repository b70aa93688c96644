#pragma once
// Raised when a hand-off between the kit's worker threads and the main thread does not
// complete in time (or cannot be made at all).

#include <stdexcept>
#include <string>

class ThreadException : public std::runtime_error {
public:
    explicit ThreadException(const std::string& message) : std::runtime_error(message) {}
};
