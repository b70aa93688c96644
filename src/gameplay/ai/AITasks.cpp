/*
 * Fills a node registry with the game's behaviour-tree tasks, pairing each class with a text name.
 * Seven are registered by type alone, while three get a factory that also copies named numeric
 * fields into the new node.
 */
#include "gameplay/ai/AITasks.h"

#include "gameplay/ai/CallForHelp.h"
#include "gameplay/ai/ChaseFootStep.h"
#include "gameplay/ai/CheckAlive.h"
#include "gameplay/ai/CheckGameEnd.h"
#include "gameplay/ai/CheckSafeToRescue.h"
#include "gameplay/ai/GoToNoise.h"
#include "gameplay/ai/GoToRandomPosition.h"
#include "gameplay/ai/GoToSafePosition.h"
#include "gameplay/ai/GoToSavePlayer.h"
#include "gameplay/ai/LookAround.h"
#include "gameplay/ai/bt/NodeRegistry.h"

// The strings are lookup keys for tree data, so renaming a class must not change its string.
void AITasks::Register(BehaviourTreeAI::NodeRegistry& registry) {
    registry.Register<CheckAlive>("CheckAlive");
    registry.Register<CheckGameEnd>("CheckGameEnd");
    registry.Register<GoToRandomPosition>("GoToRandomPosition");
    registry.Register<GoToSafePosition>("GoToSafePosition");
    registry.Register<GoToSavePlayer>("GoToSavePlayer");
    registry.Register<GoToNoise>("GoToNoise");
    registry.Register<ChaseFootStep>("ChaseFootStep");
    // Each read passes the node's own initial value along with the field name, so the defaults
    // stay declared in the class and are not repeated here.
    registry.Register("CallForHelp", [](BehaviourTreeAI::NodeFields& f) -> std::unique_ptr<BehaviourTreeAI::Node> {
        auto node = std::make_unique<CallForHelp>();
        node->FirstCall = f.Float("FirstCall", node->FirstCall);
        node->Interval = f.Float("Interval", node->Interval);
        return node;
    });
    registry.Register("CheckSafeToRescue", [](BehaviourTreeAI::NodeFields& f) -> std::unique_ptr<BehaviourTreeAI::Node> {
        auto node = std::make_unique<CheckSafeToRescue>();
        node->SeekerNear = f.Float("SeekerNear", node->SeekerNear);
        node->SightRange = f.Float("SightRange", node->SightRange);
        node->SightAngle = f.Float("SightAngle", node->SightAngle);
        return node;
    });
    // A tunable field added to such a class also needs a line in its factory, or tree data cannot
    // set it.
    registry.Register("LookAround", [](BehaviourTreeAI::NodeFields& f) -> std::unique_ptr<BehaviourTreeAI::Node> {
        auto node = std::make_unique<LookAround>();
        node->Turn = f.Float("Turn", node->Turn);
        node->Speed = f.Float("Speed", node->Speed);
        return node;
    });
}
