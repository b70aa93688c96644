#pragma once
// The game's behaviour-tree tasks by the names the tree assets use for them.

namespace BehaviourTreeAI {
class NodeRegistry;
}

class AITasks {
public:
    // Registers CheckAlive, CheckGameEnd, GoToRandomPosition, GoToSafePosition,
    // GoToSavePlayer, GoToNoise, ChaseFootStep and CallForHelp (none has authored fields).
    static void Register(BehaviourTreeAI::NodeRegistry& registry);
};
