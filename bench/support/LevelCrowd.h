#pragma once
// A level's characters as a bare crowd: the level built from its file on the running engine,
// every navigation agent made quick and sent to random targets on the floor, a new one as
// soon as it arrives. Shared by the benchmarks that measure the crowd and the level world.

#include <random>
#include <string>
#include <vector>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace bench {

class LevelCrowd {
public:
    explicit LevelCrowd(const std::string& level)
        : root(app::level::BuildLevel(app::level::CheckLevelFile(app::level::LevelPath(level)))) {
        if (!root) return;
        agents = root->GetComponentsInChildren<engine::NavMeshAgent>();
        for (auto* a : agents) {
            a->SetSpeed(5.5f);
            a->SetAcceleration(10000.0f);
            a->SetAngularSpeed(300.0f);
        }
    }

    // Sends every agent that has arrived (or never left) to a new random target.
    void Retarget() {
        for (auto* a : agents)
            if (!a->hasDestination() || (a->remainingDistance() <= 0.2f && !a->pathPending()))
                a->SetDestination({_x(_rng), 0.0f, _z(_rng)});
    }

    engine::GameObject* root;
    std::vector<engine::NavMeshAgent*> agents;

private:
    std::mt19937 _rng{7};
    std::uniform_real_distribution<float> _x{-19.0f, 19.0f}, _z{-17.0f, 17.0f};
};

}  // namespace bench
