/*
 * Runs one popup from opening to closing. ShowPopup dresses the unit view, grows the frame from
 * nothing and starts a timer that calls ClosePopup, which shrinks the frame and hides the holder
 * when that tween ends.
 */
#include "meta/shop/SkinRewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/core/ActionHelper.h"
#include "meta/home/PlayerHomeUnitView.h"

void SkinRewardPopup::ShowPopup(const SkinItem& skinItem) {
    if (_unitView) {
        _unitView->SetSkinView(skinItem);
        _unitView->gameObject()->SetActive(true);
    }
    if (_mainHolder) _mainHolder->SetActive(true);
    if (_mainFrame) {
        engine::Tween::Kill(_mainFrame);
        _mainFrame->SetLocalScale(glm::vec3(0.0f));
        engine::TweenScale(*_mainFrame, 1.0f, kScaleDuration).SetEase(engine::Ease::OutBack);
    }
    // A second show restarts the full wait, so the earlier timer cannot cut it short.
    if (_autoClose) StopCoroutine(_autoClose);
    _autoClose = StartCoroutine(Game::Core::ActionHelper::StartAction([this] { ClosePopup(); }, kShowSeconds));
}

void SkinRewardPopup::ClosePopup() {
    _autoClose = {};
    if (!_mainFrame) {
        if (_mainHolder) _mainHolder->SetActive(false);
        return;
    }
    engine::Tween::Kill(_mainFrame);
    // The callback holds the object by Ref, since it may be gone when the tween ends.
    engine::Ref<engine::GameObject> holder(_mainHolder);
    engine::TweenScale(*_mainFrame, 0.0f, kScaleDuration).SetEase(engine::Ease::InQuad).OnComplete([holder] {
        if (holder) holder->SetActive(false);
    });
}
