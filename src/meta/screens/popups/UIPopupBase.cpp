/*
 * Switches a popup's holder, restarts the opening bounce and calls the subclass hook.
 */
#include "meta/screens/popups/UIPopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

void UIPopupBase::DisplayPopup(bool display) {
    if (display) {
        if (m_panelHolder) m_panelHolder->SetActive(true);
        if (m_panelMain) {
            // An earlier bounce is stopped first, or two tweens would drive the same scale.
            engine::Tween::Kill(m_panelMain);
            m_panelMain->SetLocalScale(glm::vec3(0.0f));
            engine::TweenScale(*m_panelMain, 1.0f, kOpenDuration).SetEase(engine::Ease::OutBounce);
        }
        OnTurnOnPopup();
    } else {
        if (m_panelHolder) m_panelHolder->SetActive(false);
        OnTurnOffPopup();
    }
    // Set last, so inside the hooks isDisplay still holds the previous state.
    isDisplay = display;
}
