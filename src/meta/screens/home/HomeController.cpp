/*
 * Runs the home scene's opening calls and carries a button press through to gameplay. Build lays
 * out the buttons and a hidden cover, then hands the cover and its counter text to the component.
 * A press goes through Play, which stores the mode, to LoadLevel, which starts the C_Transiton
 * coroutine. That coroutine loads the scene behind the cover and holds it back until the fade and
 * the count are over.
 */
#include "meta/screens/home/HomeController.h"

#include <cstdio>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/GameHandler.h"
#include "meta/MetaStyle.h"
#include "meta/UserData.h"
#include "services_kit/ConnectionHandler.h"
#include "services_kit/QuorrixClient.h"
#include "services_kit/QuorrixManager.h"

void HomeController::Start() {
    if (GameHandler* handler = GameHandler::Instance()) {
        handler->isInGame = false;
        handler->ShowBanner();
        handler->ShowFirstAOA();
    }
    // The developer kit's checks: a newer version on the store, no network at all.
    if (QuorrixManager* kit = QuorrixManager::Instance()) {
        if (!QuorrixClient::IsUpToDate()) kit->ShowUpdatePopup();
        if (!ConnectionHandler::IsInternetReachable()) kit->ShowInternetRequirePopup();
    }
}

void HomeController::Play(const std::string& mode) {
    // Tested before anything else, so a second tap can't change the stored mode while a load is
    // under way.
    if (_transitioning) return;
    if (!ConnectionHandler::IsInternetReachable()) {
        if (QuorrixManager* kit = QuorrixManager::Instance()) kit->ShowInternetRequirePopup();
        return;
    }
    UserData::SetCurrentPlayMode(mode);
    LoadLevel();
}

// Can be called without Play, so it tests the flag itself; the stored mode is then left as it is.
void HomeController::LoadLevel() {
    if (_transitioning) return;
    _transitioning = true;
    StartCoroutine(C_Transiton());
}

