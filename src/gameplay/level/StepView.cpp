/*
 * Runs a footprint from being laid to its return to the pool. Laying it resets its age and raises
 * its serial; each frame then ages and fades it until it leaves its owner's trail and is released.
 * The laid flag makes that departure happen once, whether the fade ends or the object is disabled
 * first. Handles compare serials, so they don't follow an object into its next use.
 */
#include "gameplay/level/StepView.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/FootstepView.h"

namespace Game {

StepRef::StepRef(StepView* step) {
    if (!step) return;
    _step.Reset(step);
    _serial = step->Serial();
}

StepView* StepRef::get() const {
    StepView* step = _step.get();
    // A handle taken at serial 4 reads null once the object is laid again as 5.
    return step && step->IsLaid() && step->Serial() == _serial ? step : nullptr;
}

void StepView::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
}

glm::vec3 StepView::CurrentPos() const {
    const glm::vec3 p = transform()->position();
    return {p.x, 0.0f, p.z};
}

// The owner must not be null: its transform places the print.
void StepView::InitializeStep(FootstepView* owner, Game::UI::Pool::ComponentPoolFactory* pool) {
    ++_serial;
    footstepView.Reset(owner);
    _pool = pool;
    NextStep = StepRef();
    _age = 0.0f;
    _laid = true;
    engine::Transform* from = owner->transform();
    const glm::vec3 p = from->position();
    transform()->SetPosition({p.x, kHeight, p.z});
    glm::vec3 forward = from->forward();
    forward.y = 0.0f;
    // Yaw is measured from +z towards +x, so facing +x gives a quarter turn; a purely vertical
    // forward falls back to 0.
    const float yaw = glm::dot(forward, forward) > 1e-8f ? std::atan2(forward.x, forward.z) : 0.0f;
    transform()->SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void StepView::SetColor(const engine::Color& color) {
    // Kept because the fade scales this colour's own alpha.
    _color = color;
    if (spriteRenderer) spriteRenderer->SetColor(color);
}

float StepView::DistanceToEntity() const {
    const FootstepView* owner = footstepView.get();
    if (!owner) return 0.0f;
    return glm::distance(CurrentPos(), owner->CurrentPos());
}

bool StepView::CheckSameStep(const StepView& other) const {
    return footstepView.get() != nullptr && footstepView.get() == other.footstepView.get();
}

// The fade as a per-frame step rather than a waiting routine: a routine's frame would be a
// heap allocation for every print.
void StepView::Update() {
    if (!_laid) return;
    _age += engine::Time::deltaTime();
    if (spriteRenderer) {
        const float fade = (_age - kShowDuration) / kFadeDuration;
        // At age 1.25 the fade is 0.25, leaving three quarters of the alpha.
        spriteRenderer->SetAlpha(_color.a * (fade <= 0.0f ? 1.0f : fade >= 1.0f ? 0.0f : 1.0f - fade));
    }
    if (_age >= kShowDuration + kFadeDuration) Finish();
}

void StepView::Finish() {
    // The print is still laid here, so handles to it resolve while the owner removes it.
    if (FootstepView* owner = footstepView.get()) owner->RemoveStep(this);
    // Cleared before the release, so a disable that follows doesn't remove the print from the
    // trail again.
    _laid = false;
    if (_pool)
        _pool->Release(this);
    else
        engine::Object::Destroy(gameObject());
}

void StepView::OnDisable() {
    if (!_laid) return;
    if (FootstepView* owner = footstepView.get()) owner->RemoveStep(this);
    _laid = false;
}

}  // namespace Game
