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
#include "engine/render/Camera.h"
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
constexpr double kNoiseKept = 3.0;      // seconds a noise's place is kept after its marker went
constexpr float kOnFloor = 0.6f;        // a place this near the navigation mesh is walkable
constexpr std::size_t kMaxPoints = 160;
// The novice.
constexpr float kLagLow = 0.3f, kLagHigh = 0.5f;  // seconds from what the screen shows to a reaction
constexpr float kWobble = 0.35f;      // radians the stick may be off its aim
constexpr float kWobbleRate = 0.7f;   // radians per second the wobble drifts at most
constexpr float kWasteChance = 0.2f;  // share of choices thrown away on a place picked at random
constexpr double kRemember = 3.0;     // seconds a character gone off screen is kept in mind
constexpr float kArrowFar = 20.0f;    // the arrow says which way, not how far: taken as far off

// Distance on the floor plane. Height is ignored, so two points one above the other are 0 apart.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

glm::vec3 Position(const Game::UnitView* unit) { return unit->transform()->position(); }

// Accepts null, so callers can pass a button the view does not have.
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
    _sight.Reset();
    _lag = 0.4;
    _nextLag = _nextWobble = 0.0;
    _wobble = _wobbleAim = 0.0f;
    _seekerWasNear = false;
}

void AutoplayBot::NoviceFrame(double now) {
    if (now >= _nextLag) {
        _lag = Uniform(kLagLow, kLagHigh);
        _nextLag = now + Uniform(0.8f, 1.6f);
    }
    if (now >= _nextWobble) {
        _wobbleAim = Uniform(-kWobble, kWobble);
        _nextWobble = now + Uniform(0.5f, 1.0f);
    }
    const float step = kWobbleRate * engine::Time::deltaTime();
    _wobble += std::clamp(_wobbleAim - _wobble, -step, step);
}

bool AutoplayBot::GuessSeeker(double now, glm::vec3& where, bool& inView) const {
    inView = _sight.Sees(0);
    if (inView) {
        where = _sight.Unit(0).position;
        return true;
    }
    if (_sight.ArrowShown()) {
        // Run the other way from somewhere well down the arrow's line.
        glm::vec3 away = _sight.ArrowGuess() - _sight.Unit(1).position;
        away.y = 0.0f;
        const float length = std::sqrt(away.x * away.x + away.z * away.z);
        where = _sight.ArrowGuess();
        if (length > 1e-3f) where += away / length * kArrowFar;
        return true;
    }
    if (now - _sight.LastSeen(0) < kRemember) {
        where = _sight.LastGlimpse(0).position;
        return true;
    }
    return false;
}

bool AutoplayBot::NoiseTarget(glm::vec3& target) const {
    engine::NavMeshHit hit;
    if (_sight.NoiseOnSpot()) {
        if (!engine::NavMesh::SamplePosition(_sight.NoiseGuess(), hit, 2.0f)) return false;
        target = hit.position;
        return true;
    }
    // Off the screen the marker gives a way, not a place: the farthest walkable point along it
    // (a guess past the edge may lie in a wall or outside the house).
    const glm::vec3 from = _sight.NoiseFrom(), to = _sight.NoiseGuess();
    for (float share = 1.0f; share > 0.15f; share -= 0.1f)
        if (engine::NavMesh::SamplePosition(from + (to - from) * share, hit, kOnFloor)) {
            target = hit.position;
            return true;
        }
    return false;
}

bool AutoplayBot::Wasted() { return Uniform(0.0f, 1.0f) < kWasteChance; }

// Takes the centre of each mesh triangle as a candidate place, in mesh order, until the cap is
// reached. An empty mesh leaves the list empty, and PlayFrame then tries again on its next call.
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
    // Runs parallel to _points by index. At time 0 a place counts as unseen for 1000 s, which
    // PlaySeeker cuts to 60, so unvisited places start out equal.
    _lastSeen.assign(_points.size(), -1000.0);
}

// Both ends are raised by one unit so that the line runs above the floor. Only colliders on the
// Default layer block it.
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
    if (_skill == Skill::Novice) {
        const float c = std::cos(_wobble), s = std::sin(_wobble);
        const glm::vec2 aim{d.x / len, d.z / len};
        stick.Hold({c * aim.x - s * aim.y, s * aim.x + c * aim.y});
        return;
    }
    stick.Hold({d.x / len, d.z / len});
}

void AutoplayBot::PlayFrame(GameView& view, Game::LevelView& level, Game::GameManager& manager, bool hideMode,
                            bool hunting) {
    (void)manager;
    ++_frames;
    _calledForHelp = false;
    if (_points.empty()) LearnLevel();
    if (level.Units.size() < 2 || !view.GameHud || !view.GameHud->Joystick) return;
    const double now = engine::Time::time();
    // The expert takes in the screen at once, the novice a reaction time late.
    if (_skill == Skill::Novice) NoviceFrame(now);
    _sight.Look(level, engine::Camera::main(), view.GameHud, hideMode ? 1 : 0, now,
                _skill == Skill::Novice ? _lag : 0.0);
    if (hideMode)
        PlayHider(view, level, hunting);
    else
        PlaySeeker(view, level);
}

