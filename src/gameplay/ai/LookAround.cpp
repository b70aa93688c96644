/*
 * Turns the unit on the spot by a fixed total angle, spread over frames, and then disables itself
 * through `done`. OnStart picks the direction and resets the angle, so a turn interrupted before
 * its end starts over.
 */
#include "gameplay/ai/LookAround.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> LookAround::Clone() const { return std::make_unique<LookAround>(*this); }

void LookAround::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) { _agent = dynamic_cast<AgentBaseAI*>(agentAI); }

void LookAround::OnStart() {
    if (done) return;
    _turned = 0.0f;
    _direction = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    _agent->StopMoving();
}

BehaviourTreeAI::Node::NodeState LookAround::OnUpdate() {
    Game::UnitView* view = _agent->View();
    if (done || !view) return NodeState::Failure;
    // The last step is cut to what remains: frames of 0.5 s turn 150, 150 and 60 degrees.
    const float step = std::min(Speed * engine::Time::deltaTime(), Turn - _turned);
    view->SetRotation(view->Rotation() + _direction * step);
    _turned += step;
    if (_turned < Turn) return NodeState::Running;
    done = true;
    return NodeState::Failure;
}
