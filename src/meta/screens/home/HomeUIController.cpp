#include "meta/screens/home/HomeUIController.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"
#include "meta/SkinIcons.h"
#include "meta/UserData.h"
#include "meta/screens/popups/UIPopupBase.h"
#include "meta/screens/shop/ShopController.h"

void HomeUIController::Awake() {
    UserData::OnUserMoneyChange += engine::Delegate<void(int)>(this, &HomeUIController::OnUserMoneyChange);
    UserData::OnUserSkinHideChange += engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateAvatar);
    UserData::OnUsernameChange += engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateUserName);
    _subscribed = true;
}

// The events are static members of UserData and outlive this component, so a handler left behind
// would be called on a destroyed object. Each delegate names the same object and method as in
// Awake, and the flag skips the removal if Awake never ran.
void HomeUIController::OnDestroy() {
    if (!_subscribed) return;
    UserData::OnUserMoneyChange -= engine::Delegate<void(int)>(this, &HomeUIController::OnUserMoneyChange);
    UserData::OnUserSkinHideChange -= engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateAvatar);
    UserData::OnUsernameChange -= engine::Delegate<void(const std::string&)>(this, &HomeUIController::UpdateUserName);
    _subscribed = false;
}

// The events report changes only, so the values that already exist have to be fetched once.
void HomeUIController::InitializeHUD() {
    OnUserMoneyChange(UserData::TotalMoney());
    UpdateUserName(UserData::UserName());
    UpdateAvatar(UserData::CurrentHideSkin());
}

// The shop turns the ID into a skin item. With no shop instance, or no item found, the picture
// shown before stays.
void HomeUIController::UpdateAvatar(const std::string& skinID) {
    ShopController* shop = ShopController::Instance();
    if (!m_imgAvatar || !shop) return;
    if (auto item = shop->GetSkinOrFirst(SkinType::Hide, skinID)) m_imgAvatar->SetSprite(SkinIcons::Get(*item));
}

void HomeUIController::UpdateUserName(const std::string& name) {
    if (m_textUsername) m_textUsername->SetText(name);
}

void HomeUIController::OnUserMoneyChange(int money) {
    if (!m_textMoney) return;
    // The longest int, -2147483648, takes 11 characters and a terminator, so the text is never cut
    // and n is its length.
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%d", money);
    m_textMoney->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
}

void HomeUIController::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    engine::RectTransform* header = Node("Header", site.root, {0.5f, 1.0f}, {0, -40}, {1080, 200});
    auto* ui = site.views->AddComponent<HomeUIController>();

    // The player: avatar in a white ring, the name on a pill beside it.
    engine::Image* namePill = Panel("NamePill", header, {0.0f, 0.5f}, {120, 0}, {360, 96}, Glass, "pill");
    ui->m_textUsername = Label("Name", namePill->rectTransform(), "Player1", 46, Paper, engine::TextAnchor::MiddleLeft);
    // The left inset of 110 keeps the name clear of the avatar ring, which covers that end of the
    // pill.
    ui->m_textUsername->rectTransform()->Stretch(110, 0, 24, 0);
    // With wrapping off, a long name shrinks to stay on one line.
    ui->m_textUsername->autoSize = true;
    ui->m_textUsername->wrap = false;
    engine::Image* ring = Icon("circle", header, {0.0f, 0.5f}, {40, 0}, 170, Paper);
    Icon("circle", ring->rectTransform(), {0.5f, 0.5f}, {0, 0}, 150, ColorRGB(0xBFE3FF));
    ui->m_imgAvatar = Icon("circle", ring->rectTransform(), {0.5f, 0.5f}, {0, -4}, 156, Paper);
    ui->m_imgAvatar->preserveAspect = true;

    // The settings gear at the right edge, the balance beside it.
    engine::Button* gear = IconButton("BtnSettings", header, "gear", {1.0f, 0.5f}, {-40, 0}, 120);
    // The popup is looked up by name at each click, so it need not exist when the header is built.
    // If it is not found, the click does nothing.
    gear->onClick += [] {
        if (engine::GameObject* go = engine::GameObject::Find("SettingsPopup"))
            if (auto* popup = go->GetComponent<UIPopupBase>()) popup->DisplayPopup(true);
    };
    engine::Image* coins = Panel("Coins", header, {1.0f, 0.5f}, {-190, 0}, {310, 96}, Glass, "pill");
    Icon("coin", coins->rectTransform(), {0.0f, 0.5f}, {-14, 0}, 112, Paper);
    ui->m_textMoney = Label("Count", coins->rectTransform(), "0", 54, Paper, engine::TextAnchor::MiddleCenter);
    ui->m_textMoney->rectTransform()->Stretch(80, 0, 20, 0);
}
