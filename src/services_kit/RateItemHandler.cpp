/*
 * Keeps the lit flag and the two sprites opposite; either sprite may be unset.
 */
#include "services_kit/RateItemHandler.h"

#include "engine/core/GameObject.h"

void RateItemHandler::SetEnable(bool isEnable) {
    m_IsEnable = isEnable;
    if (m_EnableSprite) m_EnableSprite->SetActive(isEnable);
    if (m_DisableSprite) m_DisableSprite->SetActive(!isEnable);
}
