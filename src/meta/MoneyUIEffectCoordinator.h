#pragma once
// A burst of coin icons out of a button that then fly into the money counter (the win panel's
// reward, the prize wheel's coins), followed by a callback once every icon has landed and gone.
// The burst's shape is laid out by markers: one icon per marker, at the marker's offset from the
// reference rect.

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
}

class MoneyUIEffectCoordinator : public engine::Component {
public:
    static constexpr float kBurstDuration = 0.2f;

    // Set by the scene.
    engine::RectTransform* m_mainRect = nullptr;
    std::vector<engine::RectTransform*> m_lstCoordinates;
    engine::Prefab m_moneyUIPreb;  // the coin icon
    engine::RectTransform* m_moneyHolder = nullptr;
    engine::RectTransform* m_moneyTarget = nullptr;

    // Offsets of the burst, from the markers (computed once).
    std::vector<glm::vec3> ListAnchorOffset;

    // The game's coin flight under `root`: a ring of ten markers around the burst's centre, coin
    // icons of `iconSize`, and a holder stretched over `root` (its last child, so the icons fly
    // above what `root` holds so far) towards `target`.
    static MoneyUIEffectCoordinator* Build(engine::RectTransform* root, engine::RectTransform* target,
                                           float iconSize = 72.0f);

    void Start() override;
    // Bursts the icons out of `fromRect` and flies them into the money counter in
    // `animDuration` seconds; `callback` (may be empty) runs 0.2 s + animDuration later.
    void SpawnMoney(engine::RectTransform* fromRect, float animDuration, std::function<void()> callback);

private:
    void ComputeOffsets();
    engine::Routine C_SpawnMoney(engine::RectTransform* fromRect, float animDuration, std::function<void()> callback);

    bool _offsetsReady = false;
};
