/*
 * Times a caged unit's calls for help against the engine clock, keeping the due time between ticks
 * and starting afresh for each capture.
 */
#include "gameplay/ai/CallForHelp.h"

#include "engine/core/Time.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> CallForHelp::Clone() const { return std::make_unique<CallForHelp>(*this); }

void CallForHelp::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _view = _agent ? _agent->View() : nullptr;
}

BehaviourTreeAI::Node::NodeState CallForHelp::OnUpdate() {
    if (!_view->IsCaught()) {
        _nextCall = -1.0;
        return NodeState::Failure;
    }
    const double now = engine::Time::time();
    if (_capture != _view->Captures()) {
        _capture = _view->Captures();
        _nextCall = -1.0;
    }
    // First ticked at 10 s with the default values, the unit calls at 11 s and next at 14 s. A
    // call that falls due during a rescue stays due and goes out once the flag clears.
    if (_nextCall < 0.0) _nextCall = now + FirstCall;
    if (now >= _nextCall && !_view->isBeingRescue) {
        if (_view->BubbleController) _view->BubbleController->ShowRescue();
        _view->GettingHelp();
        _nextCall = now + Interval;
    }
    return NodeState::Running;
}
