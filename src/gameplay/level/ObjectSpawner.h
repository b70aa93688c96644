#pragma once
// Confetti on demand: six clones of the effect are made ready when the spawner starts and
// handed out oldest first; once they are used up every call makes a fresh clone. Clones are
// never taken back.

#include <queue>

#include "engine/core/Component.h"
#include "engine/core/Prefabs.h"
#include "gameplay/core/framework/Singleton.h"

class ObjectSpawner : public Singleton<ObjectSpawner> {
public:
    static constexpr int kStock = 6;

    // Set by the scene: the confetti effect, as the factory that makes a copy of it.
    engine::Prefab fx_confettie;
    std::queue<engine::GameObject*> confettieQueue;

    void Start() override;
    // An active confetti object: a prepared clone while any is left, else a new one.
    engine::GameObject* SpawnConfetty();

private:
    engine::GameObject* Clone() const;
};
