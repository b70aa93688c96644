/*
 * Shows the policy popup at start while no acceptance is stored; accepting stores 1 and closes it.
 */
#include "meta/popups/UIPolicyPopup.h"

#include "engine/core/PlayerPrefs.h"

void UIPolicyPopup::OnStartPopup() {
    if (engine::PlayerPrefs::GetInt(KEY_POLICY_VALID, 0) == 0) DisplayPopup(true);
}

void UIPolicyPopup::OnAcceptPolicy() {
    engine::PlayerPrefs::SetInt(KEY_POLICY_VALID, 1);
    DisplayPopup(false);
}
