#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
    int vSyncCount = 0;
    std::string dataPath = "hideandseek-data";
    bool reachabilitySet = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<void(const std::string&)> opener;
    bool focused = true;
};

AppState& A() {
    static AppState state;
    return state;
}

void SpawnOpener(const std::string& url) {
    // The URL goes to the opener as one argument; no shell ever sees it.
    const std::string command = Settings::GetString("app.urlOpener", "xdg-open");
    std::string arg = url;
    char* argv[] = {const_cast<char*>(command.c_str()), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: could not start " + command);
        return;
    }
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

}  // namespace

int Application::targetFrameRate() { return Engine::HasCurrent() ? Engine::Current().options().targetFrameRate : 60; }
void Application::SetTargetFrameRate(int fps) {
    if (Engine::HasCurrent()) Engine::Current().SetTargetFrameRate(fps);
}
int Application::vSyncCount() { return A().vSyncCount; }
void Application::SetVSyncCount(int count) { A().vSyncCount = count; }

std::string Application::identifier() { return Settings::GetString("app.packageId", "com.hideandseek.game"); }
std::string Application::version() { return Settings::GetString("app.version", "1.0.0"); }
int Application::versionCode() { return Settings::GetInt("app.versionCode", 1); }
std::string Application::productName() { return Settings::GetString("app.productName", "Hide & Seek"); }

std::string Application::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string code;
        for (const char* p = v; *p && std::isalpha(static_cast<unsigned char>(*p)) && code.size() < 3; ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (code.size() >= 2) return code;
    }
    return "en";
}

const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::SetPersistentDataPath(std::string dir) { A().dataPath = std::move(dir); }

NetworkReachability Application::internetReachability() {
    if (A().reachabilitySet) return A().reachability;
    const std::string s = Settings::GetString("app.reachability", "wifi");
    if (s == "none") return NetworkReachability::NotReachable;
    if (s == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}
void Application::SetInternetReachability(NetworkReachability r) {
    A().reachabilitySet = true;
    A().reachability = r;
}

bool Application::IsOpenableUrl(const std::string& url) {
    std::string lower = url.substr(0, 10);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("market://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return scheme && clean && url.size() < 4096;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL refused a link that is not http, https or a store link");
        return false;
    }
    if (A().opener) {
        A().opener(url);
    } else if (Engine::HasCurrent() && Engine::Current().headless()) {
        Log::Info("OpenURL: " + url);
    } else {
        SpawnOpener(url);
    }
    return true;
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { A().opener = std::move(opener); }

void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

bool Application::isFocused() { return A().focused; }
void Application::SetFocused(bool focused) { A().focused = focused; }

}  // namespace engine
