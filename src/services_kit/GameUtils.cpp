/*
 * Opens prompts and the store page, and assembles the settings in layers. LoadSDKSettings starts
 * from the built-in defaults, lays the asset over them and then the saved file, both through
 * Apply, so the later source wins field by field. ShowDialog registers the canvas builder,
 * instantiates it and hands the wanted type to its controller.
 */
#include "services_kit/GameUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "platform/os/OsServices.h"
#include "services_kit/QuorrixPopupCanvas.h"

namespace {

// Overwrites the fields `text` names; a text that is not a JSON object changes nothing.
bool Apply(const std::string& text, const std::string& source, NimbraGameConfig& config) {
    // With {"notificationTitle": "Hi"} only the title changes. Syntax errors and wrong types both
    // end in the catch, which logs the source and returns false.
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // The fields go into a copy first, so a wrong type in the last field cannot leave `config`
        // half updated.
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
    // Registering again does nothing once the name is known, so this can run for each dialog.
    QuorrixPopupCanvas::Register();
    engine::GameObject* canvas = engine::Prefabs::Instantiate(std::string(QuorrixPopupCanvas::kResourceName));
    auto* popup = canvas->GetComponentInChildren<PopupController>(true);
    // The controller's Start runs UpdateUI, which picks the panel by m_Type, so the type has to be
    // set before then.
    if (popup) popup->m_Type = type;
    return popup;
}

void GameUtils::OpenAppStoreGame(const std::string& gameId) { platform::OsServices::OpenURL(StoreUrl(gameId)); }

std::string GameUtils::SavedSettingsPath() { return engine::Application::persistentDataPath() + "/settings.quorrix"; }

NimbraGameConfig GameUtils::LoadSDKSettings() {
    NimbraGameConfig config;
    if (auto asset = engine::Resources::LoadText("NimbraGameConfig")) Apply(*asset, "asset NimbraGameConfig", config);
    const std::string saved = SavedSettingsPath();
    std::error_code ec;
    // The error_code overload returns false when the path cannot be examined, where the other one
    // would throw.
    if (std::filesystem::is_regular_file(saved, ec)) {
        std::ifstream in(saved);
        std::stringstream text;
        text << in.rdbuf();
        Apply(text.str(), saved, config);
    }
    return config;
}
