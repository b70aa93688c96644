#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/WinPanelController.h"
#include "gameplay/units/UnitView.h"

namespace app::autoplay {

namespace {

constexpr float kArrived = 0.8f;        // close enough to a target to stop
constexpr float kDanger = 9.0f;         // a seeker nearer than this is run from
constexpr float kSafeRescue = 7.0f;     // a caged hider is freed only this far from the seeker
constexpr double kChoiceEvery = 1.5;    // seconds between choices of a target
constexpr double kPathEvery = 0.25;     // seconds between path plans
constexpr double kHelpEvery = 4.0;      // seconds between calls for help
constexpr double kNoiseFresh = 6.0;     // seconds a noise is worth following
constexpr std::size_t kMaxPoints = 160;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

glm::vec3 Position(const Game::UnitView* unit) { return unit->transform()->position(); }

bool Pressable(engine::Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
}

}  // namespace

void AutoplayBot::Reset(std::uint64_t seed) {
    _random.seed(seed);
    _calledForHelp = false;
    _points.clear();
    _lastSeen.clear();
    _hasTarget = false;
    _nextChoice = _nextPath = 0.0;
    _lastHelp = -100.0;
    _noiseTime = -100.0;
    _frames = 0;
}

void AutoplayBot::Heard(const glm::vec3& position, double time) {
    _noise = position;
    _noiseTime = time;
}

void AutoplayBot::LearnLevel() {
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 c = (mesh.vertices[static_cast<std::size_t>(mesh.indices[t])] +
                             mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 1])] +
                             mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 2])]) /
                            3.0f;
        // Spread the places out: a new one at least 2 units from those kept.
        bool near = false;
        for (const glm::vec3& p : _points)
            if (Flat(p, c) < 2.0f) {
                near = true;
                break;
            }
        if (!near) _points.push_back(c);
        if (_points.size() >= kMaxPoints) break;
    }
    _lastSeen.assign(_points.size(), -1000.0);
}

bool AutoplayBot::InSight(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    return !engine::Physics::Linecast(from + up, to + up, engine::LayerMask::GetMask({"Default"}));
}

void AutoplayBot::Steer(engine::Joystick& stick, const glm::vec3& from, const glm::vec3& target, double now) {
    if (Flat(from, target) < kArrived) {
        stick.LetGo();
        return;
    }
    if (now >= _nextPath || Flat(from, _waypoint) < 0.4f) {
        _nextPath = now + kPathEvery;
        _waypoint = target;
        if (engine::NavMesh::CalculatePath(from, target, _path) && _path.corners.size() >= 2) {
            _waypoint = _path.corners[1];
            for (std::size_t i = 1; i < _path.corners.size(); ++i)
                if (Flat(from, _path.corners[i]) > 0.3f) {
                    _waypoint = _path.corners[i];
                    break;
                }
        }
    }
    glm::vec3 d = _waypoint - from;
    d.y = 0.0f;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (len < 1e-4f) {
        stick.LetGo();
        return;
    }
    // The stick's right is the world's +x and its up the world's +z (the camera looks along +z).
    stick.Hold({d.x / len, d.z / len});
}

void AutoplayBot::PlayFrame(GameView& view, Game::LevelView& level, Game::GameManager& manager, bool hideMode,
                            bool hunting) {
    (void)manager;
    ++_frames;
    _calledForHelp = false;
    if (_points.empty()) LearnLevel();
    if (level.Units.size() < 2 || !view.GameHud || !view.GameHud->Joystick) return;
    if (hideMode)
        PlayHider(view, level, hunting);
    else
        PlaySeeker(view, level);
}

