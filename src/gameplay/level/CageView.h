#pragma once
// The cage put over a caught character (taken from the cages pool): it drops in from above
// when placed.

#include "engine/core/Component.h"

namespace Game {

class CageView : public engine::Component {
public:
    static constexpr float kDropHeight = 2.0f;
    static constexpr float kDropDuration = 0.3f;

    // Puts the cage on `holder` (local position zero, scale one) and drops it in.
    void PlaceOn(engine::Transform* holder);
};

}  // namespace Game
