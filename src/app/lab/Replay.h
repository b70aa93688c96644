#pragma once
// A recorded game: what the game needs to be played again exactly (program version, seed, the
// settings that change play, level and mode) and the player's input, frame by frame from the
// first frame of play: the stick as a program held it, calls for help, pointer events and keys.
// Stored as compact JSON with a checksum; reading refuses another version's file or a damaged
// one with a ReplayError naming the reason.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace app::lab {

class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayFrame {
    bool held = false;     // a program held the stick this frame
    glm::vec2 stick{0.0f}; // its value while held
    bool help = false;     // the call-for-help button was pressed by the program
    std::vector<engine::PointerEvent> pointers;
    std::vector<std::pair<engine::Key, bool>> keys;  // presses (true) and releases
};

struct Replay {
    std::string version;
    std::uint64_t seed = 0;
    std::string mode;  // "hide" or "seek"
    int level = 1;
    double frameSeconds = 1.0 / 60.0;
    std::string digest;  // of the recorded game, 16 hex digits
    std::vector<ReplayFrame> frames;
};

std::string ReplayToText(const Replay& replay);
// `source` names the text in messages; `version` is the version this program accepts.
Replay ReplayFromText(const std::string& text, const std::string& source, const std::string& version);

void WriteReplay(const Replay& replay, const std::string& path);
Replay ReadReplay(const std::string& path, const std::string& version);

}  // namespace app::lab
