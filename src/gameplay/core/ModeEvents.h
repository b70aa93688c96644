#pragma once
// The mode events for the install-attribution service: the profile's play mode ("Hide" or
// "Seek") followed by what happened ("ModeStarted", "ModeWin", "ModeLose").

#include <string>

namespace Game {

class ModeEvents {
public:
    ModeEvents() = delete;
    // Sends CurrentPlayMode + `what`; returns the event name sent.
    static std::string Report(const std::string& what);
};

}  // namespace Game
