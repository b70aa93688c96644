#include "gameplay/ui/RadarHudMediator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/core/framework/LineIntersection.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace Game::UI {

void RadarHudMediator::Show() {
    _camera = engine::Camera::main();
    glm::vec2 size{0.0f};
    if (engine::RectTransform* arrow = _view->TrRadarIcon) {
        glm::vec3 corners[4];
        arrow->GetWorldCorners(corners);
        size = {std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)};
    }
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    _minX = size.x / 2.0f;
    _maxX = w - size.x / 2.0f;
    _minY = size.y / 2.0f;
    _maxY = h - size.y / 2.0f;
    _timer->POST_TICK += engine::Delegate<void()>(this, &RadarHudMediator::OnPostTick);
}

void RadarHudMediator::Hide() {
    if (_view->TrRadarIcon) _view->TrRadarIcon->gameObject()->SetActive(false);
    _timer->POST_TICK -= engine::Delegate<void()>(this, &RadarHudMediator::OnPostTick);
}

bool RadarHudMediator::PlaceArrow(glm::vec2 p, glm::vec2 screen, glm::vec2 min, glm::vec2 max,
                                  glm::vec2& position, float& angle) {
    if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) return false;
    const glm::vec2 centre = screen / 2.0f;
    const float w = screen.x, h = screen.y;
    const float edges[4][4] = {{w, 0, w, h}, {0, 0, 0, h}, {0, 0, w, 0}, {0, h, w, h}};
    glm::vec2 point = p;
    for (const auto& e : edges) {
        glm::vec2 hit;
        if (LineIntersection::FindIntersection(centre, p, e[0], e[1], e[2], e[3], true, hit)) {
            point = hit;
            break;
        }
    }
    position = glm::clamp(point, min, max);
    const glm::vec2 towards = p - position;
    const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
    const glm::vec2 dir = length > 0.0f ? towards / length : glm::vec2(0.0f, 1.0f);
    angle = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
    return true;
}

void RadarHudMediator::OnPostTick() {
    engine::RectTransform* arrow = _view->TrRadarIcon;
    if (!arrow || !_camera || _levelView->Units.empty()) return;
    const glm::vec3 seeker = _camera->WorldToScreenPoint(_levelView->Units[0]->transform()->position());
    glm::vec2 position;
    float angle = 0.0f;
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const bool shown = PlaceArrow({seeker.x, seeker.y}, screen, {_minX, _minY}, {_maxX, _maxY}, position, angle);
    if (arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
    if (!shown) return;
    arrow->SetPosition({position.x, position.y, 0.0f});
    arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

}  // namespace Game::UI
