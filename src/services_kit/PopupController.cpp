/*
 * Shows the panel chosen by m_Type and carries out the popup's buttons. UpdateUI runs from Start;
 * code that changes m_Type later has to call it again, since nothing watches the field. Closing
 * destroys the whole canvas instead of hiding it, so a further prompt needs a new one.
 */
#include "services_kit/PopupController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "platform/os/OsServices.h"
#include "services_kit/GameUtils.h"
#include "services_kit/NimbraPopup.h"

std::string_view PopupTypeName(QuorrixPopupType type) {
    switch (type) {
        case QuorrixPopupType::SIMPLE: return "SIMPLE";
        case QuorrixPopupType::LACK_OF_RESOURCE: return "LACK_OF_RESOURCE";
        case QuorrixPopupType::PROGRESS: return "PROGRESS";
        case QuorrixPopupType::CONFIRM_PURCHASED: return "CONFIRM_PURCHASED";
        case QuorrixPopupType::BONUS: return "BONUS";
        case QuorrixPopupType::REWARD: return "REWARD";
        case QuorrixPopupType::RATE: return "RATE";
        case QuorrixPopupType::UPDATE: return "UPDATE";
        case QuorrixPopupType::CONNECTION_REQUIRED: return "CONNECTION_REQUIRED";
    }
    // Reached only by a value outside the enum, for example one cast from an unknown number.
    return "?";
}

// Goes through the whole list so that panels of other types are switched off as well. Null entries
// are skipped, and if two panels share the type both become active and the last one decides the
// close button.
void PopupController::UpdateUI() {
    NimbraPopup* shown = nullptr;
    for (const auto& pop : m_Pops) {
        if (!pop) continue;
        const bool match = pop->type == m_Type;
        pop->gameObject()->SetActive(match);
        if (match) shown = pop.get();
    }
    if (!shown) engine::Log::Warning("Popup: no panel for " + std::string(PopupTypeName(m_Type)));
    // Without a matching panel the close button is hidden too. A BONUS type on a canvas that has
    // no such panel leaves just the warning in the log.
    if (m_ButtonClose) m_ButtonClose->gameObject()->SetActive(shown && shown->isCloseable);
}

// Looks the panel up from m_Type afresh, so it can differ from what is on screen until UpdateUI
// has run.
NimbraPopup* PopupController::ShownPanel() const {
    for (const auto& pop : m_Pops)
        if (pop && pop->type == m_Type) return pop.get();
    return nullptr;
}

void PopupController::OnClose() { engine::Object::Destroy(root ? root.get() : gameObject()); }

void PopupController::CloseApplication() { engine::Application::Quit(); }

void PopupController::ResetScene() {
    // The popup outlives scene loads, so it goes by itself before the scene comes back.
    OnClose();
    // With no active scene there is nothing to reload and the call only closes the popup.
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name());
}

// Opens the installed package's own page; the popup stays up.
void PopupController::UpdateClick() { GameUtils::OpenAppStoreGame(platform::OsServices::PackageId()); }
