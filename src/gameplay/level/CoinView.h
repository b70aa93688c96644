#pragma once
// A coin on the floor: it spins until a character picks it up, then shakes, shrinks away and
// stays in the scene at scale zero. The component's enabled flag is "still to be collected".

#include "engine/core/Component.h"

namespace Game {

class CoinView : public engine::Component {
public:
    float _shakeScaleDuration = 1.0f;  // seconds
    float _hideScaleDuration = 0.25f;  // seconds
    int Value = 1;                     // coins

    void Collect();
    void Update() override;
};

}  // namespace Game
