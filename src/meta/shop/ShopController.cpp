/*
 * Keeps the skin catalogue by type, feeds it to the two shop pages and hands out or equips skins
 * for the rest of the game. Awake loads the catalogue and listens for changes of the worn skin;
 * Start then fills the pages from it. Ownership and the worn skins live in UserData, so lookups
 * here ask it each time instead of keeping a copy.
 */
#include "meta/shop/ShopController.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "meta/UserData.h"
#include "meta/pageview/PageViewController.h"
#include "meta/shop/SkinPageController.h"
#include "meta/shop/SkinViewItem.h"

void ShopController::Awake() {
    // The first instance wins. A second one returns before subscribing, so _subscribed stays false
    // and OnDestroy has nothing to undo for it.
    if (s_instance && s_instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
    if (!m_skinData) m_skinData = SkinData::Load();
    m_skinDictionary = m_skinData->CloneSkinWithType();
    UserData::OnUserSkinHideChange += engine::Delegate<void(const std::string&)>(this, &ShopController::OnHideSkinChange);
    UserData::OnUserSkinSeekChange += engine::Delegate<void(const std::string&)>(this, &ShopController::OnSeekSkinChange);
    _subscribed = true;
}

void ShopController::Start() {
    // A duplicate's Start may still run before its destruction takes effect, so it is stopped here
    // too.
    if (s_instance.get() != this) return;
    // Both starting skins are marked owned before the pages are filled, and GetAvailableSkin
    // therefore does not offer them as prizes.
    UserData::SetOwnedSkin("Seek_Skin0");
    UserData::SetOwnedSkin("Hide_Skin0");
    if (hideSkinPage) hideSkinPage->InitializeShop(m_skinDictionary[SkinType::Hide], SkinType::Hide);
    if (seekSkinPage) seekSkinPage->InitializeShop(m_skinDictionary[SkinType::Seek], SkinType::Seek);
}

void ShopController::OnDestroy() {
    if (_subscribed) {
        UserData::OnUserSkinHideChange -= engine::Delegate<void(const std::string&)>(this, &ShopController::OnHideSkinChange);
        UserData::OnUserSkinSeekChange -= engine::Delegate<void(const std::string&)>(this, &ShopController::OnSeekSkinChange);
        _subscribed = false;
    }
    // Only the current instance clears the pointer; a destroyed duplicate must not wipe out the
    // real one.
    if (s_instance.get() == this) s_instance.Reset();
}

std::shared_ptr<SkinItem> ShopController::GetSkinWithTypeAndID(SkinType skinType, const std::string& skinID) const {
    auto it = m_skinDictionary.find(skinType);
    if (it == m_skinDictionary.end()) return nullptr;
    for (const auto& item : it->second)
        if (item->SkinID == skinID) return item;
    return nullptr;
}

std::shared_ptr<SkinItem> ShopController::GetSkinOrFirst(SkinType skinType, const std::string& skinID) const {
    if (auto item = GetSkinWithTypeAndID(skinType, skinID)) return item;
    auto it = m_skinDictionary.find(skinType);
    if (it == m_skinDictionary.end() || it->second.empty()) return nullptr;
    static std::set<std::string> logged;
    // insert reports false for an ID seen before, so a missing skin asked for repeatedly is logged
    // once.
    if (logged.insert(skinID).second)
        engine::Log::Warning("Skin \"" + skinID + "\" is not in the catalogue; showing \"" + it->second.front()->SkinID +
                             "\" instead");
    return it->second.front();
}

void ShopController::ChangeTabView(SkinPageController* page) {
    if (!page || page == m_currentViewPage) return;
    m_currentViewPage = page;
    PageViewController* view = page->m_pageViewController ? page->m_pageViewController : page->GetComponent<PageViewController>();
    engine::Transform* rect = view && view->m_mainRect ? view->m_mainRect->transform() : page->transform();
    // The last sibling is drawn in front, so moving the page's parent there brings its tab
    // forward.
    if (engine::Transform* parent = rect->parent()) parent->SetAsLastSibling();
    OnChangeTabView.Invoke(page->SkinType);
}

// Goes through all Hide skins before any Seek skin, in catalogue order. Null means that everything
// is owned.
std::shared_ptr<SkinItem> ShopController::GetAvailableSkin() const {
    for (SkinType type : {SkinType::Hide, SkinType::Seek}) {
        auto it = m_skinDictionary.find(type);
        if (it == m_skinDictionary.end()) continue;
        for (const auto& item : it->second)
            if (!UserData::HasOwnSkin(item->SkinID)) return item;
    }
    return nullptr;
}

void ShopController::SetOwnedSkin(const std::shared_ptr<SkinItem>& item) {
    if (!item) return;
    UserData::SetOwnedSkin(item->SkinID);
    // Gaining a skin also puts it on, in the slot of its type.
    SkinPageController* page = item->Type == SkinType::Seek ? seekSkinPage : hideSkinPage;
    if (item->Type == SkinType::Seek)
        UserData::SetCurrentSeekSkin(item->SkinID);
    else
        UserData::SetCurrentHideSkin(item->SkinID);
    // Comes last, so that the page is refreshed after both the ownership and the worn skin have
    // changed.
    if (page) page->UpdateItemHud();
}

void ShopController::OnHideSkinChange(const std::string& skinID) { OnSkinChange(hideSkinPage, skinID); }
void ShopController::OnSeekSkinChange(const std::string& skinID) { OnSkinChange(seekSkinPage, skinID); }

void ShopController::OnSkinChange(SkinPageController* page, const std::string& skinID) {
    if (!page) return;
    // The old view is refreshed before the pointer moves on; afterwards nothing here would
    // remember which one it was.
    if (page->LastSelectedSkinView) page->LastSelectedSkinView->UpdateItemHUD();
    page->LastSelectedSkinView = page->GetSkinViewByID(skinID);
}
