#pragma once
// The popup canvas's controller: shows the one panel of `m_Type` (and the close button when
// that panel may be closed) and handles the panels' buttons.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services_kit/PopupType.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class NimbraPopup;

class PopupController : public engine::Component {
public:
    using PopupType = QuorrixPopupType;

    std::vector<engine::Ref<NimbraPopup>> m_Pops;
    engine::Ref<engine::Button> m_ButtonClose;
    PopupType m_Type = PopupType::SIMPLE;
    bool isGift = false;
    // The object destroyed by OnClose (the whole popup canvas); this object when unset.
    engine::Ref<engine::GameObject> root;

    void Start() override { UpdateUI(); }

    // Each panel active exactly when its type is m_Type; the close button follows its isCloseable.
    void UpdateUI();
    // The panel shown for m_Type, or nullptr when the canvas has none.
    NimbraPopup* ShownPanel() const;

    void OnClose();           // destroys the whole popup
    void CloseApplication();  // quits the app
    void ResetScene();        // reloads the active scene (the popup goes with it)
    void UpdateClick();       // the app's store page
    void OnRateButtonClick() {}
    void OnUpdateButtonClick() {}
};
