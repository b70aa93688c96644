/*
 * Runs the skin shop: it holds the catalogue by family, shows one of two pages at a time and keeps
 * the home button's portrait up to date. Awake claims the single instance, loads the catalogue and
 * subscribes to skin changes; Start then grants the starter skins and fills the pages. Later
 * changes of the worn skin come back as UserData events and refresh the portrait and the tile that
 * was selected before. Build creates the objects in code and leaves the panel hidden until
 * OpenShop.
 */
#include "meta/screens/shop/ShopController.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprites.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"
#include "meta/SkinIcons.h"
#include "meta/UserData.h"
#include "meta/screens/pageview/PageIndicatorUI.h"
#include "meta/screens/pageview/PageViewController.h"
#include "meta/screens/shop/SkinPageController.h"
#include "meta/screens/shop/SkinViewItem.h"

namespace {
// Skins missing from the catalogue, each warned about once in a run.
std::set<std::string>& MissingSkinsLogged() {
    // Created on first use, so it exists no matter which static code runs first.
    static std::set<std::string> logged;
    return logged;
}

// The tab event and the warnings belong to a run: the next engine starts without them (the
// instance is a weak reference, empty once its object is gone).
HS_CLEAR_AT_STOP([] {
    ShopController::OnChangeTabView.Clear();
    MissingSkinsLogged().clear();
});
}  // namespace

void ShopController::Awake() {
    // Only a live other instance makes this one a duplicate; once the old object is gone the
    // reference is empty and the new controller takes over. The return comes before the
    // subscriptions, so a duplicate never listens.
    if (s_instance && s_instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
    // A catalogue assigned beforehand is kept; otherwise it is loaded here.
    if (!m_skinData) m_skinData = SkinData::Load();
    m_skinDictionary = m_skinData->CloneSkinWithType();
    UserData::OnUserSkinHideChange += engine::Delegate<void(const std::string&)>(this, &ShopController::OnHideSkinChange);
    UserData::OnUserSkinSeekChange += engine::Delegate<void(const std::string&)>(this, &ShopController::OnSeekSkinChange);
    // Remembers that this object did subscribe, so OnDestroy removes handlers only where Awake
    // added them.
    _subscribed = true;
}

void ShopController::Start() {
    // A duplicate that Awake gave up for destruction must not grant skins or fill pages.
    if (s_instance.get() != this) return;
    // The starter skins are granted before the pages are filled and the portrait is picked, so
    // both already find them owned.
    UserData::SetOwnedSkin("Seek_Skin0");
    UserData::SetOwnedSkin("Hide_Skin0");
    if (hideSkinPage) hideSkinPage->InitializeShop(m_skinDictionary[SkinType::Hide], SkinType::Hide);
    if (seekSkinPage) seekSkinPage->InitializeShop(m_skinDictionary[SkinType::Seek], SkinType::Seek);
    // Selecting the page here colours the tabs and brings the hiders to the front before the shop
    // is first opened.
    if (hideSkinPage) ChangeTabView(hideSkinPage);
    RefreshShopIcon();
}

void ShopController::OnDestroy() {
    if (_subscribed) {
        UserData::OnUserSkinHideChange -= engine::Delegate<void(const std::string&)>(this, &ShopController::OnHideSkinChange);
        UserData::OnUserSkinSeekChange -= engine::Delegate<void(const std::string&)>(this, &ShopController::OnSeekSkinChange);
        _subscribed = false;
    }
    // A duplicate being destroyed must not clear the reference to the real instance.
    if (s_instance.get() == this) s_instance.Reset();
}

// Searches the family in catalogue order and returns null for an unknown family or ID;
// GetSkinOrFirst builds its fallback on that.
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
    // insert reports true only the first time an ID is added, so repeated lookups of one missing
    // skin log a single warning. The set is keyed by ID alone, not by family.
    if (MissingSkinsLogged().insert(skinID).second)
        engine::Log::Warning("Skin \"" + skinID + "\" is not in the catalogue; showing \"" + it->second.front()->SkinID +
                             "\" instead");
    return it->second.front();
}

void ShopController::ChangeTabView(SkinPageController* page) {
    // Choosing the page already in front does nothing, so listeners hear of real changes only. A
    // null page is ignored, which lets callers pass a page that was never set.
    if (!page || page == m_currentViewPage) return;
    m_currentViewPage = page;
    if (hideTab) hideTab->SetColor(page == hideSkinPage ? MetaStyle::Hide : MetaStyle::PaperDim);
    if (seekTab) seekTab->SetColor(page == seekSkinPage ? MetaStyle::Seek : MetaStyle::PaperDim);
    PageViewController* view = page->m_pageViewController ? page->m_pageViewController : page->GetComponent<PageViewController>();
    engine::Transform* rect = view && view->m_mainRect ? view->m_mainRect->transform() : page->transform();
    // Both families lie in the same place, and neither is switched off. Moving the parent to the
    // end of its siblings makes it draw last and so cover the other family.
    if (engine::Transform* parent = rect->parent()) parent->SetAsLastSibling();
    // Sent after the page and the tab colours are updated, so a listener finds the new state.
    OnChangeTabView.Invoke(page->SkinType);
}

