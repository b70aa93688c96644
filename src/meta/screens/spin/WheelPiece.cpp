/*
 * Chooses the skin a skin piece offers and switches the drawn piece between its skin look and its
 * normal one. Once turned into coins a piece stays so, because InitializeSkin leaves Money pieces
 * alone.
 */
#include "meta/screens/spin/WheelPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/SkinData.h"
#include "meta/SkinIcons.h"
#include "meta/screens/shop/ShopController.h"

void WheelPiece::InitializeSkin() {
    if (rewardType != SpinRewardType::Skin) return;
    ShopController* shop = ShopController::Instance();
    // With no shop the result is null as well, and the piece turns into coins just as when every
    // skin is owned.
    _currentRewardSkin = shop ? shop->GetAvailableSkin() : nullptr;
    if (_currentRewardSkin) {
        ShowSkinLook(true);
        // The skin look's first child shows the offered skin.
        if (mainRect && mainRect->transform()->childCount() > 1) {
            engine::Transform* skinLook = mainRect->transform()->GetChild(1);
            if (skinLook->childCount() > 0)
                if (auto* img = skinLook->GetChild(0)->gameObject()->GetComponent<engine::Image>())
                    img->SetSprite(SkinIcons::Get(*_currentRewardSkin));
        }
        return;
    }
    ShowSkinLook(false);
    // Amount and type change together, so a win is paid as 1000 coins; the text drawn earlier has
    // to be rewritten too.
    Amount = kAllOwnedAmount;
    rewardType = SpinRewardType::Money;
    if (mainRect && mainRect->transform()->childCount() > 0) {
        engine::Transform* normal = mainRect->transform()->GetChild(0);
        if (normal->childCount() > 0)
            if (auto* amount = normal->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                amount->SetText(std::to_string(Amount));
    }
}

void WheelPiece::ShowSkinLook(bool skin) {
    if (!mainRect) return;
    engine::Transform* t = mainRect->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(!skin);
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(skin);
}
