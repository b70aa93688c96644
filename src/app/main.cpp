// hideandseek: the game's program.

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

// A UsageError ends with the message and the usage text on stderr and exit code 2; asking for help
// prints to stdout and returns 0 without starting the game.
int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "hideandseek: %s\n%s", e.what(), app::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    return app::RunApp(options);
}