engine::Routine HomeController::C_Transiton() {
    if (_objTransition) _objTransition->SetActive(true);
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(SceneNames::Gameplay);
    // Without this the scene could switch in the middle of the fade or the count, which together
    // take at least 0.8 + 6 * 0.2 = 2.0 s.
    load->SetAllowSceneActivation(false);
    if (auto* group = _objTransition ? _objTransition->GetComponent<engine::CanvasGroup>() : nullptr) {
        group->SetAlpha(0.0f);
        group->gameObject()->SetActive(true);
        engine::TweenFade(*group, 1.0f, kFadeDuration);
    }
    // Waits by time and not for the tween's end, so both must use the same duration.
    co_await engine::WaitForSeconds{kFadeDuration};
    // The count takes its 1.2 s whatever the load takes.
    for (int i = 1; i <= kPlayers; ++i) {
        if (numPlayer) {
            char buf[40];
            // Two ints of 11 characters would still fit: 15 + 11 + 1 + 11 is 38, or 39 of the 40
            // bytes with the terminator. So n is the full length of the text.
            const int n = std::snprintf(buf, sizeof buf, "Finding Player %d/%d", i, kPlayers);
            numPlayer->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        // Waits after the last number too, so 6/6 stays up for 0.2 s before the scene may take
        // over.
        co_await engine::WaitForSeconds{kCountStep};
    }
    while (!load->isDone()) {
        // A progress of 0.9 counts as loaded. Activation is still held back at this point, so it
        // has to be allowed here for the load to reach isDone.
        if (load->progress() >= 0.9f) load->SetAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}

void HomeController::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    auto* home = site.views->AddComponent<HomeController>();

    engine::RectTransform* logo = Node("Logo", site.root, {0.5f, 1.0f}, {0, -250}, {1000, 240});
    Title("Text", logo, "<color=#4BE07F>HIDE</color> <size=84>&</size> <color=#FF6B70>SEEK</color>", 132);

    // The buttons of the home screen (the shop hides them while it is open).
    engine::RectTransform* buttons = engine::CreateUIObject("HomeButtons", site.root);
    buttons->Stretch();
    engine::RectTransform* level = Node("Level", buttons, {0.5f, 0.0f}, {0, 450}, {330, 84});
    Panel("Back", level, {0.5f, 0.5f}, {0, 0}, {330, 84}, Glass, "pill");
    engine::Text* levelText = Label("Text", level, "", 44, Paper);
    // Levels are stored from 0 and shown from 1: stored level 0 reads "Level 1". The cast widens
    // the value before 1 is added.
    levelText->SetText("Level <color=#FFD23F>" + std::to_string(static_cast<long long>(UserData::CurrentLevel()) + 1) +
                       "</color>");

    engine::Button* hide = PillButton("BtnHide", buttons, "HIDE", {0.5f, 0.0f}, {-250, 200}, {460, 210}, Hide, HideLip,
                                      nullptr, 84);
    engine::Button* seek = PillButton("BtnSeek", buttons, "SEEK", {0.5f, 0.0f}, {250, 200}, {460, 210}, Seek, SeekLip,
                                      nullptr, 84);
    hide->onClick += engine::Delegate<void()>(home, &HomeController::OnPlayHide);
    seek->onClick += engine::Delegate<void()>(home, &HomeController::OnPlaySeek);
    // std::pair turns both string literals into const char*, so the two pairs have one type and
    // can share a braced list.
    for (auto [button, hint] : {std::pair{hide, "Run & hide"}, std::pair{seek, "Find them all"}}) {
        engine::RectTransform* hintRt = Node("Hint", button->gameObject()->GetComponent<engine::RectTransform>(),
                                             {0.5f, 0.0f}, {0, 32}, {420, 50});
        Label("Text", hintRt, hint, 34, ColorRGB(0xFFFFFF, 0.9f))->fontStyle = engine::FontStyle::Regular;
        // The caption sits a little higher to make room for the hint.
        if (engine::Transform* caption = button->transform()->Find("Face/Caption"))
            caption->gameObject()->GetComponent<engine::RectTransform>()->Stretch(0, 40, 0, 0);
    }

    // The "Finding Player" cover, above every screen and popup.
    engine::Canvas* cover = engine::UIFactory::ScreenCanvas("TransitionCanvas", 100);
    engine::RectTransform* coverRoot = engine::UIFactory::Root(cover);
    engine::RectTransform* transition = engine::CreateUIObject("Transition", coverRoot);
    transition->Stretch();
    transition->gameObject()->AddComponent<engine::Image>()->SetColor(SkyDeep);
    // C_Transiton looks this group up to fade the cover in; without it the cover would appear at
    // full strength at once.
    transition->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::RectTransform* coverLogo = Node("Logo", transition, {0.5f, 0.5f}, {0, 360}, {1000, 240});
    Title("Text", coverLogo, "<color=#4BE07F>HIDE</color> <size=84>&</size> <color=#FF6B70>SEEK</color>", 132);
    engine::Image* ring = Icon("ring", transition, {0.5f, 0.5f}, {0, 20}, 260, ColorRGB(0xFFFFFF, 0.9f));
    Icon("circle", ring->rectTransform(), {0.5f, 1.0f}, {0, -4}, 58, Gold);  // shows the ring turning
    Icon("star", transition, {0.5f, 0.5f}, {0, 20}, 120, Gold);
    // A full turn ends at the angle it began with, so the rotate mode must not take the shortest
    // way. Linear easing joins the endless loops without a pause.
    engine::TweenLocalRotate(*ring->transform(), {0, 0, -360.0f}, 1.2f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
    engine::RectTransform* count = Node("NumPlayer", transition, {0.5f, 0.5f}, {0, -240}, {1000, 120});
    // Seen during the fade, before the count starts at 1. The 6 is written out here and has to
    // follow kPlayers.
    home->numPlayer = Title("Text", count, "Finding Player 0/6", 72);
    home->_objTransition = transition->gameObject();
    transition->gameObject()->SetActive(false);
}
