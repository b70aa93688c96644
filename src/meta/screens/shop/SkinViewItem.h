#pragma once
// One tile of the skin shop: icon, name, worn mark, and the price or the ad progress while
// the skin is not owned. A tap wears an owned skin, buys a coin skin the balance covers, or
// asks for one rewarded ad towards an ad skin. A swipe that ends on the tile is not a tap.

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "meta/screens/shop/AdsView.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class SkinItem;

class SkinViewItem : public engine::Component, public engine::IPointerClickHandler {
public:
    // Pointer travel (screen pixels) from press to release under which a release is a tap.
    static constexpr float kTapSlop = 10.0f;

    engine::Image* m_imgIcon = nullptr;
    engine::GameObject* m_imgSelected = nullptr;
    engine::Text* m_textPrice = nullptr;
    engine::Text* m_textItemName = nullptr;
    engine::GameObject* m_rectGroupMoneyUnlock = nullptr;
    engine::GameObject* m_rectGroupAdsUnlock = nullptr;
    AdsView _adsView;
    engine::GameObject* m_currentRectUnlockGroup = nullptr;
    std::shared_ptr<SkinItem> m_skinItem;
    // Tile background, tinted by state (worn, owned, locked).
    engine::Image* m_imgBackground = nullptr;

    bool isOwned() const;
    const std::shared_ptr<SkinItem>& SkinData() const { return m_skinItem; }

    void InitialUnitView(std::shared_ptr<SkinItem> skinItem);
    void UpdateItemHUD();
    bool IsCurrentSelectedSkin() const;
    void OnSelectView();
    void SetCurrentSkin();
    void DoBuyItem();
    void OnBuySuccessfull();
    void OnBuyWithAds();

    void OnPointerClick(engine::PointerEventData& e) override;
};
