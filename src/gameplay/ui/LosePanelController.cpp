/*
 * Fills in the reason for the loss and stages the panel's entry. InitializePanel locks the restart
 * and home buttons, sets the text, activates the panel under a parent at alpha 0 and starts
 * C_Show. The coroutine waits, raises the parent to full alpha and grows the panel from nothing,
 * and the buttons unlock when that tween completes.
 */
#include "gameplay/ui/LosePanelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/core/GameView.h"
#include "engine/ui/Text.h"
#include "gameplay/core/ModeEvents.h"
#include "gameplay/ui/UnitsHolderHud.h"
#include "meta/UserData.h"
#include "meta/AudioManager.h"

namespace Game::UI {

namespace {
constexpr float kLoseOpeningWait = 4.0f;
constexpr float kLosePopDuration = 0.35f;

// The hiding is done by the parent's CanvasGroup alone: under a parent without one, the panel
// shows at once instead of after the wait.
void ShowLoseWithParent(engine::Component* panel, float parentAlpha) {
    panel->gameObject()->SetActive(true);
    engine::Transform* parent = panel->transform()->parent();
    if (!parent) return;
    parent->gameObject()->SetActive(true);
    if (auto* group = parent->gameObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(parentAlpha);
}
}  // namespace

std::string LosePanelController::Reason(bool seekMode, int caged, int hiders) {
    if (!seekMode) return "Caught!";
    // Clamped at 0 when the caged count reaches or passes the total. With 5 hiders, 3 caged gives
    // "2 hiders still free" and 4 caged gives "1 hider still free".
    const int free = hiders > caged ? hiders - caged : 0;
    if (free <= 0) return "Time's up!";
    return "Time's up: " + std::to_string(free) + (free == 1 ? " hider still free" : " hiders still free");
}

engine::Button* LosePanelController::MainButton() const { return _gameView ? _gameView->restartButton : nullptr; }

void LosePanelController::InitializePanel(GameView* gameView) {
    ModeEvents::Report("ModeLose");
    _gameView = gameView;
    if (_gameView->restartButton) _gameView->restartButton->SetInteractable(false);
    if (m_btnHome) m_btnHome->SetInteractable(false);
    if (m_textReason) {
        // Without a holder both counts are 0, so a seek game reads "Time's up!".
        const UnitsHolderHud* holder = _gameView->UnitsHolderHud;
        m_textReason->SetText(Reason(UserData::CurrentPlayMode() == "Seek", holder ? holder->Count() : 0,
                                     holder ? holder->MaxCount() : 0));
    }
    ShowLoseWithParent(this, 0.0f);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFxSound(FxSoundClip::Lose);
    StartCoroutine(C_Show());
}

engine::Routine LosePanelController::C_Show() {
    co_await engine::WaitForSeconds{kLoseOpeningWait};
    ShowLoseWithParent(this, 1.0f);
    transform()->SetLocalScale(glm::vec3(0.0f));
    // The completion captures these two pointers instead of this, so it reads no member of the
    // panel when it runs.
    GameView* view = _gameView;
    engine::Button* home = m_btnHome;
    engine::TweenScale(*transform(), 1.0f, kLosePopDuration)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([view, home] {
            if (view->restartButton) view->restartButton->SetInteractable(true);
            if (home) home->SetInteractable(true);
        });
}

}  // namespace Game::UI
