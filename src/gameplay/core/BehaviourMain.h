#pragma once
// The two behaviour-tree assets of the gameplay scene, registered so that the play states can
// hand the right tree to each AI unit.

#include <memory>

namespace BehaviourTreeAI {
class BehaviourTree;
}

namespace Game {

class BehaviourMain {
public:
    virtual ~BehaviourMain() = default;
    std::shared_ptr<BehaviourTreeAI::BehaviourTree> hiderBehaviour;
    std::shared_ptr<BehaviourTreeAI::BehaviourTree> seekerBehaviour;
};

}  // namespace Game
