#pragma once
// What the game asks of the operating system: the installed package and its version, the
// device (identifier, model, language), network reachability and opening links. On a phone
// these come from the OS; here package facts come from the settings ("app.*") and the device
// facts from the desktop.

#include <functional>
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class OsServices {
public:
    // "app.packageId", "app.version", "app.versionCode", "app.productName".
    static std::string PackageId();
    static std::string Version();
    static int VersionCode();
    static std::string ProductName();
    // The runtime platform's lower-case name ("linux" here, "android" there).
    static std::string PlatformName() { return "linux"; }

    // The machine's product name, or "<system> <architecture>".
    static std::string DeviceModel();
    // A random identifier made on first use and kept in the engine's preference store
    // (DeviceIdentifierKey), so it is stable across runs and reveals nothing about the machine.
    // Main thread only.
    static std::string DeviceIdentifier();
    static constexpr const char* DeviceIdentifierKey = "device_identifier";
    // Two-letter language code of the user's locale ("en", "fa", "zh", ...).
    static std::string SystemLanguage();

    // From "app.reachability" ("none", "carrier", else local network) unless a test set it.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Opens an http(s) or store link with the desktop opener (no shell involved). Other schemes
    // are refused and logged. Returns whether the link was handed on.
    static bool OpenURL(const std::string& url);
    // Replaces the opener (tests; headless runs only log).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static bool IsOpenableUrl(const std::string& url);
};

}  // namespace platform
