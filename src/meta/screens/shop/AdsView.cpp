/*
 * Joins both counts with a slash, unclamped; without a label nothing happens.
 */
#include "meta/screens/shop/AdsView.h"

#include "engine/ui/Text.h"

void AdsView::UpdateGui(int current, int total) {
    if (currentText) currentText->SetText(std::to_string(current) + "/" + std::to_string(total));
}
