/*
 * Shows the kit's popups, opens store pages and gathers its settings. Settings are built in
 * layers: built-in defaults, then the asset, then the saved file, each overwriting only the fields
 * it contains. A source that cannot be used is logged and skipped, so loading goes on with the
 * values gathered so far.
 */
#include "services_kit/GameUtils.h"

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"
#include "platform/os/OsServices.h"
#include "services_kit/QuorrixPopupCanvas.h"

namespace {

// Three short fields; a file far larger than that is not these settings.
constexpr engine::JsonLimits kSettingsLimits{64u << 10, 8};

// Overwrites the fields `read` gives; a text that is not a JSON object changes nothing.
bool Apply(const std::function<nlohmann::json()>& read, const std::string& source, NimbraGameConfig& config) {
    // The source is read inside the try, so a parse or limit error also ends as a warning and
    // false.
    try {
        const nlohmann::json j = read();
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // Fields go into a copy first: a valid title followed by a numeric notificationDesc throws
        // before config is touched, so neither is applied.
        NimbraGameConfig next = config;
        if (j.contains("notificationTitle")) next.notificationTitle = j.at("notificationTitle").get<std::string>();
        if (j.contains("notificationDesc")) next.notificationDesc = j.at("notificationDesc").get<std::string>();
        if (j.contains("isInternetConnectionRequired"))
            next.isInternetConnectionRequired = j.at("isInternetConnectionRequired").get<bool>();
        config = next;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning("Quorrix settings: " + source + " ignored: " + e.what());
        return false;
    }
}

}  // namespace

PopupController* GameUtils::ShowDialog(PopupController::PopupType type) {
    QuorrixPopupCanvas::Register();
    engine::GameObject* canvas = engine::Prefabs::Instantiate(std::string(QuorrixPopupCanvas::kResourceName));
    auto* popup = canvas->GetComponentInChildren<PopupController>(true);
    // The result is nullptr when the canvas holds no PopupController, so callers must check it.
    if (popup) popup->m_Type = type;
    return popup;
}

void GameUtils::OpenAppStoreGame(const std::string& gameId) { platform::OsServices::OpenURL(StoreUrl(gameId)); }

std::string GameUtils::SavedSettingsPath() { return engine::Application::persistentDataPath() + "/settings.quorrix"; }

NimbraGameConfig GameUtils::LoadSDKSettings() {
    NimbraGameConfig config;
    if (auto asset = engine::Resources::LoadText("NimbraGameConfig"))
        Apply([&] { return engine::ReadJson(*asset, "asset NimbraGameConfig", kSettingsLimits); }, "asset NimbraGameConfig",
              config);
    const std::string saved = SavedSettingsPath();
    // With an error code, exists reports a failed check as false instead of throwing, and the
    // saved file is then skipped.
    std::error_code ec;
    // The reader checks the kind and the size of the file before it reads a byte.
    if (std::filesystem::exists(saved, ec))
        Apply([&] { return engine::ReadJsonFile(saved, kSettingsLimits); }, saved, config);
    return config;
}
