/*
 * Decides on each tick whether a promised rescue may go ahead, from the seeker's distance, heading
 * and line of sight to the cage. The promise is read from the shared agent and never cleared here,
 * so a failed check is simply repeated on a later tick.
 */
#include "gameplay/ai/CheckSafeToRescue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> CheckSafeToRescue::Clone() const {
    return std::make_unique<CheckSafeToRescue>(*this);
}

void CheckSafeToRescue::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _seeker = _agent && _agent->_levelView && !_agent->_levelView->Units.empty() ? _agent->_levelView->Units[0]
                                                                                   : nullptr;
}

// Tests run from cheap to costly, with distance and angle measured on the ground plane. With the
// default values, a cage 10 units away and 50 degrees off the heading is guarded unless something
// solid blocks the line, which ends 9.4 units out.
bool CheckSafeToRescue::SeekerGuards(const Game::UnitView& seeker, const glm::vec3& cage) const {
    const glm::vec3 at = seeker.transform()->position();
    const glm::vec2 toCage{cage.x - at.x, cage.z - at.z};
    const float distance = glm::length(toCage);
    if (distance <= SeekerNear) return true;
    if (distance > SightRange) return false;
    const glm::vec3 f = seeker.transform()->forward();
    // A forward vector that is almost vertical has no usable ground direction and cannot be
    // normalized, so +z stands in.
    const glm::vec2 heading = glm::length(glm::vec2{f.x, f.z}) > 1e-4f ? glm::normalize(glm::vec2{f.x, f.z}) : glm::vec2{0, 1};
    if (glm::dot(heading, toCage / distance) < std::cos(glm::radians(SightAngle))) return false;
    // Up to the cage's bars: the caged unit's own body (on "Default" once caught) is no wall.
    const float reach = std::max(distance - kCageReach, 0.0f);
    const glm::vec3 eye{0.0f, kEyeHeight, 0.0f};
    const glm::vec3 end = at + glm::vec3{toCage.x, 0.0f, toCage.y} * (reach / distance);
    return !engine::Physics::Linecast(at + eye, end + eye, engine::LayerMask::GetMask({"Default"}));
}

BehaviourTreeAI::Node::NodeState CheckSafeToRescue::OnUpdate() {
    Game::UnitView* target = _agent->rescueTarget;
    if (!target) {
        _waited = false;
        return NodeState::Failure;
    }
    if (_seeker && SeekerGuards(*_seeker, target->transform()->position())) {
        _waited = true;
        return NodeState::Failure;
    }
    // Only a hider that was held back announces itself here, as AcceptRescue has already shown the
    // bubble for the promise. The flag is cleared even when the last bubble is too recent, so that
    // departure stays silent.
    if (_waited) {
        _waited = false;
        const double now = engine::Time::time();
        Game::UnitView* view = _agent->View();
        if (now - _lastBubble >= kBubbleAgain && view && view->BubbleController) {
            view->BubbleController->AccepRescue();
            _lastBubble = now;
        }
    }
    return NodeState::Success;
}
