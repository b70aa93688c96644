/*
 * Stocks inactive confetti clones at start and hands them out one by one, cloning afresh once the
 * queue is empty.
 */
#include "gameplay/level/ObjectSpawner.h"

#include "engine/core/GameObject.h"

void ObjectSpawner::Start() {
    Singleton<ObjectSpawner>::Start();
    // A duplicate singleton must not build a stock of its own.
    if (IsDuplicate()) return;
    for (int i = 0; i < kStock; ++i)
        if (engine::GameObject* clone = Clone()) {
            clone->SetActive(false);
            confettieQueue.push(clone);
        }
}

engine::GameObject* ObjectSpawner::Clone() const {
    // Without a prefab this yields null, so nothing is queued and SpawnConfetty returns null,
    // which callers must expect.
    return fx_confettie ? engine::Prefabs::Instantiate(fx_confettie, transform()) : nullptr;
}

engine::GameObject* ObjectSpawner::SpawnConfetty() {
    engine::GameObject* confetti = nullptr;
    if (!confettieQueue.empty()) {
        confetti = confettieQueue.front();
        confettieQueue.pop();
    } else {
        confetti = Clone();
    }
    if (confetti) confetti->SetActive(true);
    return confetti;
}