// Picks the first unowned skin in catalogue order, hiders before seekers: a seeker skin comes up
// only when every hider skin is owned. Null means that nothing is left to win.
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
    // Ownership is stored before the skin is put on. Code that reacts to the change, such as
    // RefreshShopIcon with its search for an unowned skin, must not find this one still for sale.
    UserData::SetOwnedSkin(item->SkinID);
    SkinPageController* page = item->Type == SkinType::Seek ? seekSkinPage : hideSkinPage;
    if (item->Type == SkinType::Seek)
        UserData::SetCurrentSeekSkin(item->SkinID);
    else
        UserData::SetCurrentHideSkin(item->SkinID);
    if (page) page->UpdateItemHud();
}

void ShopController::OnHideSkinChange(const std::string& skinID) { OnSkinChange(hideSkinPage, skinID); }
void ShopController::OnSeekSkinChange(const std::string& skinID) { OnSkinChange(seekSkinPage, skinID); }

void ShopController::RefreshShopIcon() {
    if (!_shopIcon) return;
    std::shared_ptr<SkinItem> item = GetAvailableSkin();
    // With every skin owned, the portrait falls back to the worn hider skin, or to the first in
    // the catalogue if that ID is unknown. With no hider skins at all the old picture stays.
    if (!item) item = GetSkinOrFirst(SkinType::Hide, UserData::CurrentHideSkin());
    if (item) _shopIcon->SetSprite(SkinIcons::Get(*item));
}

void ShopController::OnSkinChange(SkinPageController* page, const std::string& skinID) {
    // Comes before the page check, because the portrait does not depend on a page.
    RefreshShopIcon();
    if (!page) return;
    // The tile selected before is redrawn first, as its pointer is replaced on the next line and
    // this method could not reach it afterwards.
    if (page->LastSelectedSkinView) page->LastSelectedSkinView->UpdateItemHUD();
    page->LastSelectedSkinView = page->GetSkinViewByID(skinID);
}

