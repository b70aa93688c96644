/*
 * Answers questions about the app and device from settings, preferences, the environment and the
 * system, with a fallback where a source gives nothing. Values set through SetInternetReachability
 * and SetUrlOpener live in one static state and are consulted before the defaults. OpenURL checks
 * a link first, then passes it to the replacement opener, the log or a spawned program.
 */
#include "platform/os/OsServices.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"

extern char** environ;

namespace platform {
namespace {

// The flag tells a value that was set from the initial one, and an empty opener means the default
// route.
struct OsState {
    bool reachabilitySet = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<void(const std::string&)> opener;
};

OsState& S() {
    static OsState state;
    return state;
}

// Formats 16 random bytes as a version 4 UUID.
std::string NewIdentifier() {
    std::random_device rd;
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(rd() & 0xff);
    // Keeps the low four bits and forces the high digit to 4: 0xab becomes 0x4b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Forces the top two bits to 10, so the digit here is 8, 9, a or b: 0xff becomes 0xbf.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // variant
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

void SpawnOpener(const std::string& url) {
    // The URL goes to the opener as one argument; no shell ever sees it.
    const std::string command = engine::Settings::GetString("app.urlOpener", "xdg-open");
    // The argument array takes writable pointers, so the link is copied into a local string.
    std::string arg = url;
    char* argv[] = {const_cast<char*>(command.c_str()), arg.data(), nullptr};
    pid_t pid = 0;
    // Looks the command up in PATH. The setting is taken as one program name, so arguments written
    // into it would not be split off.
    if (posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("OpenURL: could not start " + command);
        return;
    }
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

}  // namespace

std::string OsServices::PackageId() {
    return engine::Settings::GetString("app.packageId", "com.hideandseek.game");
}
std::string OsServices::Version() { return engine::Settings::GetString("app.version", "1.0.0"); }
int OsServices::VersionCode() { return engine::Settings::GetInt("app.versionCode", 1); }
std::string OsServices::ProductName() {
    return engine::Settings::GetString("app.productName", "Hide & Seek");
}

std::string OsServices::DeviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model) && !model.empty()) return model;
    // Reached when the product name file is absent or its first line is empty; gives, for example,
    // "Linux x86_64".
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "unknown";
}

std::string OsServices::DeviceIdentifier() {
    std::string id = engine::PlayerPrefs::GetString(DeviceIdentifierKey);
    // An empty stored value counts as none. The new identifier is saved at once so the next run
    // finds the same one.
    if (id.empty()) {
        id = NewIdentifier();
        engine::PlayerPrefs::SetString(DeviceIdentifierKey, id);
        engine::PlayerPrefs::Save();
    }
    return id;
}

std::string OsServices::SystemLanguage() {
    // Tried in order of precedence; the first variable that yields a usable code wins.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string code;
        // Stops at the first non-letter, so "pt_BR.UTF-8" gives "pt". "C.UTF-8" gives the single
        // letter "c", fails the length test below and moves on to the next variable.
        for (const char* p = v; *p && std::isalpha(static_cast<unsigned char>(*p)) && code.size() < 3; ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (code.size() >= 2) return code;
    }
    return "en";
}

NetworkReachability OsServices::InternetReachability() {
    if (S().reachabilitySet) return S().reachability;
    const std::string s = engine::Settings::GetString("app.reachability", "wifi");
    if (s == "none") return NetworkReachability::NotReachable;
    if (s == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    // An unknown setting value also ends up here.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void OsServices::SetInternetReachability(NetworkReachability reachability) {
    S().reachabilitySet = true;
    S().reachability = reachability;
}

bool OsServices::IsOpenableUrl(const std::string& url) {
    // Ten characters are enough, as the longest prefix tested has nine. Only this copy is
    // lowercased, so an upper-case scheme passes and the link itself stays unchanged.
    std::string lower = url.substr(0, 10);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool scheme =
        lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("market://", 0) == 0;
    // Refuses control characters such as newline and tab. Bytes from 0x80 up pass, because they
    // are compared as unsigned.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return scheme && clean && url.size() < 4096;
}

bool OsServices::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("OpenURL refused a link that is not http, https or a store link");
        return false;
    }
    // A replacement opener wins even in a headless run, and it receives only links that passed the
    // check above.
    if (S().opener) {
        S().opener(url);
    } else if (engine::Engine::HasCurrent() && engine::Engine::Current().headless()) {
        engine::Log::Info("OpenURL: " + url);
    } else {
        SpawnOpener(url);
    }
    return true;
}

// Passing an empty function brings back the default route.
void OsServices::SetUrlOpener(std::function<void(const std::string&)> opener) {
    S().opener = std::move(opener);
}

}  // namespace platform
