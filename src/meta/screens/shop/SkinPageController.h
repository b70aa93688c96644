#pragma once
// One family's page of the shop: the family's tiles laid out on the pages of a paged view
// (on the same object), and which tile shows the worn skin.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "meta/SkinData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PageViewController;
class SkinViewItem;

class SkinPageController : public engine::Component {
public:
    PageViewController* m_pageViewController = nullptr;
    // Builds one tile (an object with a SkinViewItem) under a page.
    std::function<engine::GameObject*(engine::Transform*)> m_shopViewPreb;
    int m_itemPerPage = 3;
    std::vector<std::shared_ptr<SkinItem>> m_lstSkin;
    std::vector<SkinViewItem*> m_lstSkinView;
    SkinViewItem* LastSelectedSkinView = nullptr;
    ::SkinType SkinType = ::SkinType::Hide;

    const std::vector<std::shared_ptr<SkinItem>>& ListSkinItem() const { return m_lstSkin; }

    void InitializeShop(const std::vector<std::shared_ptr<SkinItem>>& skinItems, ::SkinType skinType);
    SkinViewItem* GetSkinViewByID(const std::string& skinID) const;
    void UpdateItemHud();
};
