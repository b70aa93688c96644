#pragma once
// Where the game finds its assets and keeps its data.

#include <string>

namespace engine {

class Paths {
public:
    // The assets folder: $HS_ASSETS_DIR, else "assets" beside the program, else the source tree's.
    static const std::string& Assets();
    static void SetAssets(std::string dir);
    static std::string Asset(const std::string& relative) { return Assets() + "/" + relative; }
    // The default data folder: $XDG_DATA_HOME/hideandseek or ~/.local/share/hideandseek.
    static std::string DefaultDataDir();
};

}  // namespace engine
