/*
 * Draws a shop tile for one skin and turns taps into wearing or buying it. InitialUnitView binds
 * the skin and fills the fixed parts, while UpdateItemHUD repaints what depends on ownership and
 * the worn skin. Both of those are read from UserData at each check and not stored in the tile, so
 * a change there shows only after another UpdateItemHUD. A tap passes through OnSelectView to
 * SetCurrentSkin or DoBuyItem; coin purchases complete at once, ad unlocks in a later callback.
 */
#include "meta/screens/shop/SkinViewItem.h"

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/MetaAds.h"
#include "meta/SkinData.h"
#include "meta/SkinIcons.h"
#include "meta/UserData.h"
#include "meta/screens/shop/SkinPageController.h"
#include "meta/screens/spin/SpinDailyReward.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

namespace {
const engine::Color kWornTint = engine::ColorRGB(0xFFE28A);
const engine::Color kOwnedTint = engine::ColorRGB(0xFFFFFF);
const engine::Color kLockedTint = engine::ColorRGB(0xDCE3F2);
}  // namespace

bool SkinViewItem::isOwned() const { return m_skinItem && UserData::HasOwnSkin(m_skinItem->SkinID); }

void SkinViewItem::InitialUnitView(std::shared_ptr<SkinItem> skinItem) {
    m_skinItem = std::move(skinItem);
    if (m_imgIcon) m_imgIcon->SetSprite(SkinIcons::Get(*m_skinItem));
    if (m_textItemName) m_textItemName->SetText(m_skinItem->DisplayName());
    // The page is found by walking up the parents, so the tile must already stand under it, as
    // InitializeShop arranges.
    if (IsCurrentSelectedSkin())
        if (auto* page = gameObject()->GetComponentInParent<SkinPageController>()) page->LastSelectedSkinView = this;
    const bool ads = m_skinItem->UnlockType == UnlockType::Ads;
    // UpdateItemHUD later shows or hides just this group by ownership; the other one is switched
    // off below.
    m_currentRectUnlockGroup = ads ? m_rectGroupAdsUnlock : m_rectGroupMoneyUnlock;
    if (m_rectGroupAdsUnlock) m_rectGroupAdsUnlock->SetActive(ads);
    if (m_rectGroupMoneyUnlock) m_rectGroupMoneyUnlock->SetActive(!ads);
    if (!ads && m_textPrice) m_textPrice->SetText(std::to_string(m_skinItem->Price));
    UpdateItemHUD();
}

void SkinViewItem::UpdateItemHUD() {
    if (!m_skinItem) return;
    const bool owned = isOwned();
    if (m_currentRectUnlockGroup) m_currentRectUnlockGroup->SetActive(!owned);
    if (!owned) _adsView.UpdateGui(UserData::GetAdsCountSkin(m_skinItem->SkinID), m_skinItem->adsCount);
    const bool worn = IsCurrentSelectedSkin();
    if (m_imgSelected) m_imgSelected->SetActive(worn);
    if (m_imgBackground) m_imgBackground->SetColor(worn ? kWornTint : owned ? kOwnedTint : kLockedTint);
}

bool SkinViewItem::IsCurrentSelectedSkin() const {
    if (!m_skinItem) return false;
    // Each family has its own worn skin, so a hide tile and a seek tile can both be marked at the
    // same time.
    const std::string worn = m_skinItem->Type == SkinType::Seek ? UserData::CurrentSeekSkin() : UserData::CurrentHideSkin();
    return worn == m_skinItem->SkinID;
}

void SkinViewItem::OnPointerClick(engine::PointerEventData& e) {
    // The limit itself is already a swipe: a release 6 pixels across and 8 down from the press is
    // exactly 10 away and is ignored.
    if (glm::length(e.position - e.pressPosition) >= kTapSlop) return;
    OnSelectView();
}

void SkinViewItem::OnSelectView() {
    if (!m_skinItem || IsCurrentSelectedSkin()) return;
    if (!isOwned()) {
        DoBuyItem();
        return;
    }
    SetCurrentSkin();
    UpdateItemHUD();
}

void SkinViewItem::SetCurrentSkin() {
    if (m_skinItem->Type == SkinType::Seek)
        UserData::SetCurrentSeekSkin(m_skinItem->SkinID);
    else
        UserData::SetCurrentHideSkin(m_skinItem->SkinID);
}

void SkinViewItem::DoBuyItem() {
    if (m_skinItem->UnlockType == UnlockType::Ads) {
        // The tile may be gone by the time the ad ends, so the callback keeps a reference it can
        // test instead of a bare pointer.
        engine::Ref<SkinViewItem> self(this);
        MetaAds::ShowRewardedAd(
            [self] {
                if (self) self->OnBuyWithAds();
            },
            nullptr, "UnlockSkinInShop");
        return;
    }
    const int price = m_skinItem->Price;
    // A balance equal to the price is enough: 500 coins buy a 500-coin skin and leave 0.
    if (UserData::TotalMoney() < price) return;
    UserData::AddMoney(-static_cast<std::int64_t>(price));
    UserData::SetOwnedSkin(m_skinItem->SkinID);
    OnBuySuccessfull();
    if (OrvaneMain::InitComplete)
        DWHLog::Log()->ResourceLog(UserData::CurrentLevel(), FlowType::Sink, "BuySKin", m_skinItem->SkinID, "Gold", price);
}

void SkinViewItem::OnBuySuccessfull() {
    SetCurrentSkin();
    UpdateItemHUD();
    if (auto* spin = SpinDailyReward::Instance()) spin->OnResetSkin();
}

// With adsCount 3, a stored count of 1 becomes 2 and the skin stays locked; the next ad makes it
// 3, and the skin is owned and worn. The tile is repainted last so that it shows the new count or
// state.
void SkinViewItem::OnBuyWithAds() {
    const int n = UserData::GetAdsCountSkin(m_skinItem->SkinID) + 1;
    UserData::SetAdsCountSkin(m_skinItem->SkinID, n);
    if (n >= m_skinItem->adsCount) {
        UserData::SetOwnedSkin(m_skinItem->SkinID);
        SetCurrentSkin();
    }
    if (auto* spin = SpinDailyReward::Instance()) spin->OnResetSkin();
    UpdateItemHUD();
}
