/*
 * Opens the home screen and leads from it into the gameplay scene. Start marks the game as not
 * running and raises the banner, ad and kit popups. Play checks the network, stores the chosen
 * mode and calls LoadLevel, whose coroutine loads the scene behind a fade and a player count.
 */
#include "meta/home/HomeController.h"

#include <cstdio>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/core/SceneNames.h"
#include "meta/GameHandler.h"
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
    // Checked here as well as in LoadLevel, so a second tap during the transition can't change the
    // stored mode.
    if (_transitioning) return;
    if (!ConnectionHandler::IsInternetReachable()) {
        if (QuorrixManager* kit = QuorrixManager::Instance()) kit->ShowInternetRequirePopup();
        return;
    }
    UserData::SetCurrentPlayMode(mode);
    LoadLevel();
}

void HomeController::LoadLevel() {
    if (_transitioning) return;
    // Not reset in this code, so one controller starts a single transition.
    _transitioning = true;
    StartCoroutine(C_Transiton());
}

engine::Routine HomeController::C_Transiton() {
    if (_objTransition) _objTransition->SetActive(true);
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(SceneNames::Gameplay);
    // Holds the loaded scene back; otherwise a quick load could replace the home screen in the
    // middle of the fade or count.
    load->SetAllowSceneActivation(false);
    if (auto* group = _objTransition ? _objTransition->GetComponent<engine::CanvasGroup>() : nullptr) {
        group->SetAlpha(0.0f);
        group->gameObject()->SetActive(true);
        engine::TweenFade(*group, 1.0f, kFadeDuration);
    }
    co_await engine::WaitForSeconds{kFadeDuration};
    // The count takes its 1.2 s whatever the load takes.
    for (int i = 1; i <= kPlayers; ++i) {
        if (numPlayer) {
            // The text needs at most 39 bytes with its terminator, even for two 11-character ints,
            // so n is the full length written.
            char buf[40];
            const int n = std::snprintf(buf, sizeof buf, "Finding Player %d/%d", i, kPlayers);
            numPlayer->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        co_await engine::WaitForSeconds{kCountStep};
    }
    while (!load->isDone()) {
        // Reached only after the count, so the scene switches when both the count and the load are
        // ready.
        if (load->progress() >= 0.9f) load->SetAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}
