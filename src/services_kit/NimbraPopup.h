#pragma once
// One prompt panel inside the popup canvas: which prompt it is and whether it may be closed.

#include "engine/core/Component.h"
#include "services_kit/PopupType.h"

class NimbraPopup : public engine::Component {
public:
    QuorrixPopupType type = QuorrixPopupType::SIMPLE;
    bool isCloseable = true;
};
