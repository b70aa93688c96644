#include "services_kit/QuorrixClient.h"

#include <future>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/os/OsServices.h"
#include "services_kit/ConnectionHandler.h"
#include "services_kit/GameUtils.h"
#include "services_kit/NotificationHandler.h"
#include "services_kit/QuorrixServerConfig.h"

namespace {

// Network work in flight; each future is read on the main thread once it is ready.
struct Pending {
    // valid() doubles as the in-flight flag for both futures: it turns true when work is started
    // and false once get() has taken the result.
    std::future<bool> connection;
    std::future<QuorrixNet::Answer> request;
};

Pending& P() {
    static Pending pending;
    return pending;
}

// Polls without blocking. A deferred future never reports ready from wait_for, so it has to count
// as ready here; the following get() then runs it on the calling thread.
template <class T>
bool Ready(const std::future<T>& f) {
    if (!f.valid()) return false;
    const std::future_status status = f.wait_for(std::chrono::seconds(0));
    return status == std::future_status::ready || status == std::future_status::deferred;
}

// Work in flight, the answers and their listeners belong to a run: the next engine starts
// without them.
HS_CLEAR_AT_STOP([] {
    QuorrixClient::Shutdown();
    QuorrixClient::OnAdLoaded.Clear();
    QuorrixClient::currentRequest = {};
});

}  // namespace

void QuorrixClient::Initialize() {
    _settings = GameUtils::LoadSDKSettings();
    _versionCode = platform::OsServices::VersionCode();
    if (P().connection.valid()) return;  // a start is already under way
    // The connectivity test blocks for up to four seconds: a worker waits for it. The check
    // site is chosen here, so the worker reads no settings.
    const std::string site = ConnectionHandler::ProbeUrlFor(platform::OsServices::SystemLanguage());
    if (site.empty()) {
        // With no check site the result is a plain false, yet it still travels through Update like
        // a real test, so the prompt and the reminder follow the same path.
        P().connection = std::async(std::launch::deferred, [] { return false; });
        return;
    }
    P().connection = std::async(std::launch::async, [site] {
        return ConnectionHandler::CheckForInternetConnection(static_cast<int>(kConnectionCheckTimeout.count()), site);
    });
}

void QuorrixClient::OnConnectionChecked(bool online) {
    if (online) {
        GetAppConfig();
    } else if (_settings.isInternetConnectionRequired) {
        GameUtils::ShowDialog(PopupController::PopupType::CONNECTION_REQUIRED);
    }
    // Runs online or offline, since the reminder needs no network.
    NotificationHandler::NotificationInitialize();
}

void QuorrixClient::GetAppConfig() {
    if (P().request.valid()) return;  // the answer to the last request is still to come
    currentRequest.package_name = platform::OsServices::PackageId();
    currentRequest.platform_name = _platform;
    const std::string url = QuorrixServerConfig::BASE_PATH() + std::string(QuorrixServerConfig::GAME_ADS_CONFIG_PATH);
    // The init-captures are evaluated here on the calling thread, so later changes to
    // currentRequest or requestTimeout do not touch a request already sent.
    P().request = std::async(std::launch::async, [url, body = currentRequest.ToJson(), timeout = requestTimeout] {
        return QuorrixNet::Send("POST", url, body, timeout);
    });
}

void QuorrixClient::OnServerAnswered(const QuorrixNet::Answer& answer) {
    if (answer.ok()) {
        try {
            // Parsed into a local first: if FromJson throws, the previous currentResponse stays as
            // it was.
            GameAdResponse response = GameAdResponse::FromJson(answer.body);
            LogMessage("Success", response.ToJson().dump(4));
            // Stored before the event is raised, so listeners that call IsUpToDate see the new
            // answer. The log line above has to come before this move.
            currentResponse = std::move(response);
            OnAdLoaded.Invoke();
            return;
        } catch (const std::exception& e) {
            OnAdLoaded.Invoke();
            LogMessage("Error", std::string("unreadable answer: ") + e.what());
            return;
        }
    }
    OnAdLoaded.Invoke();
    LogMessage("Error", answer.error.empty() ? "no answer" : answer.error);
}

void QuorrixClient::Update() {
    Pending& p = P();
    // get() empties the future before the handler runs, so the handler may start new work. A
    // request begun here is polled by the next line in the same call and normally finishes in a
    // later frame.
    if (Ready(p.connection)) OnConnectionChecked(p.connection.get());
    if (Ready(p.request)) OnServerAnswered(p.request.get());
}

bool QuorrixClient::IsBusy() { return P().connection.valid() || P().request.valid(); }

void QuorrixClient::Shutdown() {
    Pending& p = P();
    // The flag goes up before the waits so that they end early, and comes down only after both
    // workers have finished; lowering it sooner could let one run on to its full time-out.
    QuorrixNet::Cancel = true;  // a silent server must not hold the quit
    if (p.connection.valid()) p.connection.wait();
    if (p.request.valid()) p.request.wait();
    QuorrixNet::Cancel = false;
    p = Pending{};
    currentResponse.reset();
    _versionCode = 0;
}

bool QuorrixClient::IsUpToDate() {
    if (!currentResponse || currentResponse->code != BaseResponse::SUCCESS_CODE) return true;
    // With 12 in the store, both 11 and 13 installed give false. An answer with code 500 never
    // gets here and counts as up to date.
    return currentResponse->data.version_code == versionCode();
}

int QuorrixClient::versionCode() {
    // Zero means not read yet, so the platform is asked again until it gives another value.
    if (_versionCode == 0) _versionCode = platform::OsServices::VersionCode();
    return _versionCode;
}

void QuorrixClient::LogMessage(const std::string& title, const std::string& message) {
    const std::string line = title + ": " + message;
    if (title == "Error") {
        engine::Log::Warning(line);
    } else {
        engine::Log::Info(line);
    }
}
