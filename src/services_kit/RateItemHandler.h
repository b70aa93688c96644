#pragma once
// One star of the rating prompt: a click reports its index; it shows its lit or its dim look.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

class RateItemHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_EnableSprite;
    engine::Ref<engine::GameObject> m_DisableSprite;
    int m_Index = 0;
    bool m_IsEnable = false;
    engine::Event<int> OnRateClick;

    void OnClick() { OnRateClick.Invoke(m_Index); }
    void SetEnable(bool isEnable);
};
