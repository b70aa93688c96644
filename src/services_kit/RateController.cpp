/*
 * Ties the row of stars to one handler: Start subscribes it to each star's click, a click relights
 * the row through SetEnable, and Rate counts the lit stars to choose between a dialog and the
 * store page. The lit flags on the stars are the only record of the score, so no separate number
 * has to be kept in step.
 */
#include "services_kit/RateController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/os/OsServices.h"
#include "services_kit/GameUtils.h"
#include "services_kit/RateItemHandler.h"

void RateController::Start() {
    for (const auto& item : m_RateItems)
        if (item) item->OnRateClick += engine::Delegate<void(int)>(this, &RateController::OnRateItemClick);
    _subscribed = true;
}

void RateController::OnDestroy() {
    // Without a completed Start nothing was subscribed, so there is nothing to take off.
    if (!_subscribed) return;
    for (const auto& item : m_RateItems)
        if (item) item->OnRateClick -= engine::Delegate<void(int)>(this, &RateController::OnRateItemClick);
    _subscribed = false;
}

void RateController::OnRateItemClick(int index) {
    if (index < 0 || index >= static_cast<int>(m_RateItems.size())) return;
    engine::Log::Info("Click on: " + std::to_string(index));
    const auto at = [this](int i) { return m_RateItems[static_cast<std::size_t>(i)].get(); };
    // Lit stars are always a prefix, so when star i is dim the ones after it are dim already;
    // when it is lit, the ones after it go (a lower rating than before).
    if (at(index) && at(index)->m_IsEnable)
        for (int i = index + 1; i < static_cast<int>(m_RateItems.size()); ++i)
            if (at(i)) at(i)->SetEnable(false);
    // Includes the clicked star itself: with stars 0 to 2 lit, a click on star 1 dims star 2 and
    // leaves 0 and 1 lit, a score of 2.
    for (int i = 0; i <= index; ++i)
        if (at(i)) at(i)->SetEnable(true);
}

int RateController::LitStars() const {
    int lit = 0;
    for (const auto& item : m_RateItems)
        if (item && item->m_IsEnable) ++lit;
    return lit;
}

void RateController::Rate() {
    if (LitStars() < MINIMUM_RATE_SUBMIT) {
        GameUtils::ShowDialog(PopupController::PopupType::SIMPLE);
    } else {
        GameUtils::OpenAppStoreGame(platform::OsServices::PackageId());
    }
    engine::PlayerPrefs::SetInt("RateStatus", 1);
    engine::PlayerPrefs::Save();
    engine::Object::Destroy(popupRoot ? popupRoot.get() : gameObject());
}
