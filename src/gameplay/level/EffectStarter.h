#pragma once
// Plays its particle effect every time its object becomes active.

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class EffectStarter : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;

    void OnEnable() override;
};
