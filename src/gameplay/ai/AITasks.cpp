#include "gameplay/ai/AITasks.h"

#include "gameplay/ai/CallForHelp.h"
#include "gameplay/ai/ChaseFootStep.h"
#include "gameplay/ai/CheckAlive.h"
#include "gameplay/ai/CheckGameEnd.h"
#include "gameplay/ai/GoToNoise.h"
#include "gameplay/ai/GoToRandomPosition.h"
#include "gameplay/ai/GoToSafePosition.h"
#include "gameplay/ai/GoToSavePlayer.h"
#include "gameplay/ai/bt/NodeRegistry.h"

void AITasks::Register(BehaviourTreeAI::NodeRegistry& registry) {
    registry.Register<CheckAlive>("CheckAlive");
    registry.Register<CheckGameEnd>("CheckGameEnd");
    registry.Register<GoToRandomPosition>("GoToRandomPosition");
    registry.Register<GoToSafePosition>("GoToSafePosition");
    registry.Register<GoToSavePlayer>("GoToSavePlayer");
    registry.Register<GoToNoise>("GoToNoise");
    registry.Register<ChaseFootStep>("ChaseFootStep");
    registry.Register<CallForHelp>("CallForHelp");
}
