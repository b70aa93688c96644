/*
 * Throws a ring of icons out of a source rect, flies them to a target and then reports back. Build
 * wires a ready-made instance; SpawnMoney makes sure the offsets exist and starts a coroutine with
 * three stages: burst, flight, removal. Icons begin as children of the source and move to the
 * holder for the flight. Since they can be destroyed during either wait, the coroutine keeps them
 * as Refs and checks each again afterwards.
 */
#include "meta/MoneyUIEffectCoordinator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

MoneyUIEffectCoordinator* MoneyUIEffectCoordinator::Build(engine::RectTransform* root, engine::RectTransform* target,
                                                           float iconSize) {
    engine::RectTransform* burst = engine::CreateUIObject("CoinBurst", root);
    burst->Place({0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* flight = burst->gameObject()->AddComponent<MoneyUIEffectCoordinator>();
    flight->m_mainRect = burst;
    constexpr int kCoins = 10;
    for (int i = 0; i < kCoins; ++i) {
        // Markers stand 36 degrees apart with alternating radii, which gives a five-pointed star:
        // marker 0 is at (150, 0), marker 1 at about (76.9, 55.8).
        const float a = 6.2831853f * static_cast<float>(i) / kCoins;
        const float r = i % 2 == 0 ? 150.0f : 95.0f;
        engine::RectTransform* marker = engine::CreateUIObject("Marker", root);
        marker->Place({0.5f, 0.5f}, {r * std::cos(a), r * std::sin(a)}, {10, 10});
        flight->m_lstCoordinates.push_back(marker);
    }
    // The size is captured by value because the function is kept and called long after Build has
    // returned.
    flight->m_moneyUIPreb = [iconSize](engine::Transform* parent) {
        auto* parentRect = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        engine::RectTransform* rt = engine::CreateUIObject("coin", parentRect);
        rt->Place({0.5f, 0.5f}, {0, 0}, {iconSize, iconSize});
        auto* icon = rt->gameObject()->AddComponent<engine::Image>();
        icon->SetSprite(engine::Sprites::Get("coin"));
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        return rt->gameObject();
    };
    engine::RectTransform* holder = engine::CreateUIObject("CoinFlight", root);
    holder->Stretch();
    flight->m_moneyHolder = holder;
    flight->m_moneyTarget = target;
    return flight;
}

void MoneyUIEffectCoordinator::Start() { ComputeOffsets(); }

void MoneyUIEffectCoordinator::ComputeOffsets() {
    // Start and SpawnMoney both come here, and SpawnMoney may be first. Without the flag the
    // offsets would be appended twice and each burst would have double the icons. Markers moved
    // later have no effect.
    if (_offsetsReady) return;
    _offsetsReady = true;
    const glm::vec2 origin = m_mainRect ? m_mainRect->anchoredPosition() : glm::vec2(0.0f);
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
    // With no source or no prefab the list stays empty, but both waits and the callback still run,
    // so a caller relying on the callback is not left hanging.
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
    co_await engine::WaitForSeconds{kBurstDuration};

    for (const auto& ref : icons) {
        engine::RectTransform* icon = ref.get();
        if (!icon) continue;
        // The burst tween drives the same anchored position as the flight tween below, so it has
        // to end first.
        engine::Tween::Kill(icon);
        // Into the holder where it stands on screen, then towards the counter's spot expressed
        // in the icon's own anchored space.
        if (m_moneyHolder) {
            // The new parent has its own coordinate space; saving the position and setting it
            // again keeps the icon from jumping.
            const glm::vec3 onScreen = icon->position();
            icon->transform()->SetParent(m_moneyHolder->transform(), false);
            icon->SetPosition(onScreen);
        }
        glm::vec2 target = icon->anchoredPosition();
        if (m_moneyTarget) {
            // The icon is put on the target for a moment to read that spot as an anchored
            // position, then put back. No wait lies between, so no frame shows it there. Without a
            // target the icon stays where it is.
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
            // Hidden first, so the icon is out of sight even if its destruction is carried out
            // later.
            icon->gameObject()->SetActive(false);
            engine::Object::Destroy(icon->gameObject());
        }
    // Calling an empty std::function would throw. With animDuration 0.8 this point is reached
    // after about 1 s.
    if (callback) callback();
}