void AutoplayBot::PlayHider(GameView& view, Game::LevelView& level, bool hunting) {
    engine::Joystick& stick = *view.GameHud->Joystick;
    const double now = engine::Time::time();
    Game::UnitView* self = level.Units[1];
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
    const bool novice = _skill == Skill::Novice;
    const glm::vec3 me = Position(self);
    // Where the seeker is, as far as the screen told.
    glm::vec3 hunter{0.0f};
    bool hunterInView = false;
    const bool hunterKnown = GuessSeeker(now, hunter, hunterInView);
    const float danger = hunterInView ? Flat(me, hunter) : std::numeric_limits<float>::max();

    // Free a caged hider when the seeker is far enough from it.
    bool caged = false;
    glm::vec3 cage{0.0f};
    float cagedDistance = std::numeric_limits<float>::max();
    for (std::size_t k = 2; k < level.Units.size() && k < ScreenSight::kMaxUnits; ++k) {
        const bool isCaught = _sight.Unit(k).caught;
        const glm::vec3 at = _sight.Unit(k).position;
        if (!isCaught || (hunterKnown && Flat(at, hunter) < kSafeRescue)) continue;
        const float d = Flat(me, at);
        if (d < cagedDistance) cagedDistance = d, cage = at, caged = true;
    }
    if (caged && danger > kDanger) {
        _target = cage;
        _hasTarget = true;
        Steer(stick, me, _target, now);
        return;
    }

    // Choose a hiding place: far from the seeker, out of its sight, not too far to reach.
    const bool fleeing = hunting && danger < kDanger;
    // The novice gets a fright when it takes in the seeker close by and thinks again.
    const bool fright = novice && fleeing && !_seekerWasNear;
    _seekerWasNear = fleeing;
    if (!_hasTarget || now >= _nextChoice || fright || (fleeing && Flat(_target, hunter) < kDanger)) {
        _nextChoice = now + kChoiceEvery;
        float best = -std::numeric_limits<float>::max();
        for (const glm::vec3& p : _points) {
            float score;
            if (hunterKnown) {
                score = Flat(p, hunter) - 0.35f * Flat(p, me);
                if (!InSight(hunter, p)) score += 6.0f;
                score += std::uniform_real_distribution<float>(0.0f, 0.5f)(_random);
            } else {
                // No idea where the seeker is: somewhere not too far.
                score = -0.35f * Flat(p, me) + Uniform(0.0f, 3.0f);
            }
            if (score > best) best = score, _target = p;
        }
        _hasTarget = !_points.empty();
        if (novice && _hasTarget && Wasted())
            _target = _points[std::uniform_int_distribution<std::size_t>(0, _points.size() - 1)(_random)];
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
    const bool novice = _skill == Skill::Novice;
    const engine::Camera* camera = engine::Camera::main();
    auto inView = [&](const glm::vec3& p) { return camera && ScreenSight::OnScreen(*camera, p); };
    // What the screen shows has been looked at.
    for (std::size_t i = 0; i < _points.size(); ++i)
        if (inView(_points[i])) _lastSeen[i] = now;

    {
        // A free hider in view is run at; one that has just left the screen is looked for where
        // it was last seen.
        const std::size_t count = std::min(level.Units.size(), ScreenSight::kMaxUnits);
        float nearest = std::numeric_limits<float>::max();
        glm::vec3 chase{0.0f};
        for (std::size_t k = 1; k < count; ++k) {
            const ScreenSight::Glimpse& g =
                _sight.Sees(k) ? _sight.Unit(k) : _sight.LastGlimpse(k);
            const bool fresh = _sight.Sees(k) || now - _sight.LastSeen(k) < kRemember;
            if (!fresh || g.caught) continue;
            const float d = Flat(me, g.position);
            if (!_sight.Sees(k) && d < kArrived) continue;  // looked there: gone
            if (d < nearest) nearest = d, chase = g.position;
        }
        if (nearest < std::numeric_limits<float>::max()) {
            Steer(stick, me, chase, now);
            return;
        }
    }
    // The noise marker: walked to where it stands on the spot, or past the edge its arrow points
    // at (re-read as the screen moves on), and the place kept a little after it went.
    if (_sight.NoiseShown() && NoiseTarget(_noise)) {
        _noiseTime = now;
    }
    if (now - _noiseTime < kNoiseKept && Flat(me, _noise) > kArrived) {
        Steer(stick, me, _noise, now);
        return;
    }
    // Footprints left on the floor are a trail to follow: the freshest one not yet reached (the
    // footprint pool's own prints, not the cages and sparks sharing their parent).
    if (view.StepsEffectPool) {
        const auto& steps = view.StepsEffectPool->Instances();
        for (std::size_t i = steps.size(); i-- > 0;) {
            engine::GameObject* step = steps[i].get();
            if (!step || !step->activeSelf()) continue;
            const glm::vec3 at = step->transform()->position();
            if (!inView(at)) continue;
            const float d = Flat(me, at);
            if (d > 1.5f && d < 15.0f) {
                Steer(stick, me, at, now);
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
        if (novice && _hasTarget && Wasted())
            _target = _points[std::uniform_int_distribution<std::size_t>(0, _points.size() - 1)(_random)];
    }
    if (_hasTarget) Steer(stick, me, _target, now);
}

// Lets go of the stick first so that the last direction held in play does not linger. At most one
// button is pressed per call, the claim before the restart.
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
