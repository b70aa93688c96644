#pragma once
// Random player-style nicknames for the AI characters of a game and for anyone else who needs
// a believable stranger's name.

#include <array>
#include <string>
#include <vector>

class NameUltility {
public:
    NameUltility() = delete;

    static constexpr int kNameCount = 29;
    static const std::array<const char*, kNameCount> Names;

    // Six distinct names in the order they were drawn (engine random, so --seed replays them).
    static std::vector<std::string> Get6RandomNames();
};
