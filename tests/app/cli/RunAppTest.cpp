// The program's run as a whole, called in this process: what it leaves behind when it fails.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace {

// Sets an environment variable for the scope, then puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    ~EnvScope() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(RunApp, AWindowThatCannotOpenStillClosesThePreferenceStore) {
    const auto dir = std::filesystem::temp_directory_path() / ("runapp-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
    app::Options o;
    o.dataDir = dir.string();
    o.frames = 1;
    {
        // An X display that does not exist: the window cannot open.
        const EnvScope driver("SDL_VIDEODRIVER", "x11");
        const EnvScope display("DISPLAY", ":4093");
        EXPECT_EQ(app::RunApp(o), 1);
    }
    // A store left open would take this change into the program's file on the next save.
    engine::PlayerPrefs::SetString("probe", "after the run");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Open((dir / "prefs.sqlite").string());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("probe"));
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
