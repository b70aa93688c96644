/*
 * Fills a paged view with one tile per skin of a family and keeps those tiles for later lookup and
 * refresh. InitializeShop has to run first, since GetSkinViewByID and UpdateItemHud walk the tile
 * list it fills.
 */
#include "meta/screens/shop/SkinPageController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "meta/screens/pageview/Page.h"
#include "meta/screens/pageview/PageViewController.h"
#include "meta/screens/shop/SkinViewItem.h"

void SkinPageController::InitializeShop(const std::vector<std::shared_ptr<SkinItem>>& skinItems, ::SkinType skinType) {
    SkinType = skinType;
    m_lstSkin = skinItems;
    if (!m_pageViewController) m_pageViewController = GetComponent<PageViewController>();
    m_pageViewController->InitializeRect();
    // A page size of zero or less becomes 1, so the division below cannot divide by zero.
    const int perPage = m_itemPerPage > 0 ? m_itemPerPage : 1;
    for (std::size_t k = 0; k < m_lstSkin.size(); ++k) {
        // Tiles fill the pages in list order: with 3 per page, skins 0 to 2 go to page 0 and skin
        // 3 opens page 1.
        Page* page = m_pageViewController->GetPage(static_cast<int>(k) / perPage);
        if (!page || !m_shopViewPreb) break;
        engine::GameObject* tile = m_shopViewPreb(page->m_mainRect->transform());
        tile->SetActive(true);
        auto* view = tile->GetComponent<SkinViewItem>();
        if (!view) continue;
        view->InitialUnitView(m_lstSkin[k]);
        m_lstSkinView.push_back(view);
    }
    m_pageViewController->InitializePageIndicator();
    m_pageViewController->SetMainRect();
}

SkinViewItem* SkinPageController::GetSkinViewByID(const std::string& skinID) const {
    for (SkinViewItem* view : m_lstSkinView)
        if (view->SkinData() && view->SkinData()->SkinID == skinID) return view;
    return nullptr;
}

void SkinPageController::UpdateItemHud() {
    for (SkinViewItem* view : m_lstSkinView) view->UpdateItemHUD();
}
