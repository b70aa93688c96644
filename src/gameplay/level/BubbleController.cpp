#include "gameplay/level/BubbleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace Game {

namespace {
void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void BubbleController::PopIn(engine::GameObject* bubble) {
    if (!bubble) return;
    bubble->transform()->SetLocalScale(glm::vec3(0.0f));
    engine::TweenScale(*bubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
}

void BubbleController::InitializeBubble() {
    SetActive(_mainHolder, true);
    SetActive(_sadBubble, true);
    RoutineAcceptRescue.Kill();
    SetActive(_acceptRescueBubble, false);
    SetActive(_rescueBubble, false);
    PopIn(_sadBubble);
}

void BubbleController::ShowRescue() {
    RoutineShowRescue.Kill();
    C_ShowRescue();
}

void BubbleController::AccepRescue() {
    RoutineAcceptRescue.Kill();
    // The answering hider is free, so its holder is off (closed at its release, or never
    // opened): the answer shows only with the holder on, and on its own.
    SetActive(_mainHolder, true);
    SetActive(_sadBubble, false);
    SetActive(_rescueBubble, false);
    C_AcceptRescue();
}

void BubbleController::Close() {
    RoutineShowRescue.Kill();
    RoutineAcceptRescue.Kill();
    if (_contentHolder) {
        _contentHolder->transform()->SetLocalScale(glm::vec3(1.0f));
        engine::Tween::Kill(_contentHolder->transform());
    }
    // The sad face goes with the holder, so that the next opening (an answer to a call) does not
    // bring it back over a free hider.
    SetActive(_sadBubble, false);
    SetActive(_mainHolder, false);
}

void BubbleController::C_ShowRescue() {
    SetActive(_sadBubble, false);
    if (_rescueBubble) {
        _rescueBubble->transform()->SetLocalScale(glm::vec3(0.0f));
        _rescueBubble->SetActive(true);
        engine::TweenScale(*_rescueBubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
    RoutineShowRescue = engine::Tween::DelayedCall(1.6f, [this] {
                            SetActive(_sadBubble, true);
                            SetActive(_rescueBubble, false);
                            PopIn(_sadBubble);
                        }).SetLink(this);
}

void BubbleController::C_AcceptRescue() {
    if (_acceptRescueBubble) {
        _acceptRescueBubble->transform()->SetLocalScale(glm::vec3(0.0f));
        _acceptRescueBubble->SetActive(true);
        engine::TweenScale(*_acceptRescueBubble->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
    RoutineAcceptRescue = engine::Tween::DelayedCall(1.5f, [this] {
                              if (_acceptRescueBubble)
                                  engine::TweenScale(*_acceptRescueBubble->transform(), 0.0f, 0.4f);
                          }).SetLink(this);
}

}  // namespace Game
