#include "app/scenes/HomeMenu.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/GameHandler.h"
#include "meta/UserData.h"

namespace app::scenes {

void HomeMenu::Start() {
    if (GameHandler* handler = GameHandler::Instance()) handler->isInGame = false;
    if (BtnHide) BtnHide->onClick += engine::Delegate<void()>(this, &HomeMenu::OnBtnHideClicked);
    if (BtnSeek) BtnSeek->onClick += engine::Delegate<void()>(this, &HomeMenu::OnBtnSeekClicked);
    UserData::OnUserMoneyChange += engine::Delegate<void(int)>(this, &HomeMenu::OnMoneyChange);
    _subscribed = true;
    OnMoneyChange(UserData::TotalMoney());
}

void HomeMenu::OnDestroy() {
    if (!_subscribed) return;
    UserData::OnUserMoneyChange -= engine::Delegate<void(int)>(this, &HomeMenu::OnMoneyChange);
    _subscribed = false;
}

void HomeMenu::OnMoneyChange(int money) {
    if (TxtCoins) TxtCoins->SetText("Coins: " + std::to_string(money));
}

void HomeMenu::Play(const std::string& mode) {
    UserData::SetCurrentPlayMode(mode);
    engine::SceneManager::LoadScene("GameplayHideFindSeek");
}

}  // namespace app::scenes
