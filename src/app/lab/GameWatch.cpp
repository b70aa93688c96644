/*
 * Gathers a game's figures from two sources: the manager's events, which add up catches, rescues
 * and coins, and a scan of the level that finds where free hiders stand still. Begin clears the
 * figures and subscribes. Frame then sets the clock that the catch handler reads, and End fixes
 * the time left, takes the digest and unsubscribes.
 */
#include "app/lab/GameWatch.h"

#include <algorithm>
#include <cmath>

#include "app/lab/GameDigest.h"
#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace app::lab {

namespace {
constexpr float kStillRadius = 0.5f;  // moving less than this is standing still
}

void GameWatch::Begin(Game::GameManager& manager, const Game::LevelView& level) {
    // Drops the subscriptions of a game still being watched, so that its events do not reach the
    // new figures.
    Stop();
    _stats = GameStats{};
    _duration = level.Duration;
    _huntStart = -1.0;
    _anchor.assign(level.Units.size(), glm::vec3(0.0f));
    _anchorSince.assign(level.Units.size(), -1.0);
    _anchorCounted.assign(level.Units.size(), false);
    _manager = &manager;
    manager.UNIT_KILLED += engine::Delegate<void(Game::UnitView*)>(this, &GameWatch::OnKilled);
    manager.UNIT_RESCUED += engine::Delegate<void(Game::UnitView*)>(this, &GameWatch::OnRescued);
    manager.COINS_COLLECTED += engine::Delegate<void(Game::UnitView*, int)>(this, &GameWatch::OnCoins);
}

void GameWatch::Stop() {
    if (!_manager) return;
    _manager->UNIT_KILLED -= engine::Delegate<void(Game::UnitView*)>(this, &GameWatch::OnKilled);
    _manager->UNIT_RESCUED -= engine::Delegate<void(Game::UnitView*)>(this, &GameWatch::OnRescued);
    _manager->COINS_COLLECTED -= engine::Delegate<void(Game::UnitView*, int)>(this, &GameWatch::OnCoins);
    _manager = nullptr;
}

void GameWatch::Frame(const Game::LevelView& level, bool hunting, double now) {
    _now = now;
    if (!hunting) return;
    if (_huntStart < 0.0) _huntStart = now;
    // Hiders only (Units[0] is the seeker), free ones: a caged hider stands still for want of choice.
    for (std::size_t k = 1; k < level.Units.size() && k < _anchor.size(); ++k) {
        const Game::UnitView* unit = level.Units[k];
        const glm::vec3 p = unit->transform()->position();
        const float moved = std::hypot(p.x - _anchor[k].x, p.z - _anchor[k].z);
        // The distance is measured from the anchor, not from the last frame, so a slow drift adds
        // up: at 0.2 a frame the third frame is 0.6 away and moves the anchor.
        if (unit->IsCaught() || _anchorSince[k] < 0.0 || moved > kStillRadius) {
            _anchor[k] = p;
            // -1 while caged makes the hider's first free frame set a new anchor and start its
            // three seconds afresh.
            _anchorSince[k] = unit->IsCaught() ? -1.0 : now;
            _anchorCounted[k] = false;
            continue;
        }
        // The flag lets one anchor give one spot, however long the hider stays.
        if (!_anchorCounted[k] && now - _anchorSince[k] >= kStillSeconds) {
            _anchorCounted[k] = true;
            _stats.stillSpots.emplace_back(_anchor[k].x, _anchor[k].z);
        }
    }
}

void GameWatch::End(const Game::LevelView& level, double now) {
    _now = now;
    const double played = _huntStart < 0.0 ? 0.0 : now - _huntStart;
    _stats.timeLeft = std::max(0.0, static_cast<double>(_duration) - played);
    // Comes after the coins and the time left are final, because the digest takes in both.
    _stats.digest = Digest(StateOf(level, _stats.coins, _stats.timeLeft));
    Stop();
}

void GameWatch::OnKilled(Game::UnitView* unit) {
    if (_stats.firstCatch < 0.0) _stats.firstCatch = _huntStart < 0.0 ? 0.0 : _now - _huntStart;
    const glm::vec3 p = unit->transform()->position();
    _stats.catches.emplace_back(p.x, p.z);
}

void GameWatch::OnRescued(Game::UnitView*) { ++_stats.rescues; }

void GameWatch::OnCoins(Game::UnitView*, int value) { _stats.coins += value; }

}  // namespace app::lab
