#pragma once
// The privacy policy: shown on every start until the player accepts it; there is no decline.

#include "meta/screens/popups/UIPopupBase.h"

namespace engine {
struct ScreenSite;
}

class UIPolicyPopup : public UIPopupBase {
public:
    static void Build(const engine::ScreenSite& site);
    static constexpr const char* KEY_POLICY_VALID = "BL_PolicyValid";

    void OnStartPopup() override;
    void OnAcceptPolicy();
    void OnTurnOnPopup() override {}
    void OnTurnOffPopup() override {}
};
