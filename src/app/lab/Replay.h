#pragma once
// A recorded game: what the game needs to be played again exactly (program version, seed, the
// settings that change play, level and mode), the run's clock (every frame's step from the start
// of the program when it ran on the real clock) and the player's input, frame by frame from the
// frame the game was started on (its mode button pressed): the stick as a program held it, calls
// for help, pointer events, keys and a game controller's stick (absent in older files: no pad). Stored as compact JSON with a checksum; reading refuses
// another version's file, an older format or a damaged file with a ReplayError naming the reason.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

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
    glm::vec2 pad{0.0f};   // a game controller's left stick as the input read it
    std::vector<engine::PointerEvent> pointers;
    std::vector<std::pair<engine::Key, bool>> keys;  // presses (true) and releases
};

struct Replay {
    static constexpr int kFormat = 2;  // the format this program writes and reads ("hideandseek replay 2")

    std::string version;
    std::uint64_t seed = 0;
    std::string mode;  // "hide" or "seek"
    int level = 1;
    // The run's clock: frames of `frameSeconds` (the virtual clock) when `steps` is empty, else
    // the microseconds of every frame of the run up to the game's last (engine::SteppedClock).
    double frameSeconds = 1.0 / 60.0;
    std::vector<std::uint32_t> steps;
    std::uint64_t start = 1;  // the run's frame on which the game was started
    glm::ivec2 screen{540, 960};  // the screen's pixels, which the pointer positions are in
    std::string digest;       // of the recorded game, 16 hex digits
    std::vector<ReplayFrame> frames;  // frames[i] is the run's frame start + i
};

std::string ReplayToText(const Replay& replay);
// `source` names the text in messages; `version` is the version this program accepts.
Replay ReplayFromText(const std::string& text, const std::string& source, const std::string& version);

// Why a replay cannot be written to `path` (checked before the game), or empty.
std::string ReplayTargetProblem(const std::string& path);
// Writes through a temporary file renamed over `path`: a failed write leaves an older replay
// whole. A replay this program would refuse to read is not written. Throws ReplayError.
void WriteReplay(const Replay& replay, const std::string& path);
// Refuses anything but a regular file of plausible size before reading it.
Replay ReadReplay(const std::string& path, const std::string& version);

}  // namespace app::lab
