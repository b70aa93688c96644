/*
 * Keeps the home screen's coins, name and avatar in step with the profile. Awake attaches the
 * handlers to UserData's events, and InitializeHUD passes the stored values through those same
 * handlers, since the events report only later changes. OnDestroy detaches them.
 */
#include "meta/home/HomeUIController.h"

#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/SkinIcons.h"
#include "meta/UserData.h"
#include "meta/shop/ShopController.h"

void HomeUIController::Awake() {
    UserData::OnUserMoneyChange += engine::Delegate<void(int)>(this, &HomeUIController::OnUserMoneyChange);
    UserData::OnUserSkinHideChange += engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateAvatar);
    UserData::OnUsernameChange += engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateUserName);
    _subscribed = true;
}

void HomeUIController::OnDestroy() {
    // The events are static and outlive this object, so a handler left attached would be called on
    // a destroyed one. The flag skips the work when Awake has not run.
    if (!_subscribed) return;
    UserData::OnUserMoneyChange -= engine::Delegate<void(int)>(this, &HomeUIController::OnUserMoneyChange);
    UserData::OnUserSkinHideChange -= engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateAvatar);
    UserData::OnUsernameChange -= engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateUserName);
    _subscribed = false;
}

void HomeUIController::InitializeHUD() {
    OnUserMoneyChange(UserData::TotalMoney());
    UpdateUserName(UserData::UserName());
    UpdateAvatar(UserData::CurrentHideSkin());
}

void HomeUIController::UpdateAvatar(const std::string& skinID) {
    ShopController* shop = ShopController::Instance();
    // Without a shop the picture stays as it is until the next skin change or InitializeHUD call.
    if (!m_imgAvatar || !shop) return;
    if (auto item = shop->GetSkinOrFirst(SkinType::Hide, skinID)) m_imgAvatar->SetSprite(SkinIcons::Get(*item));
}

void HomeUIController::UpdateUserName(const std::string& name) {
    if (m_textUsername) m_textUsername->SetText(name);
}

void HomeUIController::OnUserMoneyChange(int money) {
    if (!m_textMoney) return;
    // Room for the longest int, -2147483648, which takes 11 characters and a terminator.
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%d", money);
    m_textMoney->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
}
