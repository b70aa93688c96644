/*
 * Plays a money effect in two stages: copies of an icon burst from a source rect to preset
 * offsets, then fly to the counter, where they are destroyed and the callback runs. The offsets
 * are measured once, on Start or on the first SpawnMoney, whichever comes first. Each call has its
 * own coroutine and icon list, so effects can overlap.
 */
#include "gameplay/ui/MoneyUIEffectCoordinator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

void MoneyUIEffectCoordinator::Start() { ComputeOffsets(); }

void MoneyUIEffectCoordinator::ComputeOffsets() {
    if (_offsetsReady) return;
    _offsetsReady = true;
    const glm::vec2 origin = m_mainRect ? m_mainRect->anchoredPosition() : glm::vec2(0.0f);
    // A marker at (150, 80) with the main rect at (100, 100) gives the offset (50, -20).
    for (engine::RectTransform* marker : m_lstCoordinates)
        if (marker) ListAnchorOffset.emplace_back(marker->anchoredPosition() - origin, 0.0f);
}

void MoneyUIEffectCoordinator::SpawnMoney(engine::RectTransform* fromRect, float animDuration,
                                          std::function<void()> callback) {
    ComputeOffsets();
    StartCoroutine(C_SpawnMoney(fromRect, animDuration, std::move(callback)));
}

engine::Routine MoneyUIEffectCoordinator::C_SpawnMoney(engine::RectTransform* fromRect, float animDuration,
                                                       std::function<void()> callback) {
    // Held as Refs because an icon may be destroyed during the waits; each later loop checks for
    // null before using one.
    std::vector<engine::Ref<engine::RectTransform>> icons;
    if (fromRect && m_moneyUIPreb) {
        for (const glm::vec3& offset : ListAnchorOffset) {
            engine::GameObject* go = engine::Prefabs::Instantiate(m_moneyUIPreb, fromRect->transform());
            auto* icon = go ? go->GetComponent<engine::RectTransform>() : nullptr;
            if (!icon) continue;
            go->SetActive(true);
            icon->SetAnchoredPosition(glm::vec2(0.0f));
            engine::TweenAnchorPos(*icon, glm::vec2(offset), kBurstDuration).SetEase(engine::Ease::OutBack);
            icons.emplace_back(icon);
        }
    }
    // Both waits run even when no icon was made, so the callback still comes after kBurstDuration
    // plus animDuration.
    co_await engine::WaitForSeconds{kBurstDuration};

    for (const auto& ref : icons) {
        engine::RectTransform* icon = ref.get();
        if (!icon) continue;
        // Ends the burst tween before the flight, as both drive the anchored position.
        engine::Tween::Kill(icon);
        // Into the holder where it stands on screen, then towards the counter's spot expressed
        // in the icon's own anchored space.
        if (m_moneyHolder) {
            // Read before the parent changes and written back after it, so the icon does not jump
            // on screen.
            const glm::vec3 onScreen = icon->position();
            icon->transform()->SetParent(m_moneyHolder->transform(), false);
            icon->SetPosition(onScreen);
        }
        glm::vec2 target = icon->anchoredPosition();
        if (m_moneyTarget) {
            // Finds the target by putting the icon on the counter, reading its anchored position
            // there and moving it back, with no wait in between. Without a counter the target is
            // the icon's present spot and it stays still.
            const glm::vec2 start = icon->anchoredPosition();
            icon->SetPosition(m_moneyTarget->position());
            target = icon->anchoredPosition();
            icon->SetAnchoredPosition(start);
        }
        engine::TweenAnchorPos(*icon, target, animDuration).SetEase(engine::Ease::InQuad);
    }
    co_await engine::WaitForSeconds{animDuration};

    for (const auto& ref : icons)
        if (engine::RectTransform* icon = ref.get()) {
            icon->gameObject()->SetActive(false);
            engine::Object::Destroy(icon->gameObject());
        }
    if (callback) callback();
}

}  // namespace Game::UI
