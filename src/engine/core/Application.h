#pragma once
// Facts about the running app and the few things it can ask of the platform.

#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);

    // From the settings ("app.packageId", "app.version", "app.versionCode", "app.productName").
    static std::string identifier();
    static std::string version();
    static int versionCode();
    static std::string productName();
    static std::string platform() { return "linux"; }
    // Two-letter language code of the user's locale ("en", "fa", "zh", ...).
    static std::string systemLanguage();
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);  // "app.reachability" or a test

    // Opens an http(s) or store link with the desktop opener (no shell involved). Other schemes
    // are refused and logged. Returns whether the link was handed on.
    static bool OpenURL(const std::string& url);
    // Replaces the opener (tests; headless runs only log).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static bool IsOpenableUrl(const std::string& url);

    static void Quit();
    static bool isFocused();
    static void SetFocused(bool focused);
};

}  // namespace engine
