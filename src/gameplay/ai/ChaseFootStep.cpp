/*
 * Follows a trail through one stored reference, currentChaseStep. When it is empty, OnUpdate fills
 * it from FindStep; on arrival it advances to the next print, so a trail is walked by repeated
 * successes. FindStep collects laid prints of uncaught hiders around the unit and picks one by its
 * distance to its owner.
 */
#include "gameplay/ai/ChaseFootStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> ChaseFootStep::Clone() const { return std::make_unique<ChaseFootStep>(*this); }

void ChaseFootStep::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _navAgent = _agent ? _agent->Agent() : nullptr;
}

void ChaseFootStep::OnStart() {}

BehaviourTreeAI::Node::NodeState ChaseFootStep::OnUpdate() {
    // The reference also turns empty when the print fades, so a lost trail leads to a new search
    // here in the same tick.
    if (!currentChaseStep) currentChaseStep = Game::StepRef(FindStep());
    Game::StepView* step = currentChaseStep.get();
    if (!step) return NodeState::Failure;
    Game::FootstepView* owner = step->GetFootstepView();
    Game::UnitView* hider = owner ? owner->GetUnitView() : nullptr;
    // A trail whose hider is gone or caught is dropped with Success, which leaves the search for
    // another to the next tick.
    if (!hider || hider->IsCaught()) {
        currentChaseStep = Game::StepRef();
        return NodeState::Success;
    }
    _agent->GoToDestination(step->CurrentPos());
    if (_agent->Arrived(kArrived)) {
        // At the end of a trail this may be empty, and the next tick then searches again.
        currentChaseStep = step->NextStep;
        return NodeState::Success;
    }
    return NodeState::Running;
}

Game::StepView* ChaseFootStep::FindStep() {
    Game::UnitView* view = _agent->View();
    engine::Physics::OverlapSphere(view->transform()->position(), kSearchRadius, _found,
                                   1 << engine::LayerMask::Step, engine::QueryTriggerInteraction::Collide);
    // The list is a member reused between searches; without the clear, prints from an earlier
    // search would compete again.
    _candidates.clear();
    for (engine::Collider* collider : _found) {
        auto* step = collider->gameObject()->GetComponent<Game::StepView>();
        if (!step || !step->IsLaid()) continue;
        Game::FootstepView* owner = step->GetFootstepView();
        Game::UnitView* hider = owner ? owner->GetUnitView() : nullptr;
        if (hider && !hider->IsCaught()) _candidates.push_back(step);
    }
    if (_candidates.empty()) return nullptr;
    Game::StepView* best = _candidates.front();
    for (Game::StepView* step : _candidates) {
        if (step->CheckSameStep(*best)) continue;
        if (step->DistanceToEntity() < best->DistanceToEntity()) best = step;
    }
    return best;
}
