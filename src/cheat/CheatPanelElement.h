#pragma once
// A panel of the developer menu; the menu initialises each one once when it starts.

#include "engine/core/Component.h"

class CheatPanelElement : public engine::Component {
public:
    virtual void OnInitialize() = 0;
};
