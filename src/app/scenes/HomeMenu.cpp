/*
 * Builds the home screen and turns a tap on a mode button into a game. Build creates the visuals
 * and links the buttons and the coin text into the component; Start then attaches the handlers and
 * follows the money event, and OnDestroy leaves that event. Both buttons end in Play, which stores
 * the mode and loads the gameplay scene when the network is reachable.
 */
#include "app/scenes/HomeMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/SceneNames.h"
#include "meta/GameHandler.h"
#include "meta/UserData.h"
#include "services_kit/ConnectionHandler.h"
#include "services_kit/QuorrixClient.h"
#include "services_kit/QuorrixManager.h"

namespace app::scenes {

void HomeMenu::Build(const engine::ScreenSite& site) {
    using engine::UIFactory;
    engine::RectTransform* title =
        UIFactory::Place(engine::CreateUIObject("Title", site.root), {0.5f, 0.8f}, {0, 0}, {1000, 240});
    title->gameObject()->AddComponent<engine::Text>()->SetText("Hide & Seek");
    title->gameObject()->GetComponent<engine::Text>()->fontSize = 120.0f;
    engine::RectTransform* coins =
        UIFactory::Place(engine::CreateUIObject("Coins", site.root), {0.5f, 0.93f}, {0, 0}, {800, 100});
    auto* coinText = coins->gameObject()->AddComponent<engine::Text>();
    coinText->fontSize = 60.0f;

    auto* home = site.views->AddComponent<HomeMenu>();
    home->BtnHide = UIFactory::TextButton("BtnHide", site.root, "HIDE", engine::ColorRGB(0x43A047),
                                          {0.5f, 0.3f}, {-240.0f, 0.0f});
    home->BtnSeek = UIFactory::TextButton("BtnSeek", site.root, "SEEK", engine::ColorRGB(0xE53935),
                                          {0.5f, 0.3f}, {240.0f, 0.0f});
    home->TxtCoins = coinText;
}

void HomeMenu::Start() {
    if (GameHandler* handler = GameHandler::Instance()) handler->isInGame = false;
    if (BtnHide) BtnHide->onClick += engine::Delegate<void()>(this, &HomeMenu::OnBtnHideClicked);
    if (BtnSeek) BtnSeek->onClick += engine::Delegate<void()>(this, &HomeMenu::OnBtnSeekClicked);
    // The event belongs to UserData and not to this menu, so it can outlive it; without the
    // removal in OnDestroy it would keep a delegate to a destroyed component.
    UserData::OnUserMoneyChange += engine::Delegate<void(int)>(this, &HomeMenu::OnMoneyChange);
    _subscribed = true;
    // Called once by hand so that the label has the present balance before any change is reported:
    // 250 shows as "Coins: 250".
    OnMoneyChange(UserData::TotalMoney());
    // The developer kit's checks: a newer (or older) version on the store, no network at all.
    if (QuorrixManager* kit = QuorrixManager::Instance()) {
        if (!QuorrixClient::IsUpToDate()) kit->ShowUpdatePopup();
        if (!ConnectionHandler::IsInternetReachable()) kit->ShowInternetRequirePopup();
    }
}

void HomeMenu::OnDestroy() {
    // A menu destroyed before its Start has nothing to remove.
    if (!_subscribed) return;
    UserData::OnUserMoneyChange -= engine::Delegate<void(int)>(this, &HomeMenu::OnMoneyChange);
    _subscribed = false;
}

void HomeMenu::OnMoneyChange(int money) {
    if (TxtCoins) TxtCoins->SetText("Coins: " + std::to_string(money));
}

void HomeMenu::Play(const std::string& mode) {
    // No game starts offline.
    if (!ConnectionHandler::IsInternetReachable()) {
        if (QuorrixManager* kit = QuorrixManager::Instance()) kit->ShowInternetRequirePopup();
        return;
    }
    // Stored before the load is requested, so the mode is in the profile when the gameplay scene
    // is built.
    UserData::SetCurrentPlayMode(mode);
    engine::SceneManager::LoadScene(SceneNames::Gameplay);
}

}  // namespace app::scenes
