#pragma once
// Shared operations of the kit: showing a prompt, opening the store page, loading the settings.

#include <string>

#include "services_kit/NimbraGameConfig.h"
#include "services_kit/PopupController.h"

class GameUtils {
public:
    // Builds the popup canvas ("UIs/UICanvas") and shows the panel of `type`.
    static PopupController* ShowDialog(PopupController::PopupType type);
    // The store page "market://details?id=" + gameId.
    static void OpenAppStoreGame(const std::string& gameId);
    static std::string StoreUrl(const std::string& gameId) { return "market://details?id=" + gameId; }
    // The saved settings file when there is a readable one, else the "NimbraGameConfig" asset,
    // else the built-in defaults. Fields missing from a file keep the asset's values.
    static NimbraGameConfig LoadSDKSettings();
    static std::string SavedSettingsPath();
};
