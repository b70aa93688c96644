#pragma once
// The running app: frame pacing, its data folder, focus and quitting. Facts about the package
// and the device, reachability and opening links are the platform's (platform/os/OsServices.h).

#include <string>

namespace engine {

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);

    static void Quit();
    static bool isFocused();
    static void SetFocused(bool focused);
};

}  // namespace engine
