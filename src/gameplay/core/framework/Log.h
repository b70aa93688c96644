#pragma once
// The game's log lines, written to the engine's log.

#include <exception>
#include <string_view>

namespace Game {

class Log {
public:
    static void Info(std::string_view message);
    static void Exception(const std::exception& exception);
};

}  // namespace Game
