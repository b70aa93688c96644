/*
 * Binds one unit's behaviour tree to the game. SetUpUnit builds the shared agent, subscribes it to
 * the view and hands it to the tree runner; the tasks then move and query the unit through it.
 * View and navigation agent are looked up through the controller on each call, so the methods
 * check for null instead of caching them. The promise to a caged unit starts in AcceptRescue and
 * is dropped in OnGettingCaught.
 */
#include "gameplay/ai/AgentBaseAI.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/UnitView.h"

AgentBaseAI::~AgentBaseAI() { Unbind(); }

std::shared_ptr<AgentBaseAI> AgentBaseAI::SetUpUnit(std::shared_ptr<Game::Enemy::EnemyController> controller,
                                                    const BehaviourTreeAI::BehaviourTree& tree,
                                                    Game::LevelView* levelView, Game::Config::GameConfig* config,
                                                    Game::GameModel* model, Game::GameManager* gameManager) {
    auto agent = std::make_shared<AgentBaseAI>();
    agent->EnemyController = std::move(controller);
    agent->_levelView = levelView;
    agent->_config = config;
    agent->_model = model;
    agent->_gameManager = gameManager;
    // Bind finds the view through the controller, so the controller must be set first. That view
    // must exist, since the lines below dereference it.
    agent->Bind();
    Game::UnitView* view = agent->View();
    auto* runner = view->BehaviourTreeRunner;
    if (!runner) runner = view->gameObject()->GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    if (!runner) runner = view->gameObject()->AddComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    view->BehaviourTreeRunner = runner;
    runner->SetUp(agent, tree);
    return agent;
}

void AgentBaseAI::Bind() {
    Game::UnitView* view = View();
    // Binding the same view twice would subscribe twice, so a repeated call does nothing, while a
    // new view first releases the old one.
    if (!view || _boundView.get() == view) return;
    Unbind();
    view->OnGettingCaught += engine::Delegate<void()>(this, &AgentBaseAI::OnGettingCaught);
    _boundView.Reset(view);
}

void AgentBaseAI::Unbind() {
    // Uses the remembered view, not View(), because the subscription belongs to the view that was
    // bound.
    if (Game::UnitView* view = _boundView.get())
        view->OnGettingCaught -= engine::Delegate<void()>(this, &AgentBaseAI::OnGettingCaught);
    _boundView.Reset();
}

Game::UnitView* AgentBaseAI::View() const { return EnemyController ? EnemyController->View() : nullptr; }

engine::NavMeshAgent* AgentBaseAI::Agent() const {
    Game::UnitView* view = View();
    return view ? view->MeshAgent : nullptr;
}

void AgentBaseAI::GoToDestination(const glm::vec3& destination) {
    engine::NavMeshAgent* agent = Agent();
    if (!agent || !agent->isOnNavMesh()) return;
    // StopMoving leaves the agent stopped, so it must be resumed before a new destination can move
    // it.
    if (agent->isStopped()) agent->Resume();
    agent->SetDestination(destination);
    View()->Walk();
}

void AgentBaseAI::StopMoving() {
    if (engine::NavMeshAgent* agent = Agent()) agent->Stop();
    if (Game::UnitView* view = View()) view->Idle();
}

void AgentBaseAI::PlayDie() {
    if (engine::NavMeshAgent* agent = Agent()) agent->Stop();
    Game::UnitView* view = View();
    if (view && !view->IsDied()) view->Die();
}

void AgentBaseAI::OnGettingCaught() {
    if (!rescueTarget) return;
    // CallForHelp stays silent while this flag is set, so it must be cleared before the pointer is
    // lost.
    rescueTarget->isBeingRescue = false;
    rescueTarget = nullptr;
}

bool AgentBaseAI::AcceptRescue(Game::UnitView* unit) {
    if (engine::Random::Range(0, 2) != 1) return false;
    if (Game::UnitView* view = View(); view && view->BubbleController) view->BubbleController->AccepRescue();
    rescueTarget = unit;
    return true;
}

bool AgentBaseAI::IsUnitDead() const {
    Game::UnitView* view = View();
    return !view || view->IsDied();
}

bool AgentBaseAI::Arrived(float distance) {
    const engine::NavMeshAgent* agent = Agent();
    if (!agent) return false;
    // A distance read while a path is still pending does not count as arrival.
    if (agent->remainingDistance() <= distance && !agent->pathPending()) return true;
    return BlockedAtGoal();
}

bool AgentBaseAI::BlockedAtGoal() {
    const engine::NavMeshAgent* agent = Agent();
    if (!agent || agent->pathPending()) return false;
    const std::uint64_t frame = engine::Time::frameCount();
    // Time is added once per frame however many tasks ask. One frame of free movement resets it;
    // at 0.02 s a frame, about 25 held frames reach kBlockedTime.
    if (frame != _blockedFrame) {
        _blockedFrame = frame;
        const bool held = !agent->isStopped() && agent->remainingDistance() <= kBlockedReach &&
                          glm::length(agent->velocity()) < kBlockedSpeed;
        _blockedFor = held ? _blockedFor + engine::Time::deltaTime() : 0.0f;
    }
    return _blockedFor >= kBlockedTime;
}

glm::vec3 AgentBaseAI::RandomPointInLevel(float y) const {
    // The bounds hold the minimum x and z in x and y, the maximum in z and w: (-10, -5, 10, 5)
    // gives x from -10 to 10 and z from -5 to 5.
    const glm::vec4 b = _model ? _model->LevelBounds : glm::vec4(0.0f);
    const float x = Utilities::MathUtil::RandomSystem(b.x, b.z);
    const float z = Utilities::MathUtil::RandomSystem(b.y, b.w);
    return {x, y, z};
}