void AutoplayBot::PlayHider(GameView& view, Game::LevelView& level, bool hunting) {
    engine::Joystick& stick = *view.GameHud->Joystick;
    const double now = engine::Time::time();
    Game::UnitView* self = level.Units[1];
    Game::UnitView* seeker = level.Units[0];
    if (self->IsCaught()) {
        stick.LetGo();
        engine::Button* help = view.GameHud->BtnCallForHelp;
        if (Pressable(help) && now - _lastHelp >= kHelpEvery) {
            help->Press();
            _lastHelp = now;
            _calledForHelp = true;
        }
        return;
    }
    const glm::vec3 me = Position(self);
    const glm::vec3 hunter = Position(seeker);
    const float danger = Flat(me, hunter);

    // Free a caged hider when the seeker is far enough from it.
    Game::UnitView* caged = nullptr;
    float cagedDistance = std::numeric_limits<float>::max();
    for (std::size_t k = 2; k < level.Units.size(); ++k) {
        Game::UnitView* u = level.Units[k];
        if (!u->IsCaught() || Flat(Position(u), hunter) < kSafeRescue) continue;
        const float d = Flat(me, Position(u));
        if (d < cagedDistance) cagedDistance = d, caged = u;
    }
    if (caged && danger > kDanger) {
        _target = Position(caged);
        _hasTarget = true;
        Steer(stick, me, _target, now);
        return;
    }

    // Choose a hiding place: far from the seeker, out of its sight, not too far to reach.
    const bool fleeing = hunting && danger < kDanger;
    if (!_hasTarget || now >= _nextChoice || (fleeing && Flat(_target, hunter) < kDanger)) {
        _nextChoice = now + kChoiceEvery;
        float best = -std::numeric_limits<float>::max();
        for (const glm::vec3& p : _points) {
            float score = Flat(p, hunter) - 0.35f * Flat(p, me);
            if (!InSight(hunter, p)) score += 6.0f;
            score += std::uniform_real_distribution<float>(0.0f, 0.5f)(_random);
            if (score > best) best = score, _target = p;
        }
        _hasTarget = !_points.empty();
    }
    if (!_hasTarget) {
        stick.LetGo();
        return;
    }
    Steer(stick, me, _target, now);
}

void AutoplayBot::PlaySeeker(GameView& view, Game::LevelView& level) {
    engine::Joystick& stick = *view.GameHud->Joystick;
    const double now = engine::Time::time();
    const glm::vec3 me = Position(level.Units[0]);
    for (std::size_t i = 0; i < _points.size(); ++i)
        if (Flat(_points[i], me) < 4.0f && InSight(me, _points[i])) _lastSeen[i] = now;

    if (now - _noiseTime < kNoiseFresh && Flat(me, _noise) > kArrived) {
        Steer(stick, me, _noise, now);
        return;
    }
    // Footprints left on the floor are a trail to follow: the freshest one not yet reached.
    if (view.StepsEffectPool)
        if (engine::Transform* steps = view.StepsEffectPool->Content()) {
            for (std::size_t i = steps->childCount(); i-- > 0;) {
                engine::Transform* step = steps->GetChild(i);
                if (!step->gameObject()->activeSelf()) continue;
                const float d = Flat(me, step->position());
                if (d > 1.5f && d < 15.0f) {
                    Steer(stick, me, step->position(), now);
                    return;
                }
            }
        }

    if (!_hasTarget || now >= _nextChoice || Flat(me, _target) < kArrived) {
        _nextChoice = now + kChoiceEvery * 2.0;
        float best = -std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < _points.size(); ++i) {
            const float unseenFor = static_cast<float>(std::min(now - _lastSeen[i], 60.0));
            const float score = unseenFor - 0.6f * Flat(_points[i], me) + std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
            if (score > best) best = score, _target = _points[i];
        }
        _hasTarget = !_points.empty();
    }
    if (_hasTarget) Steer(stick, me, _target, now);
}

bool AutoplayBot::EndScreenFrame(GameView& view) {
    if (view.GameHud && view.GameHud->Joystick) view.GameHud->Joystick->LetGo();
    if (!view.EndGameHud) return false;
    if (auto* win = dynamic_cast<Game::UI::WinPanelController*>(view.EndGameHud->Panel(0)))
        if (win->gameObject()->activeInHierarchy() && Pressable(win->m_btnClaimCoins)) {
            win->m_btnClaimCoins->Press();
            return true;
        }
    if (Pressable(view.restartButton)) {
        view.restartButton->Press();
        return true;
    }
    return false;
}

}  // namespace app::autoplay