void ShopController::OpenShop() {
    if (!shopPanel) return;
    // Covers an opening before Start has chosen a page; later the last chosen page is kept.
    if (!m_currentViewPage) ChangeTabView(hideSkinPage);
    shopPanel->SetActive(true);
    if (homeButtons) homeButtons->SetActive(false);
    if (shopSheet) {
        // A slide still running from an earlier opening is stopped, so that it does not pull
        // against the new one. The sheet then starts 900 units below its end point.
        engine::Tween::Kill(shopSheet);
        shopSheet->SetLocalPosition({0.0f, -900.0f, 0.0f});
        engine::TweenLocalMove(*shopSheet, {0.0f, 0.0f, 0.0f}, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void ShopController::CloseShop() {
    if (shopPanel) shopPanel->SetActive(false);
    if (homeButtons) homeButtons->SetActive(true);
    // Goes back to the hiders, so the next opening starts on that tab whichever one was left.
    ChangeTabView(hideSkinPage);
}

namespace {

using namespace MetaStyle;

// One family: a masked view with its paged strip and its dots, on an opaque panel so the
// family behind it does not show through.
SkinPageController* Family(const char* name, engine::RectTransform* parent, SkinType type) {
    engine::Image* panel = Panel(name, parent, {0.5f, 1.0f}, {0, 0}, {1040, 400}, PaperDim, "white");
    // Clips the strip to the panel, so tiles beyond its edges stay out of sight.
    panel->gameObject()->AddComponent<engine::RectMask>();
    engine::RectTransform* strip = Node("Strip", panel->rectTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 400});
    auto* catcher = strip->gameObject()->AddComponent<engine::Image>();  // takes the swipes between tiles
    catcher->SetColor(PaperDim);
    auto* view = strip->gameObject()->AddComponent<PageViewController>();
    auto* page = strip->gameObject()->AddComponent<SkinPageController>();
    // Set directly, which spares ChangeTabView the component lookup.
    page->m_pageViewController = view;
    page->SkinType = type;
    // Three tiles of 250 take 750 of the strip's 1000 units.
    page->m_itemPerPage = 3;
    // A function stands in for a prefab: tiles are made by calling BuildTile with the page they
    // belong to.
    page->m_shopViewPreb = &ShopController::BuildTile;

    engine::RectTransform* dots = Node("Dots", panel->rectTransform(), {0.5f, 1.0f}, {0, -330}, {400, 40});
    auto* grid = dots->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // Six dots need 6 * 40 + 5 * 22 = 350 units and fit the 400-wide row; seven would need 412.
    grid->cellSize = {40, 40};
    grid->spacing = {22, 0};
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    auto* indicator = dots->gameObject()->AddComponent<PageIndicatorUI>();
    indicator->templatePreb = [](engine::Transform* parent) {
        engine::RectTransform* row = parent->gameObject()->GetComponent<engine::RectTransform>();
        engine::Image* dot = Icon("circle", row, {0.5f, 0.5f}, {0, 0}, 28, ColorRGB(0xB9C3DA));
        // The dark circle is a child of the pale one with the same size and centre, so while it is
        // on it covers the pale one fully.
        Icon("circle", dot->rectTransform(), {0.5f, 0.5f}, {0, 0}, 28, InkSoft);
        return dot->gameObject();
    };
    view->pageIndicator = indicator;
    return page;
}

}  // namespace

// Makes one empty tile and fills in the view's pointers; the picture, name and price are
// placeholders for SkinViewItem to replace. The tile is returned switched off, so these do not
// show before it has been set up.
engine::GameObject* ShopController::BuildTile(engine::Transform* pageTransform) {
    engine::RectTransform* page = pageTransform->gameObject()->GetComponent<engine::RectTransform>();
    engine::RectTransform* rt = engine::CreateUIObject("Tile", page);
    rt->SetSizeDelta({250, 250});
    auto* tile = rt->gameObject()->AddComponent<SkinViewItem>();
    // The tile is a touch smaller than its cell, so neighbours keep a gap.
    engine::Image* shadow = Panel("Shadow", rt, {0.5f, 0.5f}, {0, -8}, {230, 230}, ColorRGB(0x9AA6C2), "roundedSmall");
    // Anchors with a zero size delta make the shadow follow the tile's size. They lie 4% lower
    // than those of the backing, which is 10 units on a 250-unit tile.
    shadow->rectTransform()->SetAnchors({0.04f, 0.0f}, {0.96f, 0.92f});
    shadow->rectTransform()->SetSizeDelta({0, 0});
    shadow->raycastTarget = false;
    tile->m_imgBackground = Panel("Back", rt, {0.5f, 0.5f}, {0, 0}, {230, 230}, Paper, "roundedSmall");
    // From 4% to 96% of a 250-unit tile leaves 230 units, with a margin of 10 on each side.
    tile->m_imgBackground->rectTransform()->SetAnchors({0.04f, 0.04f}, {0.96f, 0.96f});
    tile->m_imgBackground->rectTransform()->SetSizeDelta({0, 0});
    engine::RectTransform* back = tile->m_imgBackground->rectTransform();
    engine::RectTransform* iconRt = engine::CreateUIObject("Icon", back);
    iconRt->Stretch(18, 46, 18, 6);
    tile->m_imgIcon = iconRt->gameObject()->AddComponent<engine::Image>();
    tile->m_imgIcon->preserveAspect = true;
    // Lets touches through to the backing image, as the shadow and both badges do.
    tile->m_imgIcon->raycastTarget = false;
    engine::RectTransform* nameRt = Node("Name", back, {0.5f, 0.0f}, {0, 8}, {220, 44});
    tile->m_textItemName = Label("Text", nameRt, "", 32, Ink);
    tile->m_textItemName->autoSize = true;
    tile->m_textItemName->wrap = false;

    engine::Image* money = Panel("Price", back, {0.5f, 0.0f}, {0, 4}, {200, 60}, Ink, "pill");
    money->raycastTarget = false;
    Icon("coin", money->rectTransform(), {0.0f, 0.5f}, {-4, 0}, 68, Paper);
    tile->m_textPrice = Label("Text", money->rectTransform(), "0", 38, Gold);
    tile->m_textPrice->rectTransform()->Stretch(56, 0, 10, 0);
    tile->m_rectGroupMoneyUnlock = money->gameObject();
    // The ad badge has the same place and size as the price badge, so only one of them should be
    // on at a time.
    engine::Image* ads = Panel("Ads", back, {0.5f, 0.0f}, {0, 4}, {200, 60}, Purple, "pill");
    ads->raycastTarget = false;
    Icon("play", ads->rectTransform(), {0.0f, 0.5f}, {14, 0}, 40, Paper);
    tile->_adsView.currentText = Label("Text", ads->rectTransform(), "0/1", 38, Paper);
    tile->_adsView.currentText->rectTransform()->Stretch(50, 0, 10, 0);
    tile->m_rectGroupAdsUnlock = ads->gameObject();

    engine::Image* worn = Icon("circle", back, {1.0f, 1.0f}, {14, 14}, 66, Hide);
    Icon("check", worn->rectTransform(), {0.5f, 0.5f}, {0, 0}, 44, Paper);
    tile->m_imgSelected = worn->gameObject();
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

void ShopController::Build(const engine::ScreenSite& site) {
    // The controller lives on the views object, not on the panel, so hiding the panel at the end
    // of this method does not keep its Awake and Start from running.
    auto* shop = site.views->AddComponent<ShopController>();
    engine::Transform* buttons = site.root->transform()->Find("HomeButtons");
    shop->homeButtons = buttons ? buttons->gameObject() : nullptr;
    // Without a HomeButtons object the shop button goes straight under the root, and OpenShop then
    // has no group to hide.
    engine::RectTransform* buttonsRt = buttons ? buttons->gameObject()->GetComponent<engine::RectTransform>() : site.root;

    // The shop button at the left edge, with a portrait of a skin to be won.
    engine::Button* open = PillButton("BtnShop", buttonsRt, "", {0.0f, 0.5f}, {40, 40}, {190, 200}, Blue, BlueLip);
    // Relies on PillButton making a child named Face; the portrait and the label hang from it.
    engine::RectTransform* face = open->transform()->Find("Face")->gameObject()->GetComponent<engine::RectTransform>();
    engine::Image* preview = Icon("circle", face, {0.5f, 1.0f}, {0, -14}, 130, Paper);
    // White leaves a sprite's own colours untinted, which the skin portrait set later by
    // RefreshShopIcon needs.
    preview->SetColor(ColorRGB(0xFFFFFF));
    shop->_shopIcon = preview;
    engine::RectTransform* label = Node("Label", face, {0.5f, 0.0f}, {0, 8}, {190, 56});
    Title("Text", label, "SKINS", 42);
    open->onClick += engine::Delegate<void()>(shop, &ShopController::OpenShop);

    // The sheet: a rounded panel from the bottom edge with a header, the tabs and the pages.
    engine::RectTransform* panel = engine::CreateUIObject("ShopPanel", site.root);
    panel->Stretch();
    shop->shopPanel = panel->gameObject();
    engine::Image* sheet = Panel("Sheet", panel, {0.5f, 0.0f}, {0, -40}, {1080, 880}, Paper, "rounded");
    shop->shopSheet = sheet->transform();
    engine::RectTransform* s = sheet->rectTransform();
    engine::RectTransform* titleRt = Node("Title", s, {0.5f, 1.0f}, {0, -34}, {700, 100});
    Label("Text", titleRt, "SKINS", 72, Ink);
    engine::Button* close = IconButton("BtnClose", s, "cross", {1.0f, 1.0f}, {-34, -30}, 110, Seek, Paper);
    close->onClick += engine::Delegate<void()>(shop, &ShopController::CloseShop);

    engine::RectTransform* pages = Node("Families", s, {0.5f, 1.0f}, {0, -290}, {1040, 400});
    // The seekers are created first, so the hiders lie on top from the beginning. Both pages must
    // exist before the tab loop, which copies their pointers into the click handlers.
    shop->seekSkinPage = Family("SeekSkins", pages, SkinType::Seek);
    shop->hideSkinPage = Family("HideSkins", pages, SkinType::Hide);

    for (auto [name, caption, isHide] : {std::tuple{"TabHide", "HIDERS", true}, std::tuple{"TabSeek", "SEEKERS", false}}) {
        // Centred at -250 and 250 with a width of 460, the tabs leave 40 units between them. Both
        // start in the dim colour until ChangeTabView marks the current one.
        engine::Image* tab = Panel(name, s, {0.5f, 1.0f}, {isHide ? -250.0f : 250.0f, -160}, {460, 110}, PaperDim, "pill");
        auto* button = tab->gameObject()->AddComponent<engine::Button>();
        MetaStyle::ClickSound(button);
        Title("Text", tab->rectTransform(), caption, 52);
        SkinPageController* family = isHide ? shop->hideSkinPage : shop->seekSkinPage;
        button->onClick += [shop, family] { shop->ChangeTabView(family); };
        (isHide ? shop->hideTab : shop->seekTab) = tab;
    }
    engine::RectTransform* hint = Node("Hint", s, {0.5f, 0.0f}, {0, 86}, {960, 70});
    Label("Text", hint, "Tap a skin to wear it, buy it or watch an ad for it", 36, InkSoft)->fontStyle =
        engine::FontStyle::Regular;
    // Hidden last, once all is built; from here on OpenShop and CloseShop switch it.
    panel->gameObject()->SetActive(false);
}
