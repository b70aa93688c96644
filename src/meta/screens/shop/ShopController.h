#pragma once
// The skin shop of the home scene: the hider and seeker families on two paged views brought
// to the front by tabs, the worn-skin bookkeeping of their tiles, and the skin grants of the
// prize wheel. One live shop per home scene, reached through Instance().

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "meta/SkinData.h"

namespace engine {
class GameObject;
class Image;
class Transform;
struct ScreenSite;
}  // namespace engine
class SkinPageController;

class ShopController : public engine::Component {
public:
    static ShopController* Instance() { return s_instance.get(); }
    // Raised when a tab brings the other family's page to the front.
    static inline engine::Event<SkinType> OnChangeTabView;

    std::shared_ptr<SkinData> m_skinData;
    SkinPageController* hideSkinPage = nullptr;
    SkinPageController* seekSkinPage = nullptr;
    SkinPageController* m_currentViewPage = nullptr;
    std::map<SkinType, std::vector<std::shared_ptr<SkinItem>>> m_skinDictionary;
    // The shop's sheet, the home buttons it covers, and the two tabs' faces (lit when in front).
    engine::GameObject* shopPanel = nullptr;
    engine::Transform* shopSheet = nullptr;
    engine::GameObject* homeButtons = nullptr;
    engine::Image* hideTab = nullptr;
    engine::Image* seekTab = nullptr;

    // The shop button, the sheet with its tabs and paged families, and the tiles' look.
    static void Build(const engine::ScreenSite& site);
    // A tile under a page (the pages' template).
    static engine::GameObject* BuildTile(engine::Transform* page);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    std::shared_ptr<SkinItem> GetSkinWithTypeAndID(SkinType skinType, const std::string& skinID) const;
    // The same, but a stored ID the catalogue does not know gives the family's first skin
    // (logged once per ID).
    std::shared_ptr<SkinItem> GetSkinOrFirst(SkinType skinType, const std::string& skinID) const;
    void ChangeTabView(SkinPageController* skinPageController);
    // The sheet slides up over the home buttons; closing brings the hiders' page back to the
    // front (and the hider back on the stage).
    void OpenShop();
    void CloseShop();
    // First unowned hide skin in catalogue order, else first unowned seek skin, else none.
    std::shared_ptr<SkinItem> GetAvailableSkin() const;
    // Owned and worn, and the family's tiles refreshed (a skin won on the wheel).
    void SetOwnedSkin(const std::shared_ptr<SkinItem>& skinItem);
    void OnHideSkinChange(const std::string& skinID);
    // The shop button shows the skin the wheel would offer next (or the worn one).
    void RefreshShopIcon();
    void OnSeekSkinChange(const std::string& skinID);

private:
    void OnSkinChange(SkinPageController* page, const std::string& skinID);
    static inline engine::Ref<ShopController> s_instance;
    engine::Image* _shopIcon = nullptr;
    bool _subscribed = false;
};
