/*
 * Shows the player's current hider or seeker model on the home screen. Start dresses both views
 * from the profile and shows the hider. After that, skin events redress the matching view, while
 * the shop's tab event chooses which of the two is active.
 */
#include "meta/home/PlayerHomeController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "meta/UserData.h"
#include "meta/home/PlayerHomeUnitView.h"
#include "meta/shop/ShopController.h"

void PlayerHomeController::Awake() {
    ShopController::OnChangeTabView += engine::Delegate<void(SkinType)>(this, &PlayerHomeController::OnChangeShopTabView);
    UserData::OnUserSkinHideChange += engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnHideSkinChange);
    UserData::OnUserSkinSeekChange += engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnSeekSkinChange);
    _subscribed = true;
}

void PlayerHomeController::OnDestroy() {
    if (!_subscribed) return;
    ShopController::OnChangeTabView -= engine::Delegate<void(SkinType)>(this, &PlayerHomeController::OnChangeShopTabView);
    UserData::OnUserSkinHideChange -= engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnHideSkinChange);
    UserData::OnUserSkinSeekChange -= engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnSeekSkinChange);
    _subscribed = false;
}

// Calls Show directly instead of the change handlers, so the blast effect does not play on
// opening.
void PlayerHomeController::Start() {
    Show(m_unitHideView, SkinType::Hide, UserData::CurrentHideSkin());
    Show(m_unitSeekView, SkinType::Seek, UserData::CurrentSeekSkin());
    SetCurrentTypeView(m_unitHideView);
    // SetCurrentTypeView switches off only the view it replaces, and the seeker view has not been
    // current yet, so it is hidden here.
    if (m_unitSeekView) m_unitSeekView->gameObject()->SetActive(false);
}

void PlayerHomeController::Show(PlayerHomeUnitView* view, SkinType type, const std::string& skinID) {
    ShopController* shop = ShopController::Instance();
    if (!view || !shop) return;
    if (auto item = shop->GetSkinOrFirst(type, skinID)) view->SetSkinView(*item);
}

void PlayerHomeController::SetCurrentTypeView(PlayerHomeUnitView* view) {
    // Choosing the view already shown leaves it active. A null view hides the previous one and
    // shows nothing.
    if (m_currentTypeView && m_currentTypeView != view) m_currentTypeView->gameObject()->SetActive(false);
    m_currentTypeView = view;
    if (view) view->gameObject()->SetActive(true);
}

// Redresses the hider view even while it is hidden, without switching to it, so the new skin is in
// place when its tab is opened.
void PlayerHomeController::OnHideSkinChange(const std::string& skinID) {
    Show(m_unitHideView, SkinType::Hide, skinID);
    if (blastFX) blastFX->Play();
}

void PlayerHomeController::OnSeekSkinChange(const std::string& skinID) {
    Show(m_unitSeekView, SkinType::Seek, skinID);
    if (blastFX) blastFX->Play();
}

void PlayerHomeController::OnChangeShopTabView(SkinType skinType) {
    SetCurrentTypeView(skinType == SkinType::Seek ? m_unitSeekView : m_unitHideView);
}
