#pragma once
// The kit's side of the developer server. At start it tests the network, asks the server for
// the app's version on the store and plans the reminder. The network work runs on a worker
// thread; its answers are taken up on the main thread by Update(), so no frame ever waits.

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "services_kit/GameAdResponse.h"
#include "services_kit/NimbraGameConfig.h"
#include "services_kit/QuorrixNet.h"

class QuorrixClient {
public:
    static constexpr std::chrono::milliseconds kConnectionCheckTimeout{4000};
    // How long the version request may take (a setting of the kit; tests shorten it).
    static inline std::chrono::milliseconds requestTimeout{10000};

    static inline BasePost currentRequest;
    // The last answer that arrived (none at start); a failed request leaves it as it was.
    static inline std::optional<GameAdResponse> currentResponse;
    // Raised on the main thread after every answer, success or error.
    static inline engine::Event<> OnAdLoaded;

    // The start: settings, the connectivity test, then (on the main thread, once it has
    // answered) the server query or the internet-required prompt, then the reminder.
    static void Initialize();
    // Sends the request; the answer is stored and announced from Update().
    static void GetAppConfig();
    // True while no answer is stored or the stored one is not a success; otherwise whether the
    // store's version code is the installed one (any difference counts as out of date).
    static bool IsUpToDate();

    static const std::string& platform() { return _platform; }
    static void SetPlatform(std::string platform) { _platform = std::move(platform); }
    // The installed package's version code.
    static int versionCode();

    // "<title>: <message>" to the engine's log (warnings for "Error").
    static void LogMessage(const std::string& title, const std::string& message);

    // Main thread, every frame: takes up finished network work.
    static void Update();
    // True while a connectivity test or a request is in flight.
    static bool IsBusy();
    // Waits for work in flight and forgets it and every answer (quit, a fresh start in tests).
    static void Shutdown();
    static const NimbraGameConfig& settings() { return _settings; }

private:
    static void OnConnectionChecked(bool online);
    static void OnServerAnswered(const QuorrixNet::Answer& answer);

    static inline std::string _platform = "Android";
    static inline int _versionCode = 0;
    static inline NimbraGameConfig _settings;
};
