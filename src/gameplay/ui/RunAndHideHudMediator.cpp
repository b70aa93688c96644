/*
 * Runs the hide-phase call and the way-out arrow from the timer's post tick. Show fixes the moment
 * the phase ends and subscribes OnPostTick; each tick then checks for that end, refreshes the
 * cached direction when a search is due, and projects it to the screen for PlaceArrow. SetCalling
 * switches the call on and off but can only hide the arrow, since showing it depends on a
 * direction found in a tick.
 */
#include "gameplay/ui/RunAndHideHudMediator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace Game::UI {

namespace {
constexpr double kLookEvery = 0.4;      // seconds between two searches for the way out
constexpr float kArrowRadius = 0.085f;  // share of the screen height from the character's middle
constexpr float kBodyMiddle = 0.9f;     // height of a character's middle
constexpr float kPointer = 1.5f;        // how far along the way the screen direction is read
constexpr float kBeat = 1.08f;          // the call's scale at the top of a beat
constexpr float kBeatDuration = 0.35f;  // seconds from rest to the top
}  // namespace

bool RunAndHideHudMediator::PlaceArrow(glm::vec2 at, glm::vec2 towards, float radius, glm::vec2& position,
                                       float& angle) {
    const glm::vec2 d = towards - at;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Points this close give no direction and would mean dividing by almost zero; position and
    // angle are left untouched, so the caller must heed the result.
    if (length < 1e-3f) return false;
    const glm::vec2 dir = d / length;
    position = at + dir * radius;
    // atan2 counts from the positive x axis while the arrow's rest pose points up, hence the 90
    // taken off: straight up gives 90 - 90 = 0, right gives 0 - 90 = -90.
    angle = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
    return true;
}

void RunAndHideHudMediator::Show() {
    _camera = engine::Camera::main();
    _endsAt = engine::Time::time() + _config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
    // Zero makes the first tick search at once instead of waiting out an interval.
    _nextLook = 0.0;
    _direction = glm::vec3(0.0f);
    _wayOut.Load();
    SetCalling(true);
    _timer->POST_TICK += engine::Delegate<void()>(this, &RunAndHideHudMediator::OnPostTick);
}

void RunAndHideHudMediator::Hide() {
    SetCalling(false);
    _timer->POST_TICK -= engine::Delegate<void()>(this, &RunAndHideHudMediator::OnPostTick);
}

void RunAndHideHudMediator::SetCalling(bool calling) {
    _calling = calling;
    if (engine::GameObject* call = _view->RunAndHideCall) {
        // The call beats while it is up.
        engine::Transform* t = call->transform();
        // The beat loops forever, so the old tween must be killed before the scale is reset, or it
        // would go on writing the scale.
        engine::Tween::Kill(t);
        t->SetLocalScale(glm::vec3(1.0f));
        call->SetActive(calling);
        if (calling) engine::TweenScale(*t, kBeat, kBeatDuration).SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (!calling && _view->TrWayOutArrow) _view->TrWayOutArrow->gameObject()->SetActive(false);
}

void RunAndHideHudMediator::OnPostTick() {
    if (!_calling) return;
    const double now = engine::Time::time();
    // Units[0] and Units[1] are read below, so fewer than two units ends the call just as the
    // deadline does.
    if (now >= _endsAt || _levelView->Units.size() < 2) {
        SetCalling(false);
        _timer->POST_TICK -= engine::Delegate<void()>(this, &RunAndHideHudMediator::OnPostTick);
        return;
    }
    const glm::vec3 hider = _levelView->Units[1]->transform()->position();
    const glm::vec3 seeker = _levelView->Units[0]->transform()->position();
    // The search runs at intervals, but the projection below runs in each tick, so the arrow keeps
    // up with the character and the camera between searches.
    if (now >= _nextLook) {
        _direction = _wayOut.Direction(hider, seeker);
        _nextLook = now + kLookEvery;
    }
    engine::RectTransform* arrow = _view->TrWayOutArrow;
    if (!arrow || !_camera) return;
    const glm::vec3 middle = hider + glm::vec3(0.0f, kBodyMiddle, 0.0f);
    const glm::vec3 a = _camera->WorldToScreenPoint(middle);
    const glm::vec3 b = _camera->WorldToScreenPoint(middle + _direction * kPointer);
    glm::vec2 position{0.0f};
    float angle = 0.0f;
    // On a screen 1920 pixels high this is 0.085 * 1920 = 163.2 pixels.
    const float radius = kArrowRadius * static_cast<float>(engine::Screen::height());
    const bool shown = glm::dot(_direction, _direction) > 0.0f &&
                       PlaceArrow({a.x, a.y}, {b.x, b.y}, radius, position, angle);
    if (arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
    if (!shown) return;
    arrow->SetPosition({position.x, position.y, 0.0f});
    arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

}  // namespace Game::UI
