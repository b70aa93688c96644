/*
 * Creates the page dots and moves the light between them. The lit dot is remembered, so a page
 * change touches just two dots.
 */
#include "meta/screens/pageview/PageIndicatorUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void PageIndicatorUI::InitializeInidcator(int pageCount, int startIndex) {
    // Without a template no dots are made, and SetCurrentActive then ignores every index. A dot
    // lacking an Image is still added as null, which keeps list positions equal to page numbers.
    for (int i = 0; i < pageCount && templatePreb; ++i) {
        engine::GameObject* dot = templatePreb(transform());
        dot->SetActive(true);
        lstIndicator.push_back(dot->GetComponent<engine::Image>());
    }
    DisableAllIndicator();
    SetCurrentActive(startIndex);
}

void PageIndicatorUI::DisableAllIndicator() {
    for (engine::Image* img : lstIndicator) SetIndicatorActive(img, false);
}

void PageIndicatorUI::SetCurrentActive(int index) {
    if (index < 0 || index >= static_cast<int>(lstIndicator.size())) return;
    if (currentIndicatorImg) SetIndicatorActive(currentIndicatorImg, false);
    currentIndicatorImg = lstIndicator[static_cast<std::size_t>(index)];
    _current = index;
    SetIndicatorActive(currentIndicatorImg, true);
}

void PageIndicatorUI::SetIndicatorActive(engine::Image* img, bool active) {
    if (!img || img->transform()->childCount() == 0) return;
    img->transform()->GetChild(0)->gameObject()->SetActive(active);
}
