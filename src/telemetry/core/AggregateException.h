#pragma once
// Several failures reported as one (for example every attempt of an operation); the kit's
// error log writes each inner failure on its own line.

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

class AggregateException : public std::runtime_error {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner)
        : std::runtime_error("One or more errors occurred."), InnerExceptions(std::move(inner)) {}
    std::vector<std::exception_ptr> InnerExceptions;
};
