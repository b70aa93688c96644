/*
 * Builds a popup's object tree in two layers: a root that is left on, and a holder that carries
 * all that is visible. Make comes first, then the caller adds its component to the root, and
 * Attach ties the two together. Further content hangs from the returned panel, so it shows and
 * hides with the holder.
 */
#include "meta/screens/popups/PopupLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/MetaStyle.h"
#include "meta/screens/popups/UIPopupBase.h"

namespace PopupLook {

Frame Make(const char* name, engine::RectTransform* parent, glm::vec2 size, const char* title, engine::Color band) {
    using namespace MetaStyle;
    engine::RectTransform* root = engine::CreateUIObject(name, parent);
    root->Stretch();
    engine::RectTransform* holder = engine::CreateUIObject("Holder", root);
    holder->Stretch();
    // The overlay is created before the panel because later siblings draw on top.
    DimOverlay(holder);
    engine::Image* panel = Panel("Panel", holder, {0.5f, 0.5f}, {0, 0}, size, Paper, "rounded");
    engine::Image* head = Panel("Band", panel->rectTransform(), {0.5f, 1.0f}, {0, 0}, {size.x, 170}, band, "rounded");
    head->raycastTarget = false;
    Title("Title", head->rectTransform(), title, 74);
    return {root, holder, panel->rectTransform()};
}

void Attach(UIPopupBase& popup, const Frame& frame) {
    popup.m_panelHolder = frame.holder->gameObject();
    popup.m_panelMain = frame.panel->transform();
    // Switches the holder directly, so OnTurnOffPopup does not run for a popup that was never
    // opened.
    frame.holder->gameObject()->SetActive(false);
}

engine::Button* CloseButton(const Frame& frame) {
    return MetaStyle::IconButton("BtnClose", frame.panel, "cross", {1.0f, 1.0f}, {-24, -30}, 110, MetaStyle::Seek,
                                 MetaStyle::Paper);
}

}  // namespace PopupLook
